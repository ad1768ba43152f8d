#pragma once

#include "core/render/colour.h"

#include <QPushButton>

namespace glyfana {

// A button without caption whose face shows a colour: the button is the colour it holds.
class ColourButton : public QPushButton
{
public:
    explicit ColourButton(QWidget *parent = nullptr);

    Colour colour() const { return held; }
    void setColour(Colour colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Colour held = rgbColour(192, 192, 192);
};

} // namespace glyfana
