/*
 * Finds the characters a font cannot draw by laying each one out alone and looking for glyph 0,
 * then names them for a message. undrawnCharacters walks the text by code point, passes over
 * blanks, invisible characters and repeats, and runs a layout only when the thread's cache has no
 * answer yet.
 */
#include "core/text/undrawn_characters.h"

#include <QGlyphRun>
#include <QSet>
#include <QTextLayout>

#include <algorithm>
#include <map>

namespace glyfana {

namespace {

bool looked(char32_t codePoint)
{
    switch (QChar::category(codePoint)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_NotAssigned:
        return false;
    default:
        break;
    }
    // Variation selectors are nonspacing marks by category, so the switch above lets them through.
    const bool variationSelector =
        (codePoint >= 0xFE00 && codePoint <= 0xFE0F) || (codePoint >= 0xE0100 && codePoint <= 0xE01EF);
    return !variationSelector;
}

bool missing(const QFont &font, char32_t codePoint)
{
    QTextLayout layout(QString::fromUcs4(&codePoint, 1), font);
    layout.beginLayout();
    layout.createLine().setLineWidth(1.0e6);
    layout.endLayout();
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        if (std::find(glyphs.cbegin(), glyphs.cend(), 0u) != glyphs.cend())
            return true;
    }
    return false;
}

} // namespace

QList<char32_t> undrawnCharacters(const QFont &font, const QString &text)
{
    // The answer for a character depends only on the font; a redraw asks again for the same ones.
    thread_local std::map<std::pair<QString, char32_t>, bool> answers;
    constexpr std::size_t kMaxAnswers = 4096;
    QList<char32_t> undrawn;
    QSet<char32_t> seen;
    // The key describes the font's attributes, so another size or style gets its own answers.
    const QString key = font.key();
    for (const char32_t codePoint : text.toUcs4()) {
        if (!looked(codePoint) || seen.contains(codePoint))
            continue;
        seen.insert(codePoint);
        auto found = answers.find({key, codePoint});
        if (found == answers.end()) {
            // A full cache is emptied whole; the iterator this invalidates is replaced by emplace
            // below.
            if (answers.size() >= kMaxAnswers)
                answers.clear();
            found = answers.emplace(std::pair(key, codePoint), missing(font, codePoint)).first;
        }
        if (found->second)
            undrawn.push_back(codePoint);
    }
    return undrawn;
}

QString undrawnCharacterList(const QList<char32_t> &characters)
{
    QStringList named;
    // Pads to at least four hex digits: 0xE9 gives "U+00E9", 0x13000 gives "U+13000". Upper-casing
    // comes before the character is appended, so "a" stays "a".
    for (const char32_t character : characters)
        named
            << QStringLiteral("U+%1 ").arg(static_cast<uint>(character), 4, 16, QLatin1Char('0')).toUpper() +
                   QString::fromUcs4(&character, 1);
    return named.join(QStringLiteral(", "));
}

} // namespace glyfana
