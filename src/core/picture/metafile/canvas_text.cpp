#include "core/picture/metafile/gdi_canvas.h"

#include "core/text/face_names.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace glyfana::metafile {

namespace {

// Glyphs are drawn at most this many pixels high and scaled beyond that.
constexpr int kMaxGlyphPixels = 1024;
// Text without a height gets the usual screen default.
constexpr double kDefaultEmPixels = 16.0;
// What laying out a text and drawing one glyph count against the drawing budget, in pixels
// filled in about the same time.
constexpr double kTextCost = 16384.0;
// Ten characters at 20 pixels per em cost 16384 + 10 * (2048 + 20 * 64) = 49664, besides what
// prepare() counts.
constexpr double kGlyphCost = 2048.0;
constexpr double kGlyphOutlineCost = 64.0; // per pixel of em height
constexpr double kMaxGlyphsPerPictureSide = 8.0;

// The family is in the upper four bits and the pitch bits below are masked off, so 0x22 gives a
// sans serif hint.
QFont::StyleHint styleHintFor(std::uint8_t pitchAndFamily)
{
    switch (pitchAndFamily & 0xF0) {
    case 0x10:
        return QFont::Serif;
    case 0x20:
        return QFont::SansSerif;
    case 0x30:
        return QFont::TypeWriter;
    case 0x40:
        return QFont::Cursive;
    case 0x50:
        return QFont::Decorative;
    default:
        return QFont::AnyStyle;
    }
}

// Em height over cell height (ascent plus descent) of the font's face.
double emPerCell(QFont font)
{
    font.setPixelSize(256);
    const QFontMetricsF metrics(font);
    const double cell = metrics.ascent() + metrics.descent();
    return cell > 0.0 ? 256.0 / cell : 1.0;
}

} // namespace

// The advances of a text drawn with the spacing of the state, in logical units; empty when the
// state adds none. Each space gets its share of the break extra as the line's break count gives it.
QList<double> GdiCanvas::spacedAdvances(const QString &text, const QFontMetricsF &metrics, double unitX) const
{
    const double perCharacter = state_.characterExtra;
    const double perBreak = state_.breakCount > 0 ? state_.breakExtra / state_.breakCount : 0.0;
    if (perCharacter == 0.0 && perBreak == 0.0)
        return {};
    QList<double> advances;
    advances.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        double advance = perCharacter + (text[i] == QLatin1Char(' ') ? perBreak : 0.0);
        // A pair of surrogates has one glyph: its advance goes on its first unit.
        if (!text[i].isLowSurrogate()) {
            const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            advance += metrics.horizontalAdvance(text.mid(i, length)) * unitX;
        } else {
            advance -= perCharacter;
        }
        advances << advance;
    }
    return advances;
}

