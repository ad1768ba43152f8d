/*
 * Builds the list of command-line options on first use and answers lookups, spelling suggestions
 * and the help listing from it. Hand-written input rows come first, then a row for each design
 * field that names an option, then the output rows, and --help keeps that order. The rows hold
 * views, not strings, so texts made during the build are parked in a container that lives as long
 * as the list. Nothing changes the list afterwards, which lets callers keep pointers to its rows.
 */
#include "cli/option_table.h"

#include "core/design/design_fields.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <deque>
#include <iterator>
#include <vector>

namespace glyfana {

namespace {

using enum OptionValue;

// The options before the design's.
constexpr std::array kInputRows{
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
                      "bmp, png, jpg, webp, tiff, svg or pdf, where no extension says it:\n"
                      "for -o - (default png) and for the --batch pictures"},
    OptionDeclaration{"--quality",
                      "",
                      Number,
                      "Q",
                      "",
                      "JPEG and WebP quality",
                      "JPEG and WebP quality, %1-%2 (default 90)",
                      {1, 100}},
};

// The design's options stand between the two groups, in the order of the design's fields.
constexpr std::array kOutputRows{
    OptionDeclaration{"--canvas", "", Canvas, "WxH|fit[:MARGIN]", "", "inner picture size",
                      "inner picture size in pixels (default 317x109); lettering cut by it\n"
                      "is written with a warning on stderr. fit: the picture is the\n"
                      "lettering's bounds plus MARGIN pixels, 0-1000 (default 8), on every\n"
                      "side; at most 16384 pixels a side"},
    OptionDeclaration{"--dpi",
                      "",
                      Number,
                      "N",
                      "",
                      "logical dots per inch",
                      "logical dots per inch (default 96)",
                      {24, 960}},
    OptionDeclaration{"--reference", "", None, "", "", "draw every stamp literally",
                      "draw every stamp literally (slow; for verification)"},
    OptionDeclaration{"--settings", "", File, "FILE", "", "take the design from a settings file",
                      "take the design from a settings file (.ini); options after it\n"
                      "change single values, options before it are overridden by it"},
    OptionDeclaration{"--transparent", "", None, "", "", "a transparent ground",
                      "a transparent ground instead of colour ①, the edges of the\n"
                      "lettering partly transparent (needs png, webp, tiff, svg or pdf, e.g.\n"
                      "-o FILE.png); with --picture, the picture's own transparent parts stay"},
    OptionDeclaration{"--crop",
                      "",
                      Number,
                      "MARGIN",
                      "",
                      "keep the lettering plus a margin",
                      "keep only the lettering's bounds plus MARGIN pixels, %1-%2, within\n"
                      "the canvas; refused when the text draws nothing or with --canvas fit",
                      {0, 1000}},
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
    OptionDeclaration{"--jobs",
                      "",
                      Number,
                      "N",
                      "",
                      "pictures of a batch drawn at once",
                      "pictures of a batch drawn at once, %1-%2 (default: one per\n"
                      "processor, fewer where memory is short); the same files either way",
                      {1, kMaxJobs}},
    OptionDeclaration{"--quiet", "", None, "", "", "no warnings and no progress",
                      "no warnings and no progress on stderr (errors are still told)"},
    OptionDeclaration{"--list-fonts", "", Attached, "", "windows", "list the faces",
                      "the faces --font takes, one a line, sorted; =windows: the usual\n"
                      "Windows names and the installed face each resolves to"},
    OptionDeclaration{"--version", "-V", None, "", "", "print the version", "the program's version"},
    OptionDeclaration{"--help", "-h", None, "", "", "print the usage", "this text"},
    OptionDeclaration{"--", "", EndOfOptions, "", "", "end the options", "ends the options"},
};

// Column where help texts begin. A heading of up to 19 characters keeps its first help line beside
// it, with at least two blanks between; a longer one sends the text to the next line.
constexpr std::size_t kHelpIndent = 21;

// Tells how a design field's value is given on the command line. This steers the parser too: a
// Check becomes None and so takes no argument.
OptionValue optionValueOf(FieldValue value)
{
    switch (value) {
    case FieldValue::Face:
        return Face;
    case FieldValue::WholeNumber:
    case FieldValue::Radius:
        return Number;
    case FieldValue::Check:
        return None;
    case FieldValue::Type:
        return Choice;
    case FieldValue::ColourNumber:
        return ColourValue;
    case FieldValue::ColourAngle:
    case FieldValue::RadiusColour:
        return Text;
    case FieldValue::GroundPath:
    case FieldValue::GroundFitName:
        break;
    }
    return File;
}

void replaceAll(std::string &text, std::string_view marker, const std::string &value)
{
    // The search resumes behind the inserted value, so a value that itself contains the marker is
    // not replaced again and the loop ends. The marker must not be empty, since an empty one is
    // found at every position.
    for (std::size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker, at + value.size()))
        text.replace(at, marker.size(), value);
}

// A help text with the range put in, and for a design field its default.
std::string helpOf(std::string_view text, ControlRange range, const DesignField *field = nullptr)
{
    std::string help(text);
    // With the range {1, 100}, "%1-%2 (default 90)" becomes "1-100 (default 90)".
    replaceAll(help, "%1", std::to_string(range.low));
    replaceAll(help, "%2", std::to_string(range.high));
    // Done last, so a face name holding "%1" or "%2" stays as it is. Rows without a field have no
    // default to look up, so they spell theirs out instead of writing "%3".
    if (field)
        replaceAll(help, "%3",
                   field->value == FieldValue::Face ? defaultFaceName().toStdString()
                                                    : std::to_string(defaultValue(*field)));
    return help;
}

