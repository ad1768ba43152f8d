/*
 * Turns the argument list into filled RenderOptions, or into an error with its message and exit
 * status. Each argument is resolved to its row in the option table; rows with a design field go to
 * a DesignArguments collector, the others straight into RenderOptions. Once all arguments are
 * read, the collector is finished, its design copied over, and the combination checked. Requests
 * for help, version or faces are found by a separate scan, informationAsked(), and the parser
 * accepts those options without acting on them.
 */
#include "cli/render_options.h"

#include "cli/design_arguments.h"
#include "cli/effect_options.h"
#include "cli/option_table.h"
#include "cli/output_options.h"
#include "cli/shown_names.h"
#include "cli/standard_input.h"
#include "core/design/drawn_design.h"
#include "core/render/presets.h"

#include <QRegularExpression>

#include <array>
#include <variant>

namespace glyfana {

namespace {

QString fromView(std::string_view text)
{
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString settingsRefusal(SettingsFileState state, const QString &option, const QString &path)
{
    switch (state) {
    case SettingsFileState::Missing:
        return QStringLiteral("%1: no such file: %2").arg(option, shownName(path));
    case SettingsFileState::Unreadable:
        return QStringLiteral("%1: cannot read %2").arg(option, shownName(path));
    case SettingsFileState::NoSettings:
    case SettingsFileState::Read:
        break;
    }
    // Also the answer for Read, which is not expected here: the caller asks only when the read was
    // refused. The two-argument arg() fills both places in one pass, so a "%2" inside a path stays
    // as it is.
    return QStringLiteral("%1: %2 holds none of the settings keys").arg(option, shownName(path));
}

const OptionDeclaration *declared(const QString &option)
{
    return findRenderOption(option.toStdString());
}

// Whether the option takes the next argument (or its attached one) as its value.
bool takesValue(const OptionDeclaration &row)
{
    // informationAsked() and parseRenderOptions() both decide by this whether the next argument is
    // a value. They have to agree, or one would read as an option what the other takes as a value.
    return row.value != OptionValue::None && row.value != OptionValue::Attached &&
           row.value != OptionValue::EndOfOptions;
}

// Which slot paints what, by the rule the legend shows: ① the ground, the last slot the face, the
// slots between the outlines outermost first (the shadow for the shadow type).
QString slotTable()
{
    static constexpr std::array<const char *, kDecorationTypeCount> names{
        "solid", "three outlines", "two outlines", "one outline", "shadow", "plain"};
    static constexpr std::array<char16_t, 5> circled{u'①', u'②', u'③', u'④', u'⑤'};
    QString text = QStringLiteral("Which colour paints what (① is always the ground):\n");
    for (int type = 0; type < kDecorationTypeCount; ++type) {
        const TypeControls controls = typeControls(type);
        // Index of the last slot in use, counting ① as 0. With only slot3 set it is 2, so the line
        // reads "② outline; ③ face"; with all three set it is 4, the last entry of circled.
        // Counting works as long as the slots are filled in order without gaps.
        const int face = 1 + int(controls.slot3) + int(controls.slot4) + int(controls.slot5);
        QString line = QStringLiteral("  %1 %2").arg(type).arg(QLatin1String(names[type])).leftJustified(20);
        for (int slot = 1; slot < face; ++slot)
            line += QChar(circled[slot]) + QLatin1Char(' ');
        if (type == 4)
            line += QStringLiteral("shadow; ");
        else if (face == 2)
            line += QStringLiteral("outline; ");
        else if (face > 2)
            line += type == 0 ? QStringLiteral("the extrusion's outlines, outermost first; ")
                              : QStringLiteral("outlines, outermost first; ");
        text += QStringLiteral("%1%2 face\n").arg(line, QChar(circled[face]));
    }
    return text;
}

std::optional<OptionError> parseCanvas(const QString &value, RenderOptions &options)
{
    static const QRegularExpression fit(QStringLiteral("^fit(?::(\\d{1,4}))?$"));
    if (const QRegularExpressionMatch match = fit.match(value); match.hasMatch()) {
        // hasCaptured tells a bare "fit", which gets the default margin, from "fit:0". Four digits
        // at most cannot overflow toInt; 1001 to 9999 are caught below.
        const int margin = match.hasCaptured(1) ? match.captured(1).toInt() : kDefaultFitMargin;
        if (margin > 1000)
            return OptionError{QStringLiteral("--canvas: fit:MARGIN expects a margin from 0 to 1000")};
        options.fitMargin = margin;
        return std::nullopt;
    }
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(value);
    // A value that does not match becomes 0 and fails the same test as "0x50", so one message
    // covers bad form and bad size.
    const int width = match.hasMatch() ? match.captured(1).toInt() : 0;
    const int height = match.hasMatch() ? match.captured(2).toInt() : 0;
    if (width < 1 || height < 1 || width > kMaxCanvasSide || height > kMaxCanvasSide)
        return OptionError{
            QStringLiteral("--canvas: expects WxH, each from 1 to %1 pixels, or fit or fit:MARGIN")
                .arg(kMaxCanvasSide)};
    options.canvas = QSize(width, height);
    // The last --canvas wins: without this, "--canvas fit --canvas 300x100" would still fit the
    // picture to the lettering.
    options.fitMargin.reset();
    return std::nullopt;
}

} // namespace

QString renderUsage()
{
    // A new table row shows up in the option part by itself, but these usage lines are fixed text
    // and have to be changed by hand.
    return QStringLiteral(
               "Usage: glyfana-render --text TEXT -o FILE [options]\n"
               "       glyfana-render --picture FILE -o FILE [--color1 \"#RRGGBB\"]\n"
               "       glyfana-render --batch FILE --out-dir DIR [options]\n"
               "       glyfana-render --list-fonts[=windows] | -V | --help\n"
               "Draws decorated lettering into a picture file (BMP, PNG, JPEG, WebP or TIFF) or as\n"
               "outlines (SVG, PDF).\n"
               "Every option with a value also takes the form --option=value.\n"
               "\n") +
           QString::fromStdString(renderOptionHelp()) + QLatin1Char('\n') + slotTable() +
           QStringLiteral("\nExit status: 0 done, 1 a file could not be read or written, 2 bad arguments.\n");
}

Information informationAsked(const QStringList &arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QStringLiteral("--"))
            break;
        if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h"))
            return Information::Usage;
        if (argument == QStringLiteral("--version") || argument == QStringLiteral("-V"))
            return Information::Version;
        if (argument == QStringLiteral("--list-fonts"))
            return Information::Faces;
        if (argument == QStringLiteral("--list-fonts=windows"))
            return Information::WindowsFaces;
        // Steps over the value, so in "--text --help" the second word is text to draw and no
        // request for help. A form such as "--text=a" is no row's name and steps over nothing,
        // which is right since its value is attached. Unknown options are passed over here, so
        // help can be had despite them.
        if (const OptionDeclaration *row = declared(argument); row && takesValue(*row))
            ++i;
    }
    return Information::None;
}