// Size and width are left to text(), since they depend on the mapping. The family list is read on
// first use and kept, after the substitutions are installed.
QFont GdiCanvas::fontFor(const Font &record)
{
    if (!families_) {
        installFaceSubstitutions();
        families_ = screenFontFamilies();
    }
    QFont font;
    QString face = record.face;
    // A leading @ asks for the vertical variant of a face, and the lookup needs the plain name.
    if (face.startsWith(QLatin1Char('@')))
        face.remove(0, 1);
    if (!face.isEmpty()) {
        const QString listed = resolveFaceName(face, *families_);
        // A face that isn't listed is still passed on by name, so Qt's own matching and the style
        // hint can find a substitute.
        font.setFamilies({listed.isEmpty() ? face : listed});
    }
    font.setStyleHint(styleHintFor(record.pitchAndFamily));
    // A weight of zero means no preference and counts as normal, 400.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(record.weight == 0 ? 400 : record.weight, 1, 1000)));
    font.setItalic(record.italic);
    font.setUnderline(record.underline);
    font.setStrikeOut(record.strikeOut);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void GdiCanvas::text(const TextRequest &request)
{
    if (options_.skipText || request.text.isEmpty())
        return;
    const QTransform transform = logicalToOutput();
    const double determinant = transform.determinant();
    if (!std::isfinite(determinant) || std::abs(determinant) < 1.0e-12)
        return;
    const bool flipped = determinant < 0.0;
    const double scaleY = std::hypot(transform.m21(), transform.m22());

    const Font &record = state_.font;
    QFont font = fontFor(record);
    // A negative height is the em height, a positive one the cell height.
    double em = std::abs(static_cast<double>(record.height));
    if (record.height > 0)
        em *= emPerCell(font);
    else if (record.height == 0)
        em = kDefaultEmPixels / scaleY;
    const double emPixels = em * scaleY;
    if (!std::isfinite(emPixels) || emPixels < 0.5)
        return;
    // Glyphs many times the picture's size show nothing that could be read, and their outlines
    // cost in proportion to their size.
    if (painter_ && emPixels > kMaxGlyphsPerPictureSide * std::max(target_->width(), target_->height()))
        return;
    const int pixelSize = std::clamp(static_cast<int>(std::lround(emPixels)), 1, kMaxGlyphPixels);
    font.setPixelSize(pixelSize);
    const QFontMetricsF metrics(font);
    // Logical units per unit of the glyphs' own coordinates.
    const double unit = em / pixelSize;
    double widthScale = 1.0;
    if (record.width != 0 && metrics.averageCharWidth() > 0.0)
        widthScale = std::clamp(std::abs(record.width) / unit / metrics.averageCharWidth(), 0.05, 20.0);
    const double unitX = unit * widthScale;

    QList<double> advances = request.advances;
    if (advances.isEmpty())
        advances = spacedAdvances(request.text, metrics, unitX);
    QList<QString> pieces;
    QList<double> positions;
    double total = 0.0;
    if (advances.isEmpty()) {
        total = metrics.horizontalAdvance(request.text);
    } else {
        for (qsizetype i = 0; i < request.text.size();) {
            const qsizetype length = request.text[i].isHighSurrogate() && i + 1 < request.text.size() ? 2 : 1;
            const QString piece = request.text.mid(i, length);
            double advance = 0.0;
            for (qsizetype k = i; k < i + length; ++k) {
                advance +=
                    k < advances.size() ? advances[k] / unitX : metrics.horizontalAdvance(piece) / length;
            }
            pieces << piece;
            positions << total;
            total += advance;
            i += length;
        }
    }

    const std::uint32_t align = state_.textAlign;
    double left = 0.0;
    if ((align & TA_CENTER) == TA_CENTER)
        left = -total / 2.0;
    else if (align & TA_RIGHT)
        left = -total;
    double baseline = metrics.ascent();
    if ((align & TA_BASELINE) == TA_BASELINE)
        baseline = 0.0;
    else if (align & TA_BOTTOM)
        baseline = -metrics.descent();

    const QPointF reference = (align & TA_UPDATECP) ? state_.position : request.reference;
    const double angle = std::fmod(record.escapement / 10.0, 360.0);
    const QTransform placement = QTransform::fromScale(unitX, flipped ? -unit : unit) *
                                 QTransform().rotate(flipped ? angle : -angle) *
                                 QTransform::fromTranslate(reference.x(), reference.y());
    if (align & TA_UPDATECP) {
        if ((align & TA_CENTER) != TA_CENTER)
            state_.position = placement.map(QPointF((align & TA_RIGHT) ? left : left + total, 0.0));
    }
    const QTransform local = placement * transform;
    if (!std::isfinite(local.determinant()))
        return;

    if (openPath_) {
        QPainterPath glyphs;
        if (pieces.isEmpty()) {
            glyphs.addText(QPointF(left, baseline), font, request.text);
        } else {
            for (qsizetype i = 0; i < pieces.size(); ++i)
                glyphs.addText(QPointF(left + positions[i], baseline), font, pieces[i]);
        }
        openPath_->addPath(clampedPath(local.map(glyphs)));
        figureOpen_ = false;
        return;
    }

    const QRectF cell(left, baseline - metrics.ascent(), total, metrics.ascent() + metrics.descent());
    QRectF bounds = local.mapRect(cell);
    if (request.rect && (request.options & (ETO_OPAQUE | ETO_CLIPPED)))
        bounds |= transform.mapRect(request.rect->normalized());
    bounds = bounds.intersected(QRectF(-1.0e6, -1.0e6, 2.0e6, 2.0e6));
    budget_ -=
        kTextCost + static_cast<double>(request.text.size()) * (kGlyphCost + emPixels * kGlyphOutlineCost);
    if (!prepare(bounds))
        return;
    if (request.rect && (request.options & ETO_CLIPPED))
        painter_->setClipRegion(outputRegion(*request.rect), Qt::IntersectClip);
    if (request.rect && (request.options & ETO_OPAQUE)) {
        QPainterPath box;
        box.addRect(request.rect->normalized());
        painter_->fillPath(toOutput(box), QColor::fromRgb(state_.backgroundColour));
    }
    painter_->setTransform(local);
    if (state_.backgroundMode == OPAQUE)
        painter_->fillRect(cell, QColor::fromRgb(state_.backgroundColour));
    painter_->setFont(font);
    painter_->setPen(QColor::fromRgb(state_.textColour));
    painter_->setBrush(Qt::NoBrush);
    if (pieces.isEmpty()) {
        painter_->drawText(QPointF(left, baseline), request.text);
    } else {
        for (qsizetype i = 0; i < pieces.size(); ++i)
            painter_->drawText(QPointF(left + positions[i], baseline), pieces[i]);
    }
}

} // namespace glyfana::metafile
