#include "cli/render_options.h"

#include "cli/effect_options.h"
#include "cli/output_options.h"
#include "cli/standard_input.h"
#include "core/ini/settings_file.h"
#include "core/render/presets.h"
#include "core/text/face_names.h"

#include <QRegularExpression>

#include <array>
#include <functional>
#include <map>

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

std::optional<Colour> parseColour(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^#([0-9a-fA-F]{6})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const uint rgb = match.captured(1).toUInt(nullptr, 16);
    return rgbColour(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                     static_cast<int>(rgb & 0xFF));
}

QString settingsRefusal(SettingsFileState state, const QString &path)
{
    switch (state) {
    case SettingsFileState::Missing:
        return tr(": no such file: ") + path;
    case SettingsFileState::Unreadable:
        return tr(": cannot read ") + path;
    case SettingsFileState::NoSettings:
    case SettingsFileState::Read:
        break;
    }
    return tr(": ") + path + tr(" holds none of the settings keys");
}

bool takesValue(const QString &option)
{
    static const QStringList options{
        QStringLiteral("--text"),     QStringLiteral("-o"),          QStringLiteral("--font"),
        QStringLiteral("--size"),     QStringLiteral("--width"),     QStringLiteral("--angle"),
        QStringLiteral("--type"),     QStringLiteral("--bordering"), QStringLiteral("--solid"),
        QStringLiteral("--color1"),   QStringLiteral("--color2"),    QStringLiteral("--color3"),
        QStringLiteral("--color4"),   QStringLiteral("--color5"),    QStringLiteral("--canvas"),
        QStringLiteral("--dpi"),      QStringLiteral("--picture"),   QStringLiteral("--settings"),
        QStringLiteral("--crop"),     QStringLiteral("--batch"),     QStringLiteral("--out-dir"),
        QStringLiteral("--format"),   QStringLiteral("--quality"),   QStringLiteral("--jobs"),
        QStringLiteral("--gradient"), QStringLiteral("--glow"),      QStringLiteral("--soft-shadow"),
        QStringLiteral("--ground"),
    };
    return options.contains(option);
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
    return tr(
        "Usage: glyfana-render --text TEXT -o FILE [options]\n"
        "       glyfana-render --picture FILE -o FILE [--color1 #RRGGBB]\n"
        "       glyfana-render --batch FILE --out-dir DIR [options]\n"
        "Draws decorated lettering into a picture file (BMP, PNG, JPEG, WebP or TIFF) or as\n"
        "outlines (SVG, PDF).\n"
        "Every option with a value also takes the form --option=value.\n"
        "\n"
        "  --text TEXT        the text to draw (required unless --picture or --batch); \"-\" reads\n"
        "                     it from standard input (UTF-8, at most 1 MB, one final line end\n"
        "                     dropped); line breaks start new lines; empty or blank is refused\n"
        "  --picture FILE     convert a picture file (bmp, rle, ico, cur, wmf, emf) on colour 1,\n"
        "                     at its natural size, as an image window shows it\n"
        "  -o FILE            the output picture, its format by the extension: .bmp (24-bit),\n"
        "                     .png, .jpg/.jpeg, .webp, .tif/.tiff; .svg and .pdf write the\n"
        "                     lettering as one filled outline per layer (a PDF page has a point\n"
        "                     for each pixel); \"-\" is standard output.\n"
        "                     An existing file is replaced only when the new one is complete; a\n"
        "                     link to a file is written through; /dev/stdout, /dev/fd/N and an\n"
        "                     existing device or FIFO are written where they are\n"
        "  --format FMT       bmp, png, jpg, webp, tiff, svg or pdf, where no extension says it:\n"
        "                     for -o - (default png) and for the --batch pictures\n"
        "  --quality Q        JPEG and WebP quality, 1-100 (default 90)\n"
        "  --font FACE        face name (default \"ＭＳ Ｐゴシック\", resolved to an installed stand-in)\n"
        "  --size PT          character size in points, 10-100 (default 50)\n"
        "  --width PCT        character width in percent, 10-300 (default 100)\n"
        "  --angle DEG        angle of the line in degrees, 0-360 (default 0)\n"
        "  --bold --italic --underline --strikeout --vertical\n"
        "                     the five styles (default off)\n"
        "  --type N           decoration type 0-5 (default 1): 0 solid with three outlines,\n"
        "                     1 three outlines, 2 two outlines, 3 one outline, 4 shadow, 5 plain\n"
        "  --bordering PX     outline width unit, 1-10 (default 5)\n"
        "  --solid PX         extrusion depth per 100 points or shadow offset, 0-20 (default 5)\n"
        "  --round            round outlines instead of square ones\n"
        "  --gradient SLOT:#RRGGBB:ANGLE\n"
        "                     colour SLOT (2-5) runs to #RRGGBB across its layer, at ANGLE\n"
        "                     degrees, 0-359, clockwise from left to right (90: top to bottom);\n"
        "                     repeatable, once per slot\n"
        "  --glow R:#RRGGBB   a soft glow of radius R, 0-50 pixels, behind the outermost layer\n"
        "  --soft-shadow R    type 4's shadow blurred by radius R, 0-50 pixels\n"
        "  --ground FILE[:cover|fit|tile]\n"
        "                     a picture (bmp, rle, ico, cur, wmf, emf, png, jpg, gif, webp,\n"
        "                     tiff) as the ground instead of colour 1: scaled to cover the\n"
        "                     picture (default), to fit inside it, or tiled at its own size\n"
        "  --color1 … --color5 #RRGGBB\n"
        "                     colours 1 (background) to 5 (default: the type's preset)\n"
        "  --canvas WxH       inner picture size in pixels (default 317x109); lettering cut by it\n"
        "                     is written with a warning on stderr\n"
        "  --canvas fit[:MARGIN]\n"
        "                     the picture is the lettering's bounds plus MARGIN pixels, 0-1000\n"
        "                     (default 8), on every side; at most 16384 pixels a side\n"
        "  --dpi N            logical dots per inch (default 96)\n"
        "  --reference        draw every stamp literally (slow; for verification)\n"
        "  --settings FILE    take the design from a settings file (.ini); options after it\n"
        "                     change single values, options before it are overridden by it\n"
        "  --transparent      a transparent ground instead of colour 1, the edges of the\n"
        "                     lettering partly transparent (needs png, webp, tiff, svg or pdf, e.g.\n"
        "                     -o FILE.png); with --picture, the picture's own transparent parts stay\n"
        "  --crop MARGIN      keep only the lettering's bounds plus MARGIN pixels, 0-1000, within\n"
        "                     the canvas; refused when the text draws nothing or with --canvas fit\n"
        "  --batch FILE       one picture per line of a UTF-8 text file of at most 16 MB (\"-\":\n"
        "                     standard input; byte-order mark, CRLF allowed; blank lines skipped;\n"
        "                     \\n in a line is a line break, \\\\ a backslash); takes no --text, no -o\n"
        "  --out-dir DIR      the folder for --batch pictures, made if missing. Each is named\n"
        "                     after its text (line breaks -> blanks; \"/\", \"\\\", control characters\n"
        "                     -> \"_\"; leading dots -> \"_\"; trailing dots and blanks dropped; at\n"
        "                     most 200 bytes; \"無題\" when nothing is left), .png with\n"
        "                     --transparent, else .bmp, or as --format says. A repeated name is\n"
        "                     numbered \"NAME (2)\", \"NAME (3)\", ... (case ignored), so no picture\n"
        "                     of the run replaces another; regular files already in DIR under\n"
        "                     those names are replaced, anything else there under them (a link, a\n"
        "                     device, a FIFO) stops the run before it writes. Progress goes to\n"
        "                     stderr when it is a terminal. Every check is made before the first\n"
        "                     picture is written; a write that fails stops the run (status 1),\n"
        "                     keeping the pictures of the lines before it\n"
        "  --jobs N           pictures of a batch drawn at once, 1-64 (default: one per\n"
        "                     processor, fewer where memory is short); the same files either way\n"
        "  --version          the program's version\n"
        "  --help             this text\n"
        "\n"
        "Exit status: 0 done, 1 a file could not be read or written, 2 bad arguments.\n");
}

