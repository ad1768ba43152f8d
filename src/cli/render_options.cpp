#include "cli/render_options.h"

#include "cli/colour_argument.h"
#include "cli/effect_options.h"
#include "cli/option_table.h"
#include "cli/output_options.h"
#include "cli/shown_names.h"
#include "cli/standard_input.h"
#include "core/design/drawn_design.h"
#include "core/ini/settings_file.h"
#include "core/render/presets.h"
#include "core/text/face_names.h"

#include <QRegularExpression>

#include <array>
#include <functional>
#include <map>
#include <variant>

namespace glyfana {

namespace {

QString tr(const char *text)
{
    return QString::fromUtf8(text);
}

std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString settingsRefusal(SettingsFileState state, const QString &path)
{
    switch (state) {
    case SettingsFileState::Missing:
        return tr(": no such file: ") + shownName(path);
    case SettingsFileState::Unreadable:
        return tr(": cannot read ") + shownName(path);
    case SettingsFileState::NoSettings:
    case SettingsFileState::Read:
        break;
    }
    return tr(": ") + shownName(path) + tr(" holds none of the settings keys");
}

const OptionDeclaration *declared(const QString &option)
{
    return findRenderOption(option.toStdString());
}

// Whether the option takes the next argument (or its attached one) as its value.
bool takesValue(const OptionDeclaration &row)
{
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
    QString text = tr("Which colour paints what (① is always the ground):\n");
    for (int type = 0; type < kDecorationTypeCount; ++type) {
        const TypeControls controls = typeControls(type);
        const int face = 1 + int(controls.slot3) + int(controls.slot4) + int(controls.slot5);
        QString line = (QStringLiteral("  ") + QString::number(type) + QLatin1Char(' ') + tr(names[type]))
                           .leftJustified(20);
        for (int slot = 1; slot < face; ++slot)
            line += QChar(circled[slot]) + QLatin1Char(' ');
        if (type == 4)
            line += tr("shadow; ");
        else if (face == 2)
            line += tr("outline; ");
        else if (face > 2)
            line +=
                tr(type == 0 ? "the extrusion's outlines, outermost first; " : "outlines, outermost first; ");
        text += line + QChar(circled[face]) + tr(" face\n");
    }
    return text;
}

std::optional<OptionError> parseCanvas(const QString &value, RenderOptions &options)
{
    static const QRegularExpression fit(QStringLiteral("^fit(?::(\\d{1,4}))?$"));
    if (const QRegularExpressionMatch match = fit.match(value); match.hasMatch()) {
        const int margin = match.hasCaptured(1) ? match.captured(1).toInt() : kDefaultFitMargin;
        if (margin > 1000)
            return OptionError{tr("--canvas: fit:MARGIN expects a margin from 0 to 1000")};
        options.fitMargin = margin;
        return std::nullopt;
    }
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(value);
    const int width = match.hasMatch() ? match.captured(1).toInt() : 0;
    const int height = match.hasMatch() ? match.captured(2).toInt() : 0;
    if (width < 1 || height < 1 || width > kMaxCanvasSide || height > kMaxCanvasSide)
        return OptionError{tr("--canvas: expects WxH, each from 1 to 16384 pixels, or fit or fit:MARGIN")};
    options.canvas = QSize(width, height);
    options.fitMargin.reset();
    return std::nullopt;
}

} // namespace

QString renderUsage()
{
    return tr("Usage: glyfana-render --text TEXT -o FILE [options]\n"
              "       glyfana-render --picture FILE -o FILE [--color1 \"#RRGGBB\"]\n"
              "       glyfana-render --batch FILE --out-dir DIR [options]\n"
              "       glyfana-render --list-fonts[=windows] | -V | --help\n"
              "Draws decorated lettering into a picture file (BMP, PNG, JPEG, WebP or TIFF) or as\n"
              "outlines (SVG, PDF).\n"
              "Every option with a value also takes the form --option=value.\n"
              "\n") +
           QString::fromStdString(renderOptionHelp()) + QLatin1Char('\n') + slotTable() +
           tr("\nExit status: 0 done, 1 a file could not be read or written, 2 bad arguments.\n");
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
        if (const OptionDeclaration *row = declared(argument); row && takesValue(*row))
            ++i;
    }
    return Information::None;
}

