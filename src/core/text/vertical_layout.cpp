#include "core/text/vertical_layout.h"

#include "core/text/face_tables.h"
#include "core/text/glyph_reach.h"
#include "core/text/mbcs.h"
#include "core/text/outline_offsets.h"
#include "core/text/row_glyphs.h"
#include "core/text/synthetic_bold.h"
#include "core/text/vertical_forms.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QList>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace glyfana {

namespace {

// Offsets inside the column are kept to whole 64ths of a pixel, which stay exact when the painter
// is moved by whole pixels, so every stamp of a ring rasterises alike.
qreal toSixtyFourths(qreal value)
{
    return std::round(value * 64.0) / 64.0;
}

// The wide East Asian blocks: characters code page 932 cannot hold (JIS X 0213 kanji, the wave
// dash U+301C, Hangul, emoji) still stand upright, as they would in a Japanese column.
bool isWideEastAsian(char32_t codePoint)
{
    static constexpr std::pair<char32_t, char32_t> kWideRanges[] = {
        {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},
        {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
        {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF01, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1B000, 0x1B2FF},
        {0x1F004, 0x1F004}, {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD},
    };
    return std::any_of(std::begin(kWideRanges), std::end(kWideRanges), [codePoint](const auto &range) {
        return codePoint >= range.first && codePoint <= range.second;
    });
}

bool standsUpright(char32_t codePoint)
{
    return isDoubleByte(codePoint) || isWideEastAsian(codePoint);
}

// A piece of a vertical line: a run of turned characters, shaped as a row, or one character
// standing upright in a one-em cell.
struct LinePiece
{
    QString text;
    bool upright = false;
    // Upright only, laid out when the piece is first drawn: the pen at x 0, the baseline at y 0,
    // in the glyph's own frame, and the glyph's own horizontal advance.
    mutable std::optional<QList<QGlyphRun>> runs;
    mutable qreal advance = 0.0;
};

struct VerticalLine
{
    qreal em = 0.0;
    qreal emBoxCentre = 0.0; // above the baseline, in pixels
    std::vector<LinePiece> pieces;
};

// Lays out an upright piece's character, once.
const QList<QGlyphRun> &uprightRuns(const LinePiece &piece, const QFont &font, const QPaintDevice *device)
{
    if (piece.runs)
        return *piece.runs;
    const QString &cluster = piece.text;
    piece.runs.emplace();
    QTextLayout layout(cluster, font, device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1.0e6);
    layout.endLayout();
    piece.advance = line.horizontalAdvance();
    const QPointF toBaseline(0.0, -line.ascent());
    QList<QGlyphRun> &runs = *piece.runs;
    for (QGlyphRun run : line.glyphRuns()) {
        QList<QPointF> positions = run.positions();
        for (QPointF &position : positions)
            position += toBaseline;
        run.setPositions(positions);
        runs << run;
    }

    const QList<uint> codePoints = cluster.toUcs4();
    if (codePoints.size() == 1 && runs.size() == 1 && runs.first().glyphIndexes().size() == 1) {
        QGlyphRun &run = runs.first();
        const quint32 vertical = verticalFormGlyph(run.rawFont(), codePoints.first());
        if (vertical != 0) {
            run.setGlyphIndexes({vertical});
            piece.advance = run.rawFont().advancesForGlyphIndexes({vertical}).value(0).x();
        }
    }
    return runs;
}

VerticalLine layOutLine(const QFont &font, const QString &text, const QPaintDevice *device)
{
    VerticalLine line;
    const qreal dotsPerInch = device ? device->logicalDpiY() : 96.0;
    line.em = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * dotsPerInch / 72.0;
    line.emBoxCentre = toSixtyFourths(emBoxCentre(QRawFont::fromFont(font)) * line.em);

    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (clusters.toNextBoundary() > 0) {
        const qsizetype end = clusters.position();
        const QString cluster = text.mid(start, end - start);
        const QList<uint> codePoints = cluster.toUcs4();
        if (!codePoints.isEmpty() && standsUpright(codePoints.first()))
            line.pieces.push_back(LinePiece{cluster, true, std::nullopt, 0.0});
        else if (!line.pieces.empty() && !line.pieces.back().upright)
            line.pieces.back().text += cluster;
        else
            line.pieces.push_back(LinePiece{cluster, false, std::nullopt, 0.0});
        start = end;
    }
    return line;
}

// A redraw stamps the same line hundreds of times; laying it out once spares the shaping of its
// upright characters. The glyph runs belong to the font engines of the thread that made them, so
// each thread keeps its own.
std::shared_ptr<const VerticalLine> cachedLine(const QFont &font, const QString &text,
                                               const QPaintDevice *device)
{
    constexpr std::size_t kMaxLines = 16;
    thread_local std::map<QString, std::shared_ptr<const VerticalLine>> lines;
    const QString key = font.key() + QLatin1Char('\n') + QString::number(device ? device->logicalDpiY() : 0) +
                        QLatin1Char('\n') + text;
    const auto found = lines.find(key);
    if (found != lines.end())
        return found->second;
    if (lines.size() >= kMaxLines)
        lines.clear();
    auto line = std::make_shared<const VerticalLine>(layOutLine(font, text, device));
    lines.emplace(key, line);
    return line;
}

// Draws an upright character in its cell, the pen at the cell's start: the em box that the
// turned line gives the cell (ascent to the right of the baseline) holds the character's own em
// box, the glyph centred across on its advance.
void drawUpright(QPainter &painter, const VerticalLine &line, const LinePiece &piece, const QFont &font,
                 qreal pen, bool bold, OutlinesTaken outlines)
{
    const QList<QGlyphRun> &runs = uprightRuns(piece, font, painter.device());
    painter.save();
    painter.translate(pen + toSixtyFourths(line.em / 2.0), -line.emBoxCentre);
    painter.rotate(-90.0);
    painter.translate(toSixtyFourths(-piece.advance / 2.0), line.emBoxCentre);
    if (bold || outlines == OutlinesTaken::Always || drawnAsOutlines(painter.deviceTransform(), line.em))
        clearLeftoverGlyphOffsets(runs);
    drawGlyphRuns(painter, runs, bold, line.em);
    painter.restore();
}

} // namespace

void drawVerticalLine(QPainter &painter, const TextFont &font, const QString &text, OutlinesTaken outlines,
                      TextReach *reach)
{
    if (text.isEmpty())
        return;
    QFont glyphFont = font.font;
    glyphFont.setUnderline(false);
    glyphFont.setStrikeOut(false);
    const std::shared_ptr<const VerticalLine> line = cachedLine(glyphFont, text, painter.device());
    const bool bold = font.font.weight() >= QFont::DemiBold;

    std::vector<std::unique_ptr<RowGlyphs>> turned;
    qreal advance = 0.0;
    for (const LinePiece &piece : line->pieces) {
        if (piece.upright) {
            advance += line->em;
        } else {
            turned.push_back(std::make_unique<RowGlyphs>(painter, font, piece.text, outlines));
            advance += turned.back()->advance();
        }
    }
    const QFontMetricsF metrics(glyphFont, painter.device());
    const QTransform transform = painter.combinedTransform();
    // With a reach, a piece whose band across the line and whose stretch along it, an em wider on
    // every side (two for an upright cell), misses it is left out; a turned piece that leaves it
    // draws only its glyphs that may fall inside.
    const auto missesReach = [&](const LinePiece &piece, qreal pen, qreal along, qreal room) {
        const QRectF box(pen - room, -metrics.ascent() - room, along + 2.0 * room,
                         metrics.ascent() + metrics.descent() + 2.0 * room);
        const QRectF device = transform.mapRect(box);
        if (device.intersects(QRectF(reach->area)))
            return false;
        if (mayHaveInk(piece.text))
            reach->skipped |= device.toAlignedRect();
        return true;
    };
    const qreal start = -advance / 2.0;
    qreal pen = start;
    auto nextTurned = turned.cbegin();
    for (const LinePiece &piece : line->pieces) {
        if (piece.upright) {
            if (!reach || !missesReach(piece, pen, line->em, 2.0 * line->em)) {
                drawUpright(painter, *line, piece, glyphFont, pen, bold, outlines);
                if (reach)
                    ++reach->uprightDrawn;
            }
            pen += line->em;
            continue;
        }
        const RowGlyphs &glyphs = **nextTurned;
        if (!reach || !glyphs.laidOut() ||
            lineWithinReach(*reach, transform, QPointF(pen, 0.0), glyphs.advance(), glyphs.ascent(),
                            line->em))
            glyphs.draw(painter, pen);
        else if (!missesReach(piece, pen, glyphs.advance(), line->em))
            glyphs.drawWithin(painter, pen, *reach);
        pen += glyphs.advance();
        ++nextTurned;
    }
    drawFaceRules(painter, font.font, start, advance);
}

} // namespace glyfana
