/*
 * Holds the manual page against the program's own tables. The page's roff source is read into a
 * map from option to descriptive text, which both tests build afresh. One test compares the option
 * names in both directions; the other looks in the text for the range and default of each design
 * field. The text is kept as raw roff, so the expected strings are written with roff escapes too.
 */
#include "cli/option_table.h"
#include "core/design/design_fields.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

using namespace glyfana;

namespace {

// A view need not end in a null character, so its length is passed along.
QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The OPTIONS section of the manual page: each option its heading names (after .TP), with the
// paragraph that describes it.
QMap<QString, QString> documentedOptions()
{
    QFile page(QStringLiteral(GLYFANA_MANUAL_PAGE));
    EXPECT_TRUE(page.open(QIODevice::ReadOnly)) << GLYFANA_MANUAL_PAGE;
    const QStringList lines = QString::fromUtf8(page.readAll()).split(QLatin1Char('\n'));
    // The lookbehind keeps a hyphen inside a word from starting an option, so "--soft-shadow" is
    // taken once and whole. The second branch accepts a bare "--".
    static const QRegularExpression name(QStringLiteral("(?<![\\w-])(--?[A-Za-z][A-Za-z0-9-]*|--(?=\\s|$))"));
    static const QRegularExpression numbered(QStringLiteral("--color(\\d)\\W+\\.\\.\\.\\W+--color(\\d)"));
    QMap<QString, QString> options;
    // The options of the latest heading; they stay in force from line to line until another
    // heading or a break replaces them.
    QStringList named;
    bool inOptions = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.startsWith(QStringLiteral(".SH "))) {
            inOptions = line == QStringLiteral(".SH OPTIONS");
            continue;
        }
        if (!inOptions)
            continue;
        if (line == QStringLiteral(".TP") && i + 1 < lines.size()) {
            // The heading is the line after .TP, and ++i consumes it so that it is not added to a
            // paragraph as well. Roff writes the hyphen as "\-", which the pattern for names would
            // not match.
            const QString heading = QString(lines[++i]).replace(QStringLiteral("\\-"), QStringLiteral("-"));
            named.clear();
            for (const QRegularExpressionMatch &match : name.globalMatch(heading))
                named << match.captured(1);
            if (const QRegularExpressionMatch range = numbered.match(heading); range.hasMatch()) {
                // Both ends were already found by name, so only the gap is filled: a range from 2
                // to 5 adds 3 and 4.
                for (int n = range.captured(1).toInt() + 1; n < range.captured(2).toInt(); ++n)
                    named << QStringLiteral("--color%1").arg(n);
            }
            // Indexing creates an empty entry, so an option with no text below it still counts as
            // documented.
            for (const QString &option : named)
                options[option];
        } else if (line.startsWith(QStringLiteral(".SS")) || line.startsWith(QStringLiteral(".PP"))) {
            // Text after a subsection or a new paragraph belongs to no option until the next .TP.
            named.clear();
        } else {
            // Options that share a heading each receive the full paragraph.
            for (const QString &option : named)
                options[option] += line + QLatin1Char('\n');
        }
    }
    return options;
}

TEST(ManualPage, documentsEveryOptionOfTheTableAndNoOther)
{
    const QMap<QString, QString> documented = documentedOptions();
    QSet<QString> declared;
    for (const OptionDeclaration &row : renderOptionTable()) {
        declared << fromView(row.name);
        // An alias needs its own mention in a heading, just like the main name.
        if (!row.alias.empty())
            declared << fromView(row.alias);
    }
    for (const QString &option : declared)
        EXPECT_TRUE(documented.contains(option)) << "not in the manual page: " << option.toStdString();
    for (auto entry = documented.begin(); entry != documented.end(); ++entry)
        EXPECT_TRUE(declared.contains(entry.key())) << "not an option: " << entry.key().toStdString();
}

// What --help says of a design option's range and default, the manual page says too.
TEST(ManualPage, givesEachDesignOptionTheRangeAndDefaultOfItsField)
{
    const QMap<QString, QString> documented = documentedOptions();
    int checked = 0;
    for (const DesignField &field : designFields()) {
        if (field.option.empty())
            continue;
        const QString option = fromView(field.option);
        SCOPED_TRACE(option.toStdString());
        ASSERT_TRUE(documented.contains(option));
        const QString paragraph = documented[option];
        // A "%1" in the help text marks a field that states its range; the page must then give low
        // and high joined by roff's en dash, as in 0\(en50 for a range of 0 to 50.
        if (field.help.find("%1") != std::string_view::npos) {
            EXPECT_TRUE(
                paragraph.contains(QStringLiteral("%1\\(en%2").arg(field.range.low).arg(field.range.high)))
                << paragraph.toStdString();
            ++checked;
        }
        if (field.help.find("%3") != std::string_view::npos) {
            // A face name stands between roff's curly quotes, other defaults stand bare. The
            // bracket is left open so that the page may add words after the value.
            const QString stated = field.value == FieldValue::Face
                                       ? QStringLiteral("(default \\(lq%1\\(rq").arg(defaultFaceName())
                                       : QStringLiteral("(default %1").arg(defaultValue(field));
            EXPECT_TRUE(paragraph.contains(stated))
                << stated.toStdString() << " in " << paragraph.toStdString();
        }
    }
    // A fixed count keeps the test from passing when no ranges were compared; it has to change
    // when an option with a stated range is added or removed.
    EXPECT_EQ(checked, 9);
}

} // namespace