QString usageErrorLine(const QString &message)
{
    const bool sentence = message.endsWith(QLatin1Char('?')) || message.endsWith(QLatin1Char('.'));
    return message + (sentence ? QStringLiteral(" ") : QStringLiteral(". ")) +
           tr("Try 'glyfana-render --help'.");
}

namespace {

// What the arguments have said about the design so far.
struct DesignArguments
{
    // The face as given, resolved once all arguments are read.
    Design design = [] {
        Design start;
        start.FaceName = defaultFaceName();
        return start;
    }();
    bool faceGiven = false;
    std::array<std::optional<Colour>, 5> colours{};
    // Colours a settings file gave, with the type it gave them for; a later --type that changes
    // the type applies its preset over them, as selecting the type in the window does.
    std::optional<ColourSet> settingsColours;
    int settingsType = 0;

    ColourSet currentColours() const
    {
        ColourSet current = applyPreset(1, ColourSet{});
        if (!settingsColours)
            current = applyPreset(design.Type, current);
        else
            current =
                design.Type == settingsType ? *settingsColours : applyPreset(design.Type, *settingsColours);
        for (size_t slot = 0; slot < colours.size(); ++slot) {
            if (colours[slot])
                current[slot] = *colours[slot];
        }
        return current;
    }

    // Takes the design of a settings file over what the options before it said.
    void takeSettings(const SettingsValues &values, const QStringList &fontList)
    {
        design.colours = currentColours();
        design = applySettings(values, design, fontList);
        settingsColours = design.colours;
        settingsType = design.Type;
        colours = {};
    }
};

} // namespace

