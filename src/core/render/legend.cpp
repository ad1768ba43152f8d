/*
 * Draws the colour legend: a sample character in the layers of a decoration type at the left, and
 * a strip at the right with a numbered label for each colour slot. legendPicture fills the ground
 * and strip, paints the sample through the same layer and coverage functions as lettering, then
 * prints the numbers and leader lines from a fixed table over it. Lengths are laid out at scale 1
 * and multiplied.
 */
#include "core/render/legend.h"

#include "core/render/effect_painting.h"
#include "core/render/layers.h"
#include "core/render/ring_engine.h"
#include "core/text/make_font.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

#include <array>

namespace glyfana {

namespace {

// The outlines of 1.8, 1.2 and 0.6 times a bordering of 7, each rounded.
constexpr RingWidths kLegendWidths{13, 8, 4};
// Fixes the sample's extrusion: 5 × 20 points × 0.01 is one step, whatever solid the inputs carry.
constexpr int kLegendDepthSolid = 5;
constexpr Colour kWhite = rgbColour(255, 255, 255);

} // namespace

QString legendSample()
{
    return QString::fromUtf16(u"色");
}

FontSpec legendFontSpec()
{
    FontSpec fontSpec;
    fontSpec.FaceName = QString::fromUtf16(u"ＭＳ Ｐゴシック");
    fontSpec.Size = 20.0f;
    fontSpec.Weight = 0;
    fontSpec.Escape = 0.0f;
    fontSpec.Aspect = 100;
    return fontSpec;
}

const std::vector<LegendRow> &legendRows(int type)
{
    // Each row reads slot, text top, line start, line end. The starts are placed by hand on the
    // layer they name; the ends lie at x = 65, five pixels above the text top. A type has one row
    // more than it has layers, for the ground's slot 0. The table is built once and lives as long
    // as the program, so references to its rows stay valid.
    static const std::array<std::vector<LegendRow>, 6> rows{{
        {{0, 10, {55, 5}, {65, 5}},
         {1, 20, {50, 15}, {65, 15}},
         {2, 30, {46, 25}, {65, 25}},
         {3, 40, {44, 35}, {65, 35}},
         {4, 50, {40, 40}, {65, 45}}},
        {{0, 10, {55, 5}, {65, 5}},
         {1, 20, {50, 15}, {65, 15}},
         {2, 30, {45, 25}, {65, 25}},
         {3, 40, {44, 35}, {65, 35}},
         {4, 50, {38, 40}, {65, 45}}},
        {{0, 10, {55, 5}, {65, 5}},
         {1, 25, {45, 20}, {65, 20}},
         {2, 40, {43, 35}, {65, 35}},
         {3, 55, {35, 40}, {65, 50}}},
        {{0, 20, {55, 15}, {65, 15}}, {1, 35, {41, 30}, {65, 30}}, {2, 50, {38, 41}, {65, 45}}},
        {{0, 20, {55, 15}, {65, 15}}, {1, 35, {42, 30}, {65, 30}}, {2, 50, {38, 40}, {65, 45}}},
        {{0, 20, {55, 15}, {65, 15}}, {1, 35, {38, 30}, {65, 30}}},
    }};
    static const std::vector<LegendRow> none;
    if (type < 0 || type >= static_cast<int>(rows.size()))
        return none;
    return rows[static_cast<size_t>(type)];
}

QString slotNumber(int slot)
{
    // The circled digits follow one another in Unicode, so slot 3 gives ④.
    return QChar(static_cast<char16_t>(u'①' + slot));
}

QImage legendPicture(const LegendInputs &inputs, QSize size, RingEngine engine, int scale)
{
    scale = std::max(1, scale);
    // Negative sides become zero, and an image without pixels is null, which is returned before
    // any painter opens on it.
    QImage picture(size.expandedTo(QSize(0, 0)) * scale, QImage::Format_RGB32);
    if (picture.isNull())
        return picture;
    picture.fill(toQColor(inputs.colours[0]));
    {
        // The block ends this painter before the coverage functions below take the picture.
        QPainter strip(&picture);
        strip.fillRect(QRect(kLegendStripLeft * scale, 0, (size.width() - kLegendStripLeft) * scale,
                             size.height() * scale),
                       toQColor(inputs.windowColour));
    }

    FontSpec fontSpec = legendFontSpec();
    // The depth must be found before the font size is scaled on the next line. At scale 2 it is 1
    // × 2 = 2 steps; taken from the enlarged size of 40 it would be 2 × 2 = 4.
    const int depth = extrusionSteps(kLegendDepthSolid, static_cast<double>(fontSpec.Size)) * scale;
    fontSpec.Size *= static_cast<float>(scale);
    LOGFONT logFont;
    float pixelsPerPoint = 0.0f;
    const TextFont font = MakeFont(fontSpec, logFont, pixelsPerPoint);
    // inputs.solid serves only as the shadow's offset, while the extrusion takes depth.
    const std::vector<Layer> layers =
        decorationLayers(inputs.decorationType, scaledRingWidths(kLegendWidths, scale), depth,
                         inputs.solid * scale, kLegendAnchor * scale, inputs.rounded);
    // The other effects keep their defaults, so only gradients reach the sample.
    LetteringEffects gradientsOnly;
    gradientsOnly.gradients = inputs.gradients;
    forEachPaintedCoverage(
        font, legendSample(), layers, inputs.decorationType, inputs.colours, gradientsOnly, picture.size(),
        engine, nullptr, [&](const CoverageRegion &coverage, const CoveragePaint &paint) {
            paintCoverage(picture, coverage, paint, PictureKind::Opaque, LaterCoverages::PaintedOver);
        });
    paintColourGlyphs(picture, font, legendSample(), layers);

    // The numbers are printed as plain screen text, crisp in their colour.
    QFont numberFont = inputs.numberFont;
    numberFont.setStyleStrategy(QFont::NoAntialias);
    if (scale > 1) {
        // Qt gives a pixel size of -1 for a font set in points, so the size is scaled in whichever
        // unit the font uses.
        if (numberFont.pixelSize() > 0)
            numberFont.setPixelSize(numberFont.pixelSize() * scale);
        else
            numberFont.setPointSizeF(numberFont.pointSizeF() * scale);
    }
    QPainter painter(&picture);
    painter.setFont(numberFont);
    // drawText places the baseline, but the rows store the top of the text, so the ascent is
    // added. The metrics are taken for the picture, where the text is drawn.
    const int ascent = QFontMetrics(numberFont, &picture).ascent();
    for (const LegendRow &row : legendRows(inputs.decorationType)) {
        const QColor colour = toQColor(inputs.colours[static_cast<size_t>(row.slot)]);
        if (const auto &gradient = inputs.gradients[static_cast<size_t>(row.slot)]) {
            const QFontMetrics metrics(numberFont, &picture);
            // The gradient spans one text height from the row's top, so each number shows both
            // colours in full.
            QLinearGradient run(0, row.top * scale, 0, row.top * scale + metrics.height() - 1);
            run.setColorAt(0, colour);
            run.setColorAt(1, toQColor(gradient->to));
            painter.setPen(QPen(QBrush(run), 1));
        } else {
            painter.setPen(colour);
        }
        painter.drawText(QPoint(kLegendNumberLeft * scale, row.top * scale + ascent), slotNumber(row.slot));
        // Slot 0's line starts at x = 55, on ground filled with slot 0's own colour, where it
        // would vanish. For the other slots this also replaces a gradient pen with the plain first
        // colour.
        painter.setPen(row.slot == 0 ? toQColor(kWhite) : colour);
        if (scale == 1) {
            painter.drawLine(row.lineFrom, row.lineTo);
            continue;
        }
        // Enlarged, a leader line runs through the middle of the pixels it covers at one, on
        // the same device pixels those cover.
        painter.save();
        // The scale also widens the pen to that many device pixels. The restore keeps scale and
        // antialiasing from the next row's number, whose position is already multiplied.
        painter.scale(scale, scale);
        painter.setRenderHint(QPainter::Antialiasing);
        // At scale 2 a horizontal line at y = 5 runs along 5.5 × 2 = 11 and covers device rows 10
        // and 11.
        const QPointF middle(0.5, 0.5);
        painter.drawLine(QPointF(row.lineFrom) + middle, QPointF(row.lineTo) + middle);
        painter.restore();
    }
    return picture;
}

} // namespace glyfana
