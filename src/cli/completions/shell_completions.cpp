/*
 * Builds the completion scripts of bash, zsh and fish as strings. Each writer walks the same
 * option table and lets a row's OptionValue decide what is offered for its value, so a new row
 * reaches all three scripts, while a new kind of value needs handling in each writer. Colour names
 * come from the caller and are written into the script; font faces are not, the scripts run the
 * program with --list-fonts while completing. Summaries pass through singleQuoted, but choices and
 * colour names go between single quotes as they are and must hold none.
 */
#include "cli/completions/shell_completions.h"

#include "cli/option_table.h"

#include <initializer_list>
#include <map>
#include <string_view>

namespace glyfana {

namespace {

// Pieces put together; operator+ on a literal trips a false -Wrestrict of GCC 12.
std::string concatenated(std::initializer_list<std::string_view> pieces)
{
    std::string text;
    for (const std::string_view piece : pieces)
        text.append(piece);
    return text;
}

// The shells split the result at blanks again, so a word must not hold one.
std::string joined(const std::vector<std::string> &words)
{
    std::string text;
    for (const std::string &word : words)
        text.append(text.empty() ? "" : " ").append(word);
    return text;
}

// Text for inside single quotes of a shell.
std::string singleQuoted(std::string_view text)
{
    std::string quoted;
    for (const char c : text) {
        // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one is
        // written and the quote is opened again: don't becomes don'\''t.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted;
}

// Every name and alias a word may be completed to, "--list-fonts=windows" among them.
std::vector<std::string> optionWords()
{
    std::vector<std::string> words;
    for (const OptionDeclaration &row : renderOptionTable()) {
        words.emplace_back(row.name);
        if (!row.alias.empty())
            words.emplace_back(row.alias);
        // The choices follow "=" as they stand, so the row is expected to hold a single one; after
        // a blank, a second would become a word without the option's name.
        if (row.value == OptionValue::Attached)
            words.push_back(concatenated({row.name, "=", row.choices}));
    }
    return words;
}

// The names of the options that take a value, grouped by what the value is.
std::map<OptionValue, std::vector<std::string>> namesByValue()
{
    std::map<OptionValue, std::vector<std::string>> names;
    for (const OptionDeclaration &row : renderOptionTable()) {
        // Choice rows are left out because each has its own list of words and so needs a case arm
        // of its own; the other three kinds take no value from a following word.
        if (row.value == OptionValue::None || row.value == OptionValue::Attached ||
            row.value == OptionValue::EndOfOptions || row.value == OptionValue::Choice)
            continue;
        names[row.value].emplace_back(row.name);
    }
    return names;
}

std::string casePattern(const std::vector<std::string> &names)
{
    std::string pattern;
    for (const std::string &name : names)
        pattern.append(pattern.empty() ? "" : "|").append(name);
    return pattern;
}

} // namespace

// The script finds the option the current word belongs to and runs the case arm for it. The arms
// return, so the list of option names at the end is reached only when the word is not the value of
// a listed option.
std::string bashCompletion(const std::vector<std::string> &colourNames)
{
    // With the cursor on "va" in --x=va, the words are --x, "=" and "va": the word before is "=",
    // so the option is taken from two back. With the cursor right after "=", the current word is
    // "=" itself; the option is then already the word before, and only cur has to be emptied.
    std::string text = "# bash completion for glyfana-render, written from its option table\n"
                       "_glyfana_render()\n"
                       "{\n"
                       "    local cur=${COMP_WORDS[COMP_CWORD]} option=${COMP_WORDS[COMP_CWORD-1]}\n"
                       "    # --option=value comes as three words: the option, \"=\" and the value.\n"
                       "    if [[ $cur == = ]]; then\n"
                       "        cur=\n"
                       "    elif [[ $option == = ]] && ((COMP_CWORD > 1)); then\n"
                       "        option=${COMP_WORDS[COMP_CWORD-2]}\n"
                       "    fi\n"
                       "    case $option in\n";
    for (const OptionDeclaration &row : renderOptionTable()) {
        if (row.value == OptionValue::Choice)
            text.append("    ")
                .append(row.name)
                .append(") COMPREPLY=($(compgen -W '")
                .append(row.choices)
                .append("' -- \"$cur\")); return ;;\n");
    }
    const auto names = namesByValue();
    const auto arm = [&](OptionValue value, const std::string &body) {
        // A kind of value that no option takes gets no arm, as an empty pattern would be a syntax
        // error in the script.
        if (const auto found = names.find(value); found != names.end())
            text.append("    ").append(casePattern(found->second)).append(") ").append(body).append(" ;;\n");
    };
    // The filenames option tells bash that the candidates are paths, so that it adds a slash to
    // folders, for instance.
    arm(OptionValue::File, "compopt -o filenames; COMPREPLY=($(compgen -f -- \"$cur\")); return");
    arm(OptionValue::Folder, "compopt -o filenames; COMPREPLY=($(compgen -d -- \"$cur\")); return");
    // Splitting at line ends alone keeps a face name with blanks in one piece, and the last step
    // puts a backslash before each blank, so that the shell reads the completed name as one
    // argument. The program is run as it was typed, with its errors kept off the prompt.
    arm(OptionValue::Face,
        "local IFS=$'\\n'\n"
        "        COMPREPLY=($(compgen -W \"$(\"${COMP_WORDS[0]}\" --list-fonts 2>/dev/null)\" "
        "-- \"$cur\"))\n"
        "        COMPREPLY=(\"${COMPREPLY[@]// /\\\\ }\"); return");
    arm(OptionValue::ColourValue,
        concatenated({"COMPREPLY=($(compgen -W '", joined(colourNames), "' -- \"$cur\")); return"}));
    arm(OptionValue::Canvas, "COMPREPLY=($(compgen -W 'fit fit:8 317x109' -- \"$cur\")); return");
    // Nothing can be offered here, but the arm must still return: otherwise a value beginning with
    // "-" would be completed as an option name.
    arm(OptionValue::Text, "return");
    arm(OptionValue::Number, "return");
    text.append("    esac\n"
                "    if [[ $cur == -* ]]; then\n"
                "        COMPREPLY=($(compgen -W '")
        .append(joined(optionWords()))
        .append("' -- \"$cur\"))\n"
                "        [[ ${COMPREPLY[0]} == *= ]] && compopt -o nospace\n"
                "    fi\n"
                "}\n"
                "complete -F _glyfana_render glyfana-render\n");
    return text;
}

std::string zshCompletion(const std::vector<std::string> &colourNames)
{
    // In the faces helper, the (f) flag splits the output at line ends, so names with blanks stay
    // whole, and compadd does the quoting when it inserts one.
    std::string text = "#compdef glyfana-render\n"
                       "# zsh completion for glyfana-render, written from its option table\n"
                       "\n"
                       "_glyfana_render_faces()\n"
                       "{\n"
                       "    local -a faces\n"
                       "    faces=(${(f)\"$(${words[1]} --list-fonts 2>/dev/null)\"})\n"
                       "    compadd -a faces\n"
                       "}\n"
                       "\n"
                       "_arguments -S \\\n";
    // "--" is left to _arguments, which knows it ends the options.
    for (const OptionDeclaration &row : renderOptionTable()) {
        if (row.value == OptionValue::EndOfOptions)
            continue;
        // The brackets delimit the description in an _arguments spec, so a summary must not hold a
        // closing one; singleQuoted looks after the quotes only.
        const std::string description = concatenated({"[", singleQuoted(row.summary), "]"});
        std::string action;
        switch (row.value) {
        case OptionValue::Text:
            // An action of a single blank tells _arguments that a value is required but that there
            // is nothing to offer for it.
            action = ":text: ";
            break;
        case OptionValue::Number:
            action = ":number: ";
            break;
        case OptionValue::File:
            action = ":file:_files";
            break;
        case OptionValue::Folder:
            action = ":folder:_files -/";
            break;
        case OptionValue::Face:
            action = ":face:_glyfana_render_faces";
            break;
        case OptionValue::ColourValue:
            action = concatenated({":colour:(", joined(colourNames), ")"});
            break;
        case OptionValue::Choice:
            action = concatenated({":value:(", row.choices, ")"});
            break;
        case OptionValue::Canvas:
            // Colons separate the fields of a spec, so the one inside fit:8 is escaped.
            action = ":canvas:(fit fit\\:8 317x109)";
            break;
        case OptionValue::None:
        case OptionValue::Attached:
        case OptionValue::EndOfOptions:
            break;
        }
        // A long option with a value takes it in the next word or after "=".
        const bool equals = !action.empty() && row.name.starts_with("--");
        const std::string spelling = concatenated({row.name, equals ? "=" : ""});
        if (row.value == OptionValue::Attached) {
            // Two specs, since the option may stand alone or carry a value: "=-" in the second
            // says that the value must follow "=" in the same word.
            text.append("    '").append(row.name).append(description).append("' \\\n");
            text.append("    '").append(row.name).append("=-").append(description).append(":which:(");
            text.append(row.choices).append(")' \\\n");
        } else if (!row.alias.empty()) {
            // For a name --x with the alias -x this writes '(--x -x)'{--x,-x}'[...]'. The braces
            // stay outside the quotes so that zsh expands them into one spec per spelling, and the
            // list in parentheses stops both from being offered once either is used.
            text.append("    '(").append(row.name).append(" ").append(row.alias).append(")'{");
            text.append(row.name).append(",").append(row.alias).append("}'").append(description);
            text.append(action).append("' \\\n");
        } else {
            text.append("    '").append(spelling).append(description).append(action).append("' \\\n");
        }
    }
    // Every argument line of _arguments ends in a backslash but the last.
    text.resize(text.size() - 3);
    // The cut took the blank, the backslash and the line end, so the line end has to be put back.
    // With no rows it would shorten the _arguments line itself, which ends in the same three
    // characters.
    text += '\n';
    return text;
}

// The first complete line turns file names off for the whole command, so a row whose value is a
// file has to turn them on again with -F. Each further line declares one option under both its
// spellings.
std::string fishCompletion(const std::vector<std::string> &colourNames)
{
    std::string text = "# fish completion for glyfana-render, written from its option table\n"
                       "complete -c glyfana-render -f\n";
    for (const OptionDeclaration &row : renderOptionTable()) {
        if (row.value == OptionValue::EndOfOptions)
            continue;
        std::string line = "complete -c glyfana-render";
        // fish wants names without their dashes, long ones after -l and short ones after -s; an
        // empty alias adds nothing.
        for (const std::string_view name : {row.name, row.alias}) {
            if (name.starts_with("--"))
                line.append(" -l ").append(name.substr(2));
            else if (!name.empty())
                line.append(" -s ").append(name.substr(1));
        }
        switch (row.value) {
        case OptionValue::Text:
        case OptionValue::Number:
            // -x means that a value is required and that no file names are offered for it.
            line += " -x";
            break;
        case OptionValue::File:
            line += " -r -F";
            break;
        case OptionValue::Folder:
            line += " -x -a '(__fish_complete_directories)'";
            break;
        case OptionValue::Face:
            // The command in parentheses is kept in single quotes, so it runs at each completion
            // and not when the script is loaded. fish takes each line of its output as one
            // candidate, blanks included.
            line += " -x -a '(glyfana-render --list-fonts 2>/dev/null)'";
            break;
        case OptionValue::ColourValue:
            line += concatenated({" -x -a '", joined(colourNames), "'"});
            break;
        case OptionValue::Choice:
            line.append(" -x -a '").append(row.choices).append("'");
            break;
        case OptionValue::Canvas:
            line += " -x -a 'fit fit:8 317x109'";
            break;
        case OptionValue::Attached:
            // Neither -x nor -r is given, because the option is also valid without a value.
            line.append(" -a '").append(row.choices).append("'");
            break;
        case OptionValue::None:
        case OptionValue::EndOfOptions:
            break;
        }
        text.append(line).append(" -d '").append(singleQuoted(row.summary)).append("'\n");
    }
    return text;
}

} // namespace glyfana
