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
    qreal ascent() const { return ascent_; }
    bool laidOut() const { return layout_ != nullptr; }
    void draw(QPainter &painter, qreal penX) const;
    // Draws only the glyphs whose ink may fall inside the reach, each where the whole piece puts
    // it; the ink box of every other glyph is added to the reach's skipped pixels. For laid-out
    // pieces only.
    void drawWithin(QPainter &painter, qreal penX, TextReach &reach) const;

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
