#include "cli/option_table.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace glyfana {

namespace {

using enum OptionValue;

constexpr std::array kTable{
    OptionDeclaration{"--text", "", Text, "TEXT", "", "the text to draw",
                      "the text to draw (required unless --picture or --batch); \"-\" reads\n"
                      "it from standard input (UTF-8, at most 1 MB, one final line end\n"
                      "dropped); line breaks start new lines; empty or blank is refused"},
    OptionDeclaration{"--picture", "", File, "FILE", "", "convert a picture file",
                      "convert a picture file (bmp, rle, ico, cur, wmf, emf) on colour ①,\n"
                      "at its natural size, as an image window shows it"},
    OptionDeclaration{"-o", "", File, "FILE", "", "the output picture",
                      "the output picture, its format by the extension: .bmp (24-bit),\n"
                      ".png, .jpg/.jpeg, .webp, .tif/.tiff; .svg and .pdf write the\n"
                      "lettering as one filled outline per layer (a PDF page has a point\n"
                      "for each pixel); \"-\" is standard output, refused\n"
                      "when that is a terminal. An existing file is replaced only when the\n"
                      "new one is complete; a link to a file is written through;\n"
                      "/dev/stdout, /dev/fd/N and an existing device or FIFO are written\n"
                      "where they are"},
    OptionDeclaration{"--format", "", Choice, "FMT", "bmp png jpg webp tiff svg pdf", "the output format",
                      "bmp, png, jpg, webp, tiff, svg or pdf, where no extension says it: for -o -\n"
                      "(default png) and for the --batch pictures"},
    OptionDeclaration{"--quality", "", Number, "Q", "", "JPEG and WebP quality",
                      "JPEG and WebP quality, 1-100 (default 90)"},
    OptionDeclaration{"--font", "", Face, "FACE", "", "face name",
                      "face name (default \"ＭＳ Ｐゴシック\", resolved to an installed stand-in;\n"
                      "see --list-fonts)"},
    OptionDeclaration{"--size", "", Number, "PT", "", "character size in points",
                      "character size in points, 10-100 (default 50)"},
    OptionDeclaration{"--width", "", Number, "PCT", "", "character width in percent",
                      "character width in percent, 10-300 (default 100)"},
    OptionDeclaration{"--angle", "", Number, "DEG", "", "angle of the line in degrees",
                      "angle of the line in degrees, 0-360 (default 0)"},
    OptionDeclaration{"--bold", "", None, "", "", "bold", ""},
    OptionDeclaration{"--italic", "", None, "", "", "italic", ""},
    OptionDeclaration{"--underline", "", None, "", "", "underline", ""},
    OptionDeclaration{"--strikeout", "", None, "", "", "strike-out", ""},
    OptionDeclaration{"--vertical", "", None, "", "", "vertical writing", "the five styles (default off)"},
    OptionDeclaration{"--type", "", Choice, "N", "0 1 2 3 4 5", "decoration type",
                      "decoration type 0-5 (default 1): 0 solid with three outlines,\n"
                      "1 three outlines, 2 two outlines, 3 one outline, 4 shadow, 5 plain"},
    OptionDeclaration{"--bordering", "", Number, "PX", "", "outline width unit",
                      "outline width unit, 1-10 (default 5)"},
    OptionDeclaration{"--solid", "", Number, "PX", "", "extrusion depth or shadow offset",
                      "extrusion depth per 100 points or shadow offset, 0-20 (default 5)"},
    OptionDeclaration{"--round", "", None, "", "", "round outlines", "round outlines instead of square ones"},
    OptionDeclaration{"--gradient", "", Text, "SLOT:#RRGGBB:ANGLE", "", "a colour slot as a gradient",
                      "colour SLOT (2-5) runs to #RRGGBB across its layer, at ANGLE\n"
                      "degrees, 0-359, clockwise from left to right (90: top to bottom);\n"
                      "repeatable, once per slot"},
    OptionDeclaration{"--glow", "", Text, "R:#RRGGBB", "", "a soft glow behind the lettering",
                      "a soft glow of radius R, 0-50 pixels, behind the outermost layer"},
    OptionDeclaration{"--soft-shadow", "", Number, "R", "", "a blurred shadow",
                      "type 4's shadow blurred by radius R, 0-50 pixels"},
    OptionDeclaration{"--ground", "", File, "FILE[:cover|fit|tile]", "", "a picture as the ground",
                      "a picture (bmp, rle, ico, cur, wmf, emf, png, jpg, gif, webp,\n"
                      "tiff) as the ground instead of colour ①: scaled to cover the\n"
                      "picture (default), to fit inside it, or tiled at its own size"},
    OptionDeclaration{"--color1", "", ColourValue, "", "", "colour ①, the ground", ""},
    OptionDeclaration{"--color2", "", ColourValue, "", "", "colour ②", ""},
    OptionDeclaration{"--color3", "", ColourValue, "", "", "colour ③", ""},
    OptionDeclaration{"--color4", "", ColourValue, "", "", "colour ④", ""},
    OptionDeclaration{"--color5", "", ColourValue, "COLOUR", "", "colour ⑤",
                      "colours ① (the ground) to ⑤ (default: the type's preset), each as\n"
                      "#RRGGBB, RRGGBB, #RGB or an SVG colour name (white, navy, ...); the\n"
                      "colours are opaque: transparent and forms with alpha are refused.\n"
                      "Quote a colour with # (\"#FFFFFF\"): unquoted, the shell takes it for\n"
                      "a comment. Which slot paints what is listed below"},
    OptionDeclaration{"--canvas", "", Canvas, "WxH|fit[:MARGIN]", "", "inner picture size",
                      "inner picture size in pixels (default 317x109); lettering cut by it\n"
                      "is written with a warning on stderr. fit: the picture is the\n"
                      "lettering's bounds plus MARGIN pixels, 0-1000 (default 8), on every\n"
                      "side; at most 16384 pixels a side"},
    OptionDeclaration{"--dpi", "", Number, "N", "", "logical dots per inch",
                      "logical dots per inch (default 96)"},
    OptionDeclaration{"--reference", "", None, "", "", "draw every stamp literally",
                      "draw every stamp literally (slow; for verification)"},
    OptionDeclaration{"--settings", "", File, "FILE", "", "take the design from a settings file",
                      "take the design from a settings file (.ini); options after it\n"
                      "change single values, options before it are overridden by it"},
    OptionDeclaration{"--transparent", "", None, "", "", "a transparent ground",
                      "a transparent ground instead of colour ①, the edges of the\n"
                      "lettering partly transparent (needs png, webp, tiff, svg or pdf, e.g.\n"
                      "-o FILE.png); with --picture, the picture's own transparent parts stay"},
    OptionDeclaration{"--crop", "", Number, "MARGIN", "", "keep the lettering plus a margin",
                      "keep only the lettering's bounds plus MARGIN pixels, 0-1000, within\n"
                      "the canvas; refused when the text draws nothing or with --canvas fit"},
    OptionDeclaration{"--batch", "", File, "FILE", "", "one picture per line of a file",
                      "one picture per line of a UTF-8 text file of at most 16 MB (\"-\":\n"
                      "standard input; byte-order mark, CRLF allowed; blank lines skipped;\n"
                      "\\n in a line is a line break, \\\\ a backslash); takes no --text, no -o"},
    OptionDeclaration{"--out-dir", "", Folder, "DIR", "", "the folder for the batch pictures",
                      "the folder for --batch pictures, made if missing. Each is named\n"
                      "after its text (line breaks -> blanks; \"/\", \"\\\", control characters\n"
                      "-> \"_\"; leading dots -> \"_\"; trailing dots and blanks dropped; at\n"
                      "most 200 bytes; \"無題\" when nothing is left), .png with\n"
                      "--transparent, else .bmp, or as --format says. A repeated name is\n"
                      "numbered \"NAME (2)\", \"NAME (3)\", ... (case ignored), so no picture\n"
                      "of the run replaces another; regular files already in DIR under\n"
                      "those names are replaced, anything else there under them (a link, a\n"
                      "device, a FIFO) stops the run before it writes. On a terminal, one\n"
                      "progress line and a summary go to stderr. Every check is made before\n"
                      "the first picture is written; a write that fails stops the run\n"
                      "(status 1), keeping the pictures of the lines before it"},
    OptionDeclaration{"--jobs", "", Number, "N", "", "pictures of a batch drawn at once",
                      "pictures of a batch drawn at once, 1-64 (default: one per\n"
                      "processor, fewer where memory is short); the same files either way"},
    OptionDeclaration{"--quiet", "", None, "", "", "no warnings and no progress",
                      "no warnings and no progress on stderr (errors are still told)"},
    OptionDeclaration{"--list-fonts", "", Attached, "", "windows", "list the faces",
                      "the faces --font takes, one a line, sorted; =windows: the usual\n"
                      "Windows names and the installed face each resolves to"},
    OptionDeclaration{"--version", "-V", None, "", "", "print the version", "the program's version"},
    OptionDeclaration{"--help", "-h", None, "", "", "print the usage", "this text"},
    OptionDeclaration{"--", "", EndOfOptions, "", "", "end the options", "ends the options"},
};

constexpr std::size_t kHelpIndent = 21;

std::string folded(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// Edits that turn one text into the other: insertions, deletions, replacements, and swaps of two
// neighbouring characters, the commonest slip in typing.
std::size_t editDistance(std::string_view from, std::string_view to)
{
    const std::size_t columns = to.size() + 1;
    std::vector<std::size_t> distance((from.size() + 1) * columns);
    const auto at = [&](std::size_t i, std::size_t j) -> std::size_t & { return distance[i * columns + j]; };
    for (std::size_t i = 0; i <= from.size(); ++i)
        at(i, 0) = i;
    for (std::size_t j = 0; j <= to.size(); ++j)
        at(0, j) = j;
    for (std::size_t i = 1; i <= from.size(); ++i) {
        for (std::size_t j = 1; j <= to.size(); ++j) {
            const std::size_t replaced = at(i - 1, j - 1) + (from[i - 1] == to[j - 1] ? 0 : 1);
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, replaced});
            if (i > 1 && j > 1 && from[i - 1] == to[j - 2] && from[i - 2] == to[j - 1])
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
        }
    }
    return at(from.size(), to.size());
}

