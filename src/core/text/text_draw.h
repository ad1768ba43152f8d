#pragma once

#include "core/text/make_font.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

class QPainter;

namespace glyfana {

// Draws the text's glyphs in the painter's pen colour, antialiased, on a transparent background,
// anchored by the centre of its baseline at the reference point (vertical writing: the same
// line at 270 degrees, its baseline running down through the point). The painter's state is left
// as it was.
//
// A text with line breaks (LF or CRLF) draws one line per part, each centred along its own
// direction, one line spacing of the face apart, the block turned as a whole by the angle. The
// reference point is the middle of the block: halfway between the first and last baselines
// (whole pixels, the odd pixel going down), so one line draws as it always has. In vertical
// writing the lines become columns from right to left, as lines at 270 degrees do.
//
// Outlines are loaded through the FreeType face that every size of a font file shares and take
// the sub-pixel offset of the last glyph image loaded from it, so every face is cleared of it
// before its outlines are taken: where Qt takes them (large or turned glyphs, and bold ones drawn
// with our stroke), or at every size for a painter that records outlines.
enum class OutlinesTaken
{
    WhereQtTakesThem,
    Always
};

// Drawing limited to the glyphs whose ink may fall inside area (device pixels): a line that
// leaves it draws only those glyphs, and every glyph left out adds its ink box, by the face's
// own glyph measures, to skipped. The cost of a long text is then its layout, not its outlines.
struct TextReach
{
    QRect area;
    QRect skipped;
    // How many of the text's lines were looked at one by one: those near the area, however many
    // lines the text has.
    int linesLookedAt = 0;
    // How many upright characters of vertical lines were laid out and drawn: those near the area,
    // however long the line.
    int uprightDrawn = 0;
};

void drawAnchoredText(QPainter &painter, const TextFont &font, const QString &text, QPoint reference,
                      OutlinesTaken outlines = OutlinesTaken::WhereQtTakesThem, TextReach *reach = nullptr);

// The lines of a text: split at LF, a CR before the LF dropped.
QStringList textLines(const QString &text);

} // namespace glyfana
