#include "core/text/undrawn_characters.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>

#include <algorithm>
#include <initializer_list>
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

bool hasAnyTable(const QRawFont &face, std::initializer_list<const char *> tables)
{
    return std::any_of(tables.begin(), tables.end(),
                       [&face](const char *table) { return !face.fontTable(table).isEmpty(); });
}

// A face of colour pictures only: its glyphs have no outlines to fill. Told by its tables, since
// loading a glyph would change the size its shared face is set to under the drawing's feet.
bool picturesOnly(const QRawFont &face)
{
    return hasAnyTable(face, {"CBDT", "sbix", "COLR", "SVG "}) &&
           !hasAnyTable(face, {"glyf", "CFF ", "CFF2"});
}

std::optional<UndrawnReason> whyUndrawn(const QFont &font, char32_t codePoint)
{
    QTextLayout layout(QString::fromUcs4(&codePoint, 1), font);
    layout.beginLayout();
    layout.createLine().setLineWidth(1.0e6);
    layout.endLayout();
    bool pictures = false;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        if (std::find(glyphs.cbegin(), glyphs.cend(), 0u) != glyphs.cend())
            return UndrawnReason::NoFace;
        if (!glyphs.isEmpty() && !picturesOnly(run.rawFont()))
            return std::nullopt;
        pictures = pictures || !glyphs.isEmpty();
    }
    if (pictures)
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