std::string heading(std::span<const OptionDeclaration> rows)
{
    std::string text;
    for (const OptionDeclaration &row : rows) {
        if (!text.empty())
            text += ' ';
        if (!row.alias.empty())
            text.append(row.alias).append(", ");
        text.append(row.name);
    }
    const OptionDeclaration &last = rows.back();
    if (last.value == Attached)
        text.append("[=").append(last.choices).append("]");
    else if (!last.valueName.empty())
        text.append(" ").append(last.valueName);
    return text;
}

} // namespace

std::span<const OptionDeclaration> renderOptionTable()
{
    return kTable;
}

const OptionDeclaration *findRenderOption(std::string_view name)
{
    for (const OptionDeclaration &row : kTable) {
        if (row.name == name || (!row.alias.empty() && row.alias == name))
            return &row;
    }
    return nullptr;
}

std::string nearestRenderOption(std::string_view unknown)
{
    const std::string typed = folded(unknown);
    std::string nearest;
    std::size_t best = 3;
    for (const OptionDeclaration &row : kTable) {
        for (const std::string_view name : {row.name, row.alias}) {
            const std::size_t letters = name.size() - std::min(name.find_first_not_of('-'), name.size());
            if (letters == 0)
                continue;
            const std::size_t distance = editDistance(typed, folded(name));
            // Two letters changed in a name of two letters is another name, not a slip.
            if (distance < best && distance < letters) {
                best = distance;
                nearest = name;
            }
        }
    }
    return nearest;
}

std::string renderOptionHelp()
{
    std::string text;
    std::size_t first = 0;
    for (std::size_t index = 0; index < kTable.size(); ++index) {
        if (kTable[index].help.empty())
            continue;
        std::string head(2, ' ');
        head.append(heading(std::span(kTable).subspan(first, index - first + 1)));
        first = index + 1;
        text += head;
        std::string_view help = kTable[index].help;
        bool firstLine = true;
        while (!help.empty()) {
            const std::size_t end = std::min(help.find('\n'), help.size());
            if (firstLine && head.size() < kHelpIndent - 1)
                text.append(kHelpIndent - head.size(), ' ');
            else
                text.append("\n").append(kHelpIndent, ' ');
            text += help.substr(0, end);
            help.remove_prefix(std::min(end + 1, help.size()));
            firstLine = false;
        }
        text += '\n';
    }
    return text;
}

} // namespace glyfana
