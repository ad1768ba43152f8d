/*
 * Paints a push button's bevel, then its held colour over the face, then the focus frame on top.
 */
#include "ui/settings/colour_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace glyfana {

ColourButton::ColourButton(QWidget *parent) : QPushButton(parent) {}

void ColourButton::setColour(Colour colour)
{
    held = colour;
    update();
}

void ColourButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Only the bevel is drawn, so a caption would not appear.
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    // A pressed button's face sinks by a pixel, as a raised button does.
    const int sink = isDown() ? 1 : 0;
    // The two-pixel inset keeps the bevel visible: a 40 by 20 button gets a 36 by 16 fill at (2,
    // 2), or at (3, 3) while pressed.
    painter.fillRect(rect().adjusted(2 + sink, 2 + sink, -2 + sink, -2 + sink), toQColor(held));
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(1, 1, -1, -1);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace glyfana
