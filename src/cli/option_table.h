#pragma once

#include "core/design/design_fields.h"

#include <span>
#include <string>
#include <string_view>

namespace glyfana {

// What follows an option on the command line; it also tells the shell completions what to offer.
enum class OptionValue
{
    None,         // a switch
    Text,         // any text
    Number,       // a whole number
    File,         // a file name
    Folder,       // a folder name
    Face,         // a face name from --list-fonts
    ColourValue,  // a colour
    Choice,       // one of the row's choices
    Canvas,       // WxH, fit or fit:MARGIN
    Attached,     // nothing, or one of the row's choices after "=" only
    EndOfOptions, // "--": what follows is no option
};

// Pictures of a batch drawn at once, at most.
constexpr int kMaxJobs = 64;

// One option of glyfana-render: the parser, --help and the shell completions all read this table.
// The options that set the design are made from the design's field table; the rest, which say
// what to draw and where to write it, are declared here.
struct OptionDeclaration
{
    std::string_view name;  // "--text", "-o"
    std::string_view alias; // another spelling ("-V" for --version), or empty
    OptionValue value;
    std::string_view valueName; // "TEXT"; empty for a switch
    std::string_view choices;   // blank-separated words for Choice and Attached
    std::string_view summary;   // a few words, for the shell completions
    // Lines of the --help text (without their indent), %1 and %2 standing for the range; empty:
    // the row shares the next row's text and is listed beside it (--bold --italic ...).
    std::string_view help;
    // The whole numbers a Number or Choice option takes.
    ControlRange range{};
    // The design's field the option sets, or nullptr for the output options.
    const DesignField *field = nullptr;
};

std::span<const OptionDeclaration> renderOptionTable();

// The row a name or alias denotes, or nullptr.
const OptionDeclaration *findRenderOption(std::string_view name);

// The declared name nearest to an unknown one (edit distance at most 2, a swap of two neighbouring
// letters counting one), or empty when none is near enough to be meant.
std::string nearestRenderOption(std::string_view unknown);

// The option part of --help: every row with its text, in table order.
std::string renderOptionHelp();

} // namespace glyfana