// The choices of a Choice field: every whole number of its range.
std::string choicesOf(const DesignField &field)
{
    std::string choices;
    for (int choice = field.range.low; choice <= field.range.high; ++choice)
        choices.append(choices.empty() ? "" : " ").append(std::to_string(choice));
    return choices;
}

const std::vector<OptionDeclaration> &table()
{
    // The texts made for the rows live as long as the table that views them.
    static std::deque<std::string> texts;
    // A deque keeps its elements in place when more are appended, so views of earlier texts stay
    // valid while the rows are being built. In a vector, growth would move the strings and leave
    // views of short ones dangling.
    static const std::vector<OptionDeclaration> rows = [] {
        const auto withRange = [](OptionDeclaration row) {
            // The row is a copy, so its help can be pointed to the filled-in text. An empty help
            // stays empty and keeps its meaning for renderOptionHelp().
            row.help = texts.emplace_back(helpOf(row.help, row.range));
            return row;
        };
        std::vector<OptionDeclaration> all;
        std::transform(kInputRows.begin(), kInputRows.end(), std::back_inserter(all), withRange);
        for (const DesignField &field : designFields()) {
            if (field.option.empty())
                continue;
            const OptionValue value = optionValueOf(field.value);
            std::string_view choices;
            if (value == Choice)
                choices = texts.emplace_back(choicesOf(field));
            const std::string_view help = texts.emplace_back(helpOf(field.help, field.range, &field));
            // The row keeps the field's address and views of its texts, so designFields() must
            // return fields that stay in place for the whole run. The non-null pointer is also
            // what makes parseRenderOptions() hand the value to the design rather than to the
            // output options.
            all.push_back({field.option, "", value, field.valueName, choices, field.summary, help,
                           field.range, &field});
        }
        std::transform(kOutputRows.begin(), kOutputRows.end(), std::back_inserter(all), withRange);
        return all;
    }();
    return rows;
}

std::string folded(std::string_view text)
{
    std::string result(text);
    // tolower is undefined for most negative values, which a plain char can hold for bytes above
    // 127, hence the unsigned char.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// Edits that turn one text into the other: insertions, deletions, replacements, and swaps of two
// neighbouring characters, the commonest slip in typing.
std::size_t editDistance(std::string_view from, std::string_view to)
{
    // One row per prefix of from and one column per prefix of to, both counting the empty prefix:
    // at(i, j) is the cost of turning the first i characters into the first j. Characters are
    // bytes here, so a letter of two UTF-8 bytes counts twice.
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
            // The cell above plus one is a deletion, the cell to the left plus one an insertion.
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, replaced});
            // "--txet" against "--text" costs 1 here instead of two replacements. The bounds keep
            // i - 2 and j - 2 from wrapping below zero. A swapped pair is not edited further: "ca"
            // to "abc" costs 3, not 2.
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
    // rows must not be empty. The value part comes from the last row alone, so rows listed
    // together show one value name for all of them.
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
    return table();
}

const OptionDeclaration *findRenderOption(std::string_view name)
{
    for (const OptionDeclaration &row : table()) {
        // Matching is exact and case-sensitive. Without the test for an empty alias, an empty name
        // would match the first row that has none.
        if (row.name == name || (!row.alias.empty() && row.alias == name))
            return &row;
    }
    return nullptr;
}

std::string nearestRenderOption(std::string_view unknown)
{
    const std::string typed = folded(unknown);
    std::string nearest;
    // One above the largest distance accepted. Because a later name must be strictly nearer, a tie
    // stays with the name that stands first in the table.
    std::size_t best = 3;
    for (const OptionDeclaration &row : table()) {
        for (const std::string_view name : {row.name, row.alias}) {
            // Length without the leading dashes. For "--" and for an empty alias the search finds
            // nothing, the minimum turns that into the full size, and the result 0 skips the name.
            const std::size_t letters = name.size() - std::min(name.find_first_not_of('-'), name.size());
            if (letters == 0)
                continue;
            // "-x" is one change from "-o", but 1 is not below that name's single letter, so "-o"
            // is not offered; "-v" reaches "-V" at distance 0, and that is.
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
    const std::vector<OptionDeclaration> &rows = table();
    std::string text;
    // Start of the group waiting for a text. Rows with an empty help leave it alone: if rows 7 and
    // 8 share the text of row 8, the heading gets subspan(7, 2). The table has to end with a row
    // that has a text, as "--" does, or the rows after the last text would go unlisted.
    std::size_t first = 0;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        if (rows[index].help.empty())
            continue;
        std::string head(2, ' ');
        head.append(heading(std::span(rows).subspan(first, index - first + 1)));
        first = index + 1;
        text += head;
        std::string_view help = rows[index].help;
        bool firstLine = true;
        while (!help.empty()) {
            const std::size_t end = std::min(help.find('\n'), help.size());
            // "  --text TEXT" has 13 characters and gets 8 blanks up to column 21. "
            // --list-fonts[=windows]" has 24, so its text starts on the line below.
            if (firstLine && head.size() < kHelpIndent - 1)
                text.append(kHelpIndent - head.size(), ' ');
            else
                text.append("\n").append(kHelpIndent, ' ');
            text += help.substr(0, end);
            // Drops the line and its break. The last line has no break, and end + 1 would then go
            // past the end, which remove_prefix does not allow.
            help.remove_prefix(std::min(end + 1, help.size()));
            firstLine = false;
        }
        text += '\n';
    }
    return text;
}

} // namespace glyfana
