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