std::optional<OptionError> parseRenderOptions(const QStringList &arguments, const QStringList &fontList,
                                              RenderOptions &options)
{
    DesignArguments given;
    Design &design = given.design;

    const auto rangeError = [](const QString &option, int low, int high) {
        return OptionError{option + tr(": expects a whole number from ") + QString::number(low) + tr(" to ") +
                           QString::number(high)};
    };

    const std::map<QString, bool *> switches{
        {QStringLiteral("--bold"), &design.Bold},
        {QStringLiteral("--italic"), &design.Italic},
        {QStringLiteral("--underline"), &design.Underline},
        {QStringLiteral("--strikeout"), &design.StrikeOut},
        {QStringLiteral("--vertical"), &design.UpToDown},
        {QStringLiteral("--round"), &design.Rounded},
        {QStringLiteral("--transparent"), &options.transparent},
        {QStringLiteral("--quiet"), &options.quiet},
    };

    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString option = arguments[i];
        if (optionsEnded || !option.startsWith(QLatin1Char('-')) || option == QStringLiteral("-"))
            return OptionError{tr("unexpected argument: ") + option};
        std::optional<QString> attached;
        if (option.startsWith(QStringLiteral("--"))) {
            if (const qsizetype equals = option.indexOf(QLatin1Char('=')); equals > 2) {
                attached = option.mid(equals + 1);
                option.truncate(equals);
            }
        }
        const OptionDeclaration *row = declared(option);
        if (row == nullptr) {
            const std::string nearest = nearestRenderOption(option.toStdString());
            if (nearest.empty())
                return OptionError{tr("unknown option ") + option};
            return OptionError{tr("unknown option ") + option + tr("; did you mean ") +
                               QString::fromStdString(nearest) + tr("?")};
        }
        if (row->value == OptionValue::EndOfOptions) {
            optionsEnded = true;
            continue;
        }
        if (row->value == OptionValue::Attached) {
            if (attached && !QString::fromUtf8(row->choices.data(), qsizetype(row->choices.size()))
                                 .split(QLatin1Char(' '))
                                 .contains(*attached))
                return OptionError{option + tr(": takes no value or =") +
                                   QString::fromUtf8(row->choices.data(), qsizetype(row->choices.size()))};
            continue;
        }
        if (!takesValue(*row)) {
            if (attached)
                return OptionError{option + tr(": takes no value")};
            if (option == QStringLiteral("--reference"))
                options.engine = RingEngine::Reference;
            else if (switches.contains(option))
                *switches.at(option) = true;
            continue;
        }
        if (!attached && i + 1 >= arguments.size())
            return OptionError{option + tr(": needs a value")};
        const QString value = attached ? *attached : arguments[++i];

        const auto number = [&](int low, int high, auto store) -> std::optional<OptionError> {
            const std::optional<int> parsed = wholeNumber(value);
            if (!parsed || *parsed < low || *parsed > high)
                return rangeError(option, low, high);
            store(*parsed);
            return std::nullopt;
        };

        std::optional<OptionError> error;
        if (option == QStringLiteral("--text")) {
            if (isStandardStream(value)) {
                const StandardInputText read = readTextFromStandardInput();
                if (!read.error.isEmpty())
                    error = OptionError{option + tr(": ") + read.error, read.exitStatus};
                options.design.ImageText = read.text;
            } else {
                options.design.ImageText = value;
            }
            options.textGiven = true;
        } else if (option == QStringLiteral("--settings")) {
            const SettingsRead read = readSettingsValues(value);
            if (read.refused()) {
                error = OptionError{option + settingsRefusal(read.state, value), 1};
            } else {
                given.takeSettings(read.values, fontList);
                error = readGroundPicture(design.effects, option);
            }
        } else if (option == QStringLiteral("--picture")) {
            options.picture = value;
        } else if (option == QStringLiteral("-o")) {
            options.output = value;
        } else if (option == QStringLiteral("--crop")) {
            error = number(0, 1000, [&](int v) { options.cropMargin = v; });
        } else if (option == QStringLiteral("--batch") || option == QStringLiteral("--out-dir")) {
            QString &path = option == QStringLiteral("--batch") ? options.batch : options.outputFolder;
            if (value.isEmpty())
                error = OptionError{option + tr(": needs a path")};
            else
                path = value;
        } else if (option == QStringLiteral("--font")) {
            design.FaceName = value;
            given.faceGiven = true;
        } else if (option == QStringLiteral("--size")) {
            error = number(10, 100, [&](int v) { design.Size = v; });
        } else if (option == QStringLiteral("--width")) {
            error = number(10, 300, [&](int v) { design.Aspect = v; });
        } else if (option == QStringLiteral("--angle")) {
            error = number(0, 360, [&](int v) { design.Escape = v; });
        } else if (option == QStringLiteral("--type")) {
            error = number(0, 5, [&](int v) { design.Type = v; });
        } else if (option == QStringLiteral("--bordering")) {
            error = number(1, 10, [&](int v) { design.Bordering = v; });
        } else if (option == QStringLiteral("--solid")) {
            error = number(0, 20, [&](int v) { design.Solid = v; });
        } else if (option == QStringLiteral("--dpi")) {
            error = number(24, 960, [&](int v) { options.dpi = v; });
        } else if (option == QStringLiteral("--quality")) {
            error = number(1, 100, [&](int v) { options.quality = v; });
        } else if (option == QStringLiteral("--jobs")) {
            error = number(1, kMaxJobs, [&](int v) { options.jobs = v; });
        } else if (option == QStringLiteral("--format")) {
            options.formatGiven = formatNamed(value);
            if (!options.formatGiven)
                error = OptionError{option + tr(": expects bmp, png, jpg, webp, tiff, svg or pdf")};
        } else if (option == QStringLiteral("--canvas")) {
            error = parseCanvas(value, options);
        } else if (isEffectOption(option)) {
            error = parseEffectOption(option, value, design.effects);
        } else if (option.startsWith(QStringLiteral("--color"))) {
            const std::variant<Colour, QString> colour = colourArgument(value);
            if (const QString *refused = std::get_if<QString>(&colour))
                error = OptionError{option + tr(": ") + *refused};
            else
                given.colours[static_cast<size_t>(option[7].unicode() - u'1')] = std::get<Colour>(colour);
        }
        if (error)
            return error;
    }

    QString listed = resolveFaceName(design.FaceName, fontList);
    // Without the default face or a stand-in for it, the default design takes the first face.
    if (listed.isEmpty() && !given.faceGiven && !fontList.isEmpty())
        listed = fontList.first();
    if (listed.isEmpty())
        return OptionError{tr("--font: no installed face for \"") + design.FaceName + tr("\"")};
    design.FaceName = listed;
    design.colours = given.currentColours();
    options.design = imageDesignOf(design, options.design.ImageText);
    options.type = design.Type;
    return checkOutputOptions(options);
}

} // namespace glyfana
