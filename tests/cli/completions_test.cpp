/*
 * Checks the shell completion scripts and the help text against renderOptionTable(), so that an
 * option added to the table but forgotten elsewhere fails here. declaredWords() turns the table
 * into the expected set of words. The bash and fish tests run the real shell on the script and
 * compare its offers as sets, while the zsh test searches the script's text and then has zsh parse
 * it. The fish and zsh runs are skipped where the shell is missing; bash is required.
 */
#include "cli/option_table.h"
#include "cli_test_support.h"
#include "support/file_helpers.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStandardPaths>

using namespace glyfana;
using namespace glyfana::testing;

namespace {

QString completionFile(const char *name)
{
    return QStringLiteral(GLYFANA_COMPLETIONS_DIR "/") + QString::fromLatin1(name);
}

// Every spelling a word may be completed to: names, aliases and --list-fonts=windows.
QSet<QString> declaredWords(bool withEndOfOptions)
{
    QSet<QString> words;
    for (const OptionDeclaration &row : renderOptionTable()) {
        // The "--" row is left out on request, for shells whose script does not declare it.
        if (row.value == OptionValue::EndOfOptions && !withEndOfOptions)
            continue;
        const QString name = QString::fromStdString(std::string(row.name));
        words << name;
        if (!row.alias.empty())
            words << QString::fromStdString(std::string(row.alias));
        // An Attached row yields two words, the bare name and name=choices, so its choices text is
        // used whole as a single value.
        if (row.value == OptionValue::Attached)
            words << name + QLatin1Char('=') + QString::fromStdString(std::string(row.choices));
    }
    return words;
}

QSet<QString> linesOf(const QByteArray &output, bool firstColumn = false)
{
    // Sets drop order and repeats. Skipping empty parts matters when nothing is offered: printf
    // then still prints one newline, which must count as no offer.
    QSet<QString> lines;
    for (const QString &line : QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines << (firstColumn ? line.section(QLatin1Char('\t'), 0, 0) : line);
    return lines;
}

// What the bash completion offers for the words of a command line, the last one being completed.
QSet<QString> bashOffers(const QString &words)
{
    // The script's path follows the quoted program and so becomes $0, which is then sourced. The
    // words land inside single quotes, so they may hold double quotes but no single ones. The last
    // word is the one completed: for glyfana-render --size "" COMP_CWORD is 3 - 1 = 2.
    const RunResult run =
        runShell(QStringLiteral("exec bash -c 'source \"$0\"; COMP_WORDS=(") + words +
                     QStringLiteral("); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
                                    "_glyfana_render; printf \"%s\\n\" \"${COMPREPLY[@]}\"' ") +
                     completionFile("glyfana-render"),
                 QStringLiteral("/"));
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    return linesOf(run.standardOutput);
}

TEST(BashCompletion, offersEveryOption)
{
    EXPECT_EQ(bashOffers(QStringLiteral("glyfana-render -")), declaredWords(true));
}

TEST(BashCompletion, offersTheChoicesOfAValue_inBothForms)
{
    for (const OptionDeclaration &row : renderOptionTable()) {
        if (row.value != OptionValue::Choice)
            continue;
        QSet<QString> choices;
        for (const QString &choice : QString::fromStdString(std::string(row.choices)).split(QLatin1Char(' ')))
            choices << choice;
        const QString name = QString::fromStdString(std::string(row.name));
        EXPECT_EQ(bashOffers(QStringLiteral("glyfana-render ") + name + QStringLiteral(" \"\"")), choices)
            << row.name;
        // Bash breaks words at "=", so the attached form reaches the completion function as
        // separate words: name, "=" and the value.
        EXPECT_EQ(bashOffers(QStringLiteral("glyfana-render ") + name + QStringLiteral(" = \"\"")), choices)
            << row.name;
    }
    EXPECT_TRUE(
        bashOffers(QStringLiteral("glyfana-render --color2 dodger")).contains(QStringLiteral("dodgerblue")));
    // No colour starting with "transp" may be offered.
    EXPECT_EQ(bashOffers(QStringLiteral("glyfana-render --color2 transp")), QSet<QString>());
}

TEST(FishCompletion, offersEveryOption)
{
    if (QStandardPaths::findExecutable(QStringLiteral("fish")).isEmpty())
        GTEST_SKIP() << "fish is not installed";
    // Both queries print into one output: the first lists the options, the second adds the
    // attached --list-fonts value. Descriptions after the tab are cut off by linesOf().
    const RunResult run =
        runShell(QStringLiteral("fish --no-config -c 'source \"$argv[1]\"; complete -C \"glyfana-render -\"; "
                                "complete -C \"glyfana-render --list-fonts=\"' ") +
                     completionFile("glyfana-render.fish"),
                 QStringLiteral("/"));
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    QSet<QString> offered = linesOf(run.standardOutput, true);
    offered.remove(QStringLiteral("--list-fonts="));
    // fish itself knows "--" ends the options.
    EXPECT_EQ(offered, declaredWords(false));
}

TEST(ZshCompletion, isValid_andDeclaresEveryOption)
{
    const QByteArray script = readAll(completionFile("_glyfana-render"));
    ASSERT_TRUE(script.startsWith("#compdef glyfana-render\n"));
    for (const QString &word : declaredWords(false)) {
        // Cut at "=", since the script declares an attached option by its name alone.
        const QByteArray name = word.section(QLatin1Char('='), 0, 0).toUtf8();
        bool declared = false;
        // The forms are an option without a value, one with a value, one whose value must be
        // attached, and the first or last spelling in a brace list of aliases.
        for (const QByteArray &argumentForm :
             {"'" + name + "[", "'" + name + "=[", "'" + name + "=-[", "{" + name + ",", "," + name + "}"})
            declared = declared || script.contains(argumentForm);
        EXPECT_TRUE(declared) << word.toStdString();
    }
    // Skipping only here keeps the text check running without zsh. With -n zsh parses the script
    // and executes nothing.
    if (QStandardPaths::findExecutable(QStringLiteral("zsh")).isEmpty())
        GTEST_SKIP() << "zsh is not installed";
    const RunResult run =
        runShell(QStringLiteral("zsh -n ") + completionFile("_glyfana-render"), QStringLiteral("/"));
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
}

TEST(Help, listsEveryDeclaredOption)
{
    // The leading space keeps a name from matching in the middle of a longer word.
    const QString help = QString::fromUtf8(runRenderer({QStringLiteral("--help")}).standardOutput);
    for (const QString &word : declaredWords(true))
        EXPECT_TRUE(help.contains(QStringLiteral(" ") + word.section(QLatin1Char('='), 0, 0)))
            << word.toStdString();
}

} // namespace