QString usageErrorLine(const QString &message)
{
    // "did you mean --text?" is followed by a blank only, "-o: needs a value" by a full stop
    // first.
    const bool sentence = message.endsWith(QLatin1Char('?')) || message.endsWith(QLatin1Char('.'));
    return message + (sentence ? QStringLiteral(" ") : QStringLiteral(". ")) +
           QStringLiteral("Try 'glyfana-render --help'.");
}

namespace {

// Takes one output option's value: what to draw and where to write it.
std::optional<OptionError> takeOutputOption(const OptionDeclaration &row, const QString &option,
                                            const QString &value, const QStringList &fontList,
                                            RenderOptions &options, DesignArguments &given)
{
    // Checks against the row's range, the same one --help prints. The target is written only on
    // success.
    const auto number = [&](auto &target) {
        int taken = 0;
        std::optional<OptionError> error =
            takeWholeNumber(option, value, row.range.low, row.range.high, taken);
        if (!error)
            target = taken;
        return error;
    };
    if (option == QStringLiteral("--text")) {
        // Set even when the text turns out empty, so that checkOutputOptions() reports an empty
        // text and not a missing one.
        options.textGiven = true;
        if (!isStandardStream(value)) {
            options.design.ImageText = value;
            return std::nullopt;
        }
        const StandardInputText read = readTextFromStandardInput();
        options.design.ImageText = read.text;
        if (!read.error.isEmpty())
            return OptionError{QStringLiteral("%1: %2").arg(option, read.error), read.exitStatus};
        return std::nullopt;
    }
    if (option == QStringLiteral("--settings")) {
        const SettingsRead read = readSettingsValues(value);
        // Status 1, as for other files that cannot be read, not the status for bad arguments.
        if (read.refused())
            return OptionError{settingsRefusal(read.state, option, value), 1};
        // Applied at once, in argument order, which is what lets later options change single
        // values. The ground picture is read afterwards because it works on the effects the
        // settings may have changed.
        given.takeSettings(read.values, fontList);
        return readGroundPicture(given.effects(), option);
    }
    if (option == QStringLiteral("--picture")) {
        options.picture = value;
        return std::nullopt;
    }
    if (option == QStringLiteral("-o")) {
        options.output = value;
        return std::nullopt;
    }
    if (option == QStringLiteral("--batch") || option == QStringLiteral("--out-dir")) {
        if (value.isEmpty())
            return OptionError{QStringLiteral("%1: needs a path").arg(option)};
        (option == QStringLiteral("--batch") ? options.batch : options.outputFolder) = value;
        return std::nullopt;
    }
    if (option == QStringLiteral("--format")) {
        // Kept apart from options.format, so that settleSingleFormat() can compare it with the
        // extension of -o.
        options.formatGiven = formatNamed(value);
        if (!options.formatGiven)
            return OptionError{
                QStringLiteral("%1: expects bmp, png, jpg, webp, tiff, svg or pdf").arg(option)};
        return std::nullopt;
    }
    if (option == QStringLiteral("--canvas"))
        return parseCanvas(value, options);
    if (option == QStringLiteral("--crop"))
        return number(options.cropMargin);
    if (option == QStringLiteral("--quality"))
        return number(options.quality);
    if (option == QStringLiteral("--dpi"))
        return number(options.dpi);
    if (option == QStringLiteral("--jobs"))
        return number(options.jobs);
    // The rows with a value and no design field each have a branch above. A new one needs its own,
    // or its value would be accepted and dropped here.
    return std::nullopt;
}

// A switch among the output options.
void takeOutputSwitch(const QString &option, RenderOptions &options)
{
    // --help and --version arrive here too and change nothing.
    if (option == QStringLiteral("--reference"))
        options.engine = RingEngine::Reference;
    else if (option == QStringLiteral("--transparent"))
        options.transparent = true;
    else if (option == QStringLiteral("--quiet"))
        options.quiet = true;
}

// The option an argument names, its value split off after "=", or why it names none.
struct NamedOption
{
    QString name;
    // Empty when there was no "="; "--text=" gives an empty string instead, which counts as a
    // value.
    std::optional<QString> attached;
    const OptionDeclaration *row = nullptr;
};

std::variant<NamedOption, OptionError> namedOption(const QString &argument)
{
    NamedOption named{argument, std::nullopt, nullptr};
    if (argument.startsWith(QStringLiteral("--"))) {
        // The first "=" splits, so "--text=a=b" has the value "a=b". A position above 2 demands a
        // name, which keeps "--=x" from being read as "--". Single-dash options are not split:
        // "-o=x" is an unknown option.
        if (const qsizetype equals = argument.indexOf(QLatin1Char('=')); equals > 2) {
            named.attached = argument.mid(equals + 1);
            named.name.truncate(equals);
        }
    }
    named.row = declared(named.name);
    if (named.row)
        return named;
    const std::string nearest = nearestRenderOption(named.name.toStdString());
    if (nearest.empty())
        return OptionError{QStringLiteral("unknown option %1").arg(named.name)};
    return OptionError{QStringLiteral("unknown option %1; did you mean %2?")
                           .arg(named.name, QString::fromStdString(nearest))};
}

} // namespace

