#pragma once

#include "core/text/make_font.h"
#include "core/text/text_draw.h"

#include <QGlyphRun>
#include <QList>
#include <QString>

#include <memory>

class QPainter;
class QTextLayout;

namespace glyfana {

// A piece of a line shaped as a row, measured once and drawn with its pen anywhere on the
// baseline: a whole row, or a run of turned characters in a vertical line, so that both draw
// alike. The painter's font becomes the style without its underline and strike-out.
class RowGlyphs
{
public:
    RowGlyphs(QPainter &painter, const TextFont &font, const QString &piece, OutlinesTaken outlines);
    ~RowGlyphs();
    RowGlyphs(const RowGlyphs &) = delete;
    RowGlyphs &operator=(const RowGlyphs &) = delete;

    qreal advance() const { return advance_; }
    void draw(QPainter &painter, qreal penX) const;

private:
    const TextFont &font_;
    QString piece_;
    bool bold_ = false;
    std::unique_ptr<QTextLayout> layout_; // set where the glyph runs are laid out
    QList<QGlyphRun> runs_;               // the pen at x 0, the line's top at y 0
    qreal ascent_ = 0.0;
    qreal advance_ = 0.0;
};

// The face's underline and strike-out, as the style asks, along the baseline from the pen.
void drawFaceRules(QPainter &painter, const QFont &styled, qreal penX, qreal advance);

} // namespace glyfana
