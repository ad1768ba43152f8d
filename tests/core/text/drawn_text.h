#pragma once

#include "core/text/make_font.h"
#include "core/text/text_draw.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

namespace glyfana {

// A text style from the default design's values, changed by the test.
inline TextFont madeFont(const QString &face, float size, const std::function<void(FontSpec &)> &adjust = {})
{
    FontSpec fontSpec;
    fontSpec.FaceName = face;
    fontSpec.Size = size;
    fontSpec.Aspect = 100;
    if (adjust)
        adjust(fontSpec);
    LOGFONT record;
    float pixelsPerPoint = 0.0f;
    return MakeFont(fontSpec, record, pixelsPerPoint);
}

inline QImage drawnText(const TextFont &font, const QString &text, QSize canvas, QPoint reference)
{
    QImage coverage(canvas, QImage::Format_Alpha8);
    coverage.fill(0);
    QPainter painter(&coverage);
    painter.setPen(Qt::black);
    drawAnchoredText(painter, font, text, reference);
    return coverage;
}

// What a window draws in between pictures: small text of the face's font file through Qt's glyph
// cache, at a sub-pixel offset and at a size not drawn before, so that its glyph images are loaded
// anew and leave their offsets behind.
inline void drawSomethingElse(const QString &face, qreal shift)
{
    static float size = 10.0f;
    size += 1.0f;
    const TextFont small = madeFont(face, size);
    QImage coverage(200, 100, QImage::Format_Alpha8);
    coverage.fill(0);
    QPainter painter(&coverage);
    painter.setPen(Qt::black);
    painter.translate(shift, 0.0);
    drawAnchoredText(painter, small, QString::fromUtf16(u"あA"), QPoint(101, 50));
    painter.setFont(small.font);
    painter.drawText(QPointF(7.4, 60.0), QStringLiteral("ABC"));
}

// The coverage of a picture, summed in whole pixels, and where it lies.
struct InkMeasure
{
    double total = 0.0;
    double centreX = 0.0;
    double centreY = 0.0;
    QRect box; // pixels of at least half coverage
};

inline InkMeasure measureInk(const QImage &coverage, QRect area = {})
{
    if (area.isNull())
        area = coverage.rect();
    InkMeasure ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar *row = coverage.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            const double value = row[x] / 255.0;
            ink.total += value;
            ink.centreX += value * (x + 0.5);
            ink.centreY += value * (y + 0.5);
            if (row[x] >= 128)
                ink.box |= QRect(x, y, 1, 1);
        }
    }
    if (ink.total > 0.0) {
        ink.centreX /= ink.total;
        ink.centreY /= ink.total;
    }
    return ink;
}

} // namespace glyfana