std::optional<OptionError> parseRenderOptions(const QStringList &arguments, const QStringList &fontList,
                                              RenderOptions &options)
{
    DesignArguments given;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // No argument stands on its own, so "--" is accepted only at the very end.
        if (optionsEnded || !argument.startsWith(QLatin1Char('-')) || argument == QStringLiteral("-"))
            return OptionError{QStringLiteral("unexpected argument: %1").arg(argument)};
        std::variant<NamedOption, OptionError> named = namedOption(argument);
        if (OptionError *error = std::get_if<OptionError>(&named))
            return *error;
        const auto &[option, attached, row] = std::get<NamedOption>(named);
        if (row->value == OptionValue::EndOfOptions) {
            optionsEnded = true;
            continue;
        }
        if (row->value == OptionValue::Attached) {
            // These rows are only checked here. "--list-fonts=" is refused, as an empty word is
            // not among the choices.
            const QString choices = fromView(row->choices);
            if (attached && !choices.split(QLatin1Char(' ')).contains(*attached))
                return OptionError{QStringLiteral("%1: takes no value or =%2").arg(option, choices)};
            continue;
        }
        if (!takesValue(*row)) {
            if (attached)
                return OptionError{QStringLiteral("%1: takes no value").arg(option)};
            if (row->field)
                given.takeOption(*row->field, option, QString());
            else
                takeOutputSwitch(option, options);
            continue;
        }
        if (!attached && i + 1 >= arguments.size())
            return OptionError{QStringLiteral("%1: needs a value").arg(option)};
        // Takes the next argument even when it begins with a dash, so "-o -" works; the test above
        // has made sure there is one.
        const QString value = attached ? *attached : arguments[++i];
        const std::optional<OptionError> error =
            row->field ? given.takeOption(*row->field, option, value)
                       : takeOutputOption(*row, option, value, fontList, options, given);
        if (error)
            return error;
    }

    // Waits for the last argument, since a later option may still change the design; design() is
    // read only after this.
    if (const std::optional<OptionError> error = given.finish(fontList))
        return error;
    // The text lives in options and not in the collected design. It is passed in before the
    // assignment replaces options.design, otherwise it would be lost, and checkOutputOptions()
    // needs it for the blank test.
    options.design = imageDesignOf(given.design(), options.design.ImageText);
    options.type = given.design().Type;
    return checkOutputOptions(options);
}

} // namespace glyfana
