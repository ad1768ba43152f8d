#include "core/text/undrawn_characters.h"

#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>

#include <map>
#include <optional>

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
    const bool variationSelector =
        (codePoint >= 0xFE00 && codePoint <= 0xFE0F) || (codePoint >= 0xE0100 && codePoint <= 0xE01EF);
    return !variationSelector;
}

bool hasColourTables(const QRawFont &face)
{
    for (const char *table : {"CBDT", "sbix", "COLR", "SVG "}) {
        if (!face.fontTable(table).isEmpty())
            return true;
    }
    return false;
}

std::optional<UndrawnReason> whyUndrawn(const QFont &font, char32_t codePoint)
{
    QTextLayout layout(QString::fromUcs4(&codePoint, 1), font);
    layout.beginLayout();
    layout.createLine().setLineWidth(1.0e6);
    layout.endLayout();
    bool outlined = false;
    bool coloured = false;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont face = run.rawFont();
        for (const quint32 glyph : run.glyphIndexes()) {
            if (glyph == 0)
                return UndrawnReason::NoFace;
            if (!face.pathForGlyph(glyph).isEmpty())
                outlined = true;
            else if (hasColourTables(face))
                coloured = true;
        }
    }
    if (!outlined && coloured)
        return UndrawnReason::ColourOnly;
    return std::nullopt;
}

} // namespace

QList<UndrawnCharacter> undrawnCharacters(const QFont &font, const QString &text)
{
    // The answer for a character depends only on the font; a redraw asks again for the same ones.
    thread_local std::map<std::pair<QString, char32_t>, std::optional<UndrawnReason>> answers;
    constexpr std::size_t kMaxAnswers = 4096;
    QList<UndrawnCharacter> undrawn;
    QSet<char32_t> seen;
    const QString key = font.key();
    for (const char32_t codePoint : text.toUcs4()) {
        if (!looked(codePoint) || seen.contains(codePoint))
            continue;
        seen.insert(codePoint);
        auto found = answers.find({key, codePoint});
        if (found == answers.end()) {
            if (answers.size() >= kMaxAnswers)
                answers.clear();
            found = answers.emplace(std::pair(key, codePoint), whyUndrawn(font, codePoint)).first;
        }
        if (found->second)
            undrawn.push_back({codePoint, *found->second});
    }
    return undrawn;
}

QString undrawnCharacterList(const QList<UndrawnCharacter> &characters)
{
    QStringList named;
    for (const UndrawnCharacter &character : characters)
        named << QStringLiteral("U+%1 ")
                         .arg(static_cast<uint>(character.codePoint), 4, 16, QLatin1Char('0'))
                         .toUpper() +
                     QString::fromUcs4(&character.codePoint, 1);
    return named.join(QStringLiteral(", "));
}

} // namespace glyfana