std::optional<OptionError> parseRenderOptions(const QStringList &arguments, const QStringList &fontList,
                                              RenderOptions &options)
{
    QString face = QString::fromUtf16(u"ＭＳ Ｐゴシック");
    bool faceGiven = false;
    std::array<std::optional<Colour>, 5> colours{};
    // Colours a settings file gave, with the type it gave them for; a later --type that changes
    // the type applies its preset over them, as selecting the type in the window does.
    std::optional<ColourSet> settingsColours;
    int settingsType = 0;
    const auto currentColours = [&] {
        ColourSet current = applyPreset(1, ColourSet{});
        if (!settingsColours)
            current = applyPreset(options.type, current);
        else
            current =
                options.type == settingsType ? *settingsColours : applyPreset(options.type, *settingsColours);
        for (size_t slot = 0; slot < colours.size(); ++slot) {
            if (colours[slot])
                current[slot] = *colours[slot];
        }
        return current;
    };
    options.design.ImageSpec.Size = 50;
    options.design.ImageSpec.Aspect = 100;

    const auto rangeError = [](const QString &option, int low, int high) {
        return OptionError{option + tr(": expects a whole number from ") + QString::number(low) + tr(" to ") +
                           QString::number(high)};
    };

    const std::map<QString, bool *> switches{
        {QStringLiteral("--bold"), &options.design.ImageSpec.Bold},
        {QStringLiteral("--italic"), &options.design.ImageSpec.Italic},
        {QStringLiteral("--underline"), &options.design.ImageSpec.Underline},
        {QStringLiteral("--strikeout"), &options.design.ImageSpec.StrikeOut},
        {QStringLiteral("--vertical"), &options.design.ImageSpec.UpToDown},
        {QStringLiteral("--round"), &options.design.Rounded},
        {QStringLiteral("--transparent"), &options.transparent},
    };

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString option = arguments[i];
        std::optional<QString> attached;
        if (option.startsWith(QStringLiteral("--"))) {
            if (const qsizetype equals = option.indexOf(QLatin1Char('=')); equals > 2) {
                attached = option.mid(equals + 1);
                option.truncate(equals);
            }
        }
        const bool isSwitch = switches.contains(option) || option == QStringLiteral("--reference");
        if (isSwitch) {
            if (attached)
                return OptionError{option + tr(": takes no value")};
            if (option == QStringLiteral("--reference"))
                options.engine = RingEngine::Reference;
            else
                *switches.at(option) = true;
            continue;
        }
        if (!option.startsWith(QLatin1Char('-')) || option == QStringLiteral("-"))
            return OptionError{tr("unexpected argument: ") + option};
        if (!takesValue(option))
            return OptionError{tr("unknown option ") + option};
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
                SettingsDesign design = settingsDesignOf(options.design, options.type);
                design.FaceName = face;
                design.colours = currentColours();
                design = applySettings(read.values, design, fontList);
                storeInImageDesign(design, options.design);
                error = readGroundPicture(options.design.effects, option);
                face = design.FaceName;
                options.type = design.Type;
                settingsColours = design.colours;
                settingsType = design.Type;
                colours = {};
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
            face = value;
            faceGiven = true;
        } else if (option == QStringLiteral("--size")) {
            error = number(10, 100, [&](int v) { options.design.ImageSpec.Size = static_cast<float>(v); });
        } else if (option == QStringLiteral("--width")) {
            error = number(10, 300,
                           [&](int v) { options.design.ImageSpec.Aspect = static_cast<std::int16_t>(v); });
        } else if (option == QStringLiteral("--angle")) {
            error = number(0, 360, [&](int v) { options.design.ImageSpec.Escape = static_cast<float>(v); });
        } else if (option == QStringLiteral("--type")) {
            error = number(0, 5, [&](int v) { options.type = v; });
        } else if (option == QStringLiteral("--bordering")) {
            error = number(1, 10, [&](int v) { options.design.Bordering = v; });
        } else if (option == QStringLiteral("--solid")) {
            error = number(0, 20, [&](int v) { options.design.Solid = v; });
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
            error = parseEffectOption(option, value, options.design.effects);
        } else if (option.startsWith(QStringLiteral("--color"))) {
            const std::optional<Colour> colour = parseColour(value);
            if (!colour)
                error = OptionError{option + tr(": expects a colour as #RRGGBB")};
            else
                colours[static_cast<size_t>(option[7].unicode() - u'1')] = colour;
        }
        if (error)
            return error;
    }

    QString listed = resolveFaceName(face, fontList);
    // Without the default face or a stand-in for it, the default design takes the first face.
    if (listed.isEmpty() && !faceGiven && !fontList.isEmpty())
        listed = fontList.first();
    if (listed.isEmpty())
        return OptionError{tr("--font: no installed face for \"") + face + tr("\"")};
    options.design.ImageSpec.FaceName = listed;

    options.design.colours = currentColours();
    return checkOutputOptions(options);
}

} // namespace glyfana
