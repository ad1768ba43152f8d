#include "core/text/vertical_layout.h"

#include "core/text/face_tables.h"
#include "core/text/mbcs.h"
#include "core/text/outline_offsets.h"
#include "core/text/synthetic_bold.h"
#include "core/text/vertical_forms.h"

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

struct ColumnCell
{
    QList<QGlyphRun> runs; // pen at x 0, baseline at y 0, in the glyphs' own frame
    qreal advance = 0.0;   // the glyphs' own horizontal advance, before the width scale
    bool upright = true;
};

struct ColumnLayout
{
    qreal em = 0.0;
    qreal emBoxCentre = 0.0; // above the baseline, in pixels
    FaceLines lines;
    std::vector<ColumnCell> cells;
};

ColumnCell layOutCell(const QString &cluster, const QFont &font, const QPaintDevice *device)
{
    ColumnCell cell;
    const QList<uint> codePoints = cluster.toUcs4();
    cell.upright = !codePoints.isEmpty() && standsUpright(codePoints.first());

    QTextLayout layout(cluster, font, device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1.0e6);
    layout.endLayout();
    cell.advance = line.horizontalAdvance();
    const QPointF toBaseline(0.0, -line.ascent());
    for (QGlyphRun run : line.glyphRuns()) {
        QList<QPointF> positions = run.positions();
        for (QPointF &position : positions)
            position += toBaseline;
        run.setPositions(positions);
        cell.runs << run;
    }

    if (cell.upright && codePoints.size() == 1 && cell.runs.size() == 1 &&
        cell.runs.first().glyphIndexes().size() == 1) {
        QGlyphRun &run = cell.runs.first();
        const quint32 vertical = verticalFormGlyph(run.rawFont(), codePoints.first());
        if (vertical != 0) {
            run.setGlyphIndexes({vertical});
            cell.advance = run.rawFont().advancesForGlyphIndexes({vertical}).value(0).x();
        }
    }
    return cell;
}

ColumnLayout layOutColumn(const QFont &font, const QString &text, const QPaintDevice *device)
{
    ColumnLayout column;
    const qreal dotsPerInch = device ? device->logicalDpiY() : 96.0;
    column.em = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * dotsPerInch / 72.0;
    const QRawFont face = QRawFont::fromFont(font);
    column.emBoxCentre = toSixtyFourths(emBoxCentre(face) * column.em);
    column.lines = faceLines(face);

    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (clusters.toNextBoundary() > 0) {
        const qsizetype end = clusters.position();
        column.cells.push_back(layOutCell(text.mid(start, end - start), font, device));
        start = end;
    }
    return column;
}

// A redraw stamps the same column hundreds of times; laying it out once spares the shaping. The
// glyph runs belong to the font engines of the thread that made them, so each thread keeps its own.
std::shared_ptr<const ColumnLayout> cachedColumn(const QFont &font, const QString &text,
                                                 const QPaintDevice *device)
{
    constexpr std::size_t kMaxColumns = 16;
    thread_local std::map<QString, std::shared_ptr<const ColumnLayout>> columns;
    const QString key = font.key() + QLatin1Char('\n') + QString::number(device ? device->logicalDpiY() : 0) +
                        QLatin1Char('\n') + text;
    const auto found = columns.find(key);
    if (found != columns.end())
        return found->second;
    if (columns.size() >= kMaxColumns)
        columns.clear();
    auto column = std::make_shared<const ColumnLayout>(layOutColumn(font, text, device));
    columns.emplace(key, column);
    return column;
}

} // namespace

void drawVerticalColumn(QPainter &painter, const TextFont &font, const QString &text, OutlinesTaken outlines)
{
    QFont glyphFont = font.font;
    // Lines run along the column, not under each character.
    glyphFont.setUnderline(false);
    glyphFont.setStrikeOut(false);
    const std::shared_ptr<const ColumnLayout> column = cachedColumn(glyphFont, text, painter.device());
    const qreal scale = font.widthScale;
    const bool bold = font.font.weight() >= QFont::DemiBold;

    std::vector<qreal> advances;
    qreal length = 0.0;
    qreal halfAcross = 0.0;
    QList<QGlyphRun> allRuns;
    for (const ColumnCell &cell : column->cells) {
        advances.push_back(cell.upright ? toSixtyFourths(column->em) : toSixtyFourths(cell.advance * scale));
        length += advances.back();
        halfAcross = std::max(halfAcross, column->em * (cell.upright ? scale : 1.0) / 2.0);
        allRuns << cell.runs;
    }
    if (bold || outlines == OutlinesTaken::Always ||
        drawnAsOutlines(painter.deviceTransform() * QTransform::fromScale(scale, 1.0), column->em))
        clearLeftoverGlyphOffsets(allRuns);

    const qreal columnTop = toSixtyFourths(-length / 2.0);
    qreal top = columnTop;
    for (std::size_t index = 0; index < column->cells.size(); ++index) {
        const ColumnCell &cell = column->cells[index];
        painter.save();
        if (cell.upright) {
            // The em box is centred on the column; the glyph on its advance.
            painter.translate(toSixtyFourths(-cell.advance * scale / 2.0),
                              top + toSixtyFourths(column->em / 2.0) + column->emBoxCentre);
        } else {
            // Turned a quarter turn clockwise, the top of the letters facing right.
            painter.translate(-column->emBoxCentre, top);
            painter.rotate(90.0);
        }
        painter.scale(scale, 1.0);
        drawGlyphRuns(painter, cell.runs, bold, column->em);
        painter.restore();
        top += advances[index];
    }

    const QBrush ink = painter.pen().brush();
    const FaceLines &lines = column->lines;
    // The strike-out lies where the face puts it for the turned characters, whose baseline runs
    // down the column left of its centre and whose tops face right.
    if (font.font.strikeOut()) {
        const qreal left = std::round(-column->emBoxCentre + lines.strikeOutTop - lines.strikeOutThickness);
        const qreal width = std::max<qreal>(1.0, std::round(lines.strikeOutThickness));
        painter.fillRect(QRectF(left, columnTop, width, length), ink);
    }
    // Vertical Japanese sets the underline beside the column, on the right, as far out from the em
    // box as the face sets it below the em box in a row.
    if (font.font.underline()) {
        const qreal belowBox = -lines.underlineTop - (column->em / 2.0 - column->emBoxCentre);
        const qreal left = std::round(halfAcross + belowBox);
        const qreal width = std::max<qreal>(1.0, std::round(lines.underlineThickness));
        painter.fillRect(QRectF(left, columnTop, width, length), ink);
    }
}

} // namespace glyfana
