/*
 * Copies what the settings window holds into a plain value, so that a test can compare the design
 * before and after a change as a whole. stateOf() reads the values through the window's widgets
 * and accessors, and the result no longer changes with the window. When a comparison fails, gtest
 * finds PrintTo() through the namespace of WindowState and prints readable text.
 */
#pragma once

#include "core/render/colour.h"
#include "ui/settings/colour_button.h"
#include "ui/settings/main_frm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

#include <array>
#include <ostream>

namespace glyfana::testing {

// Everything the settings window holds, to compare whole states.
struct WindowState
{
    QString text, face;
    std::array<QString, 3> boxes;
    std::array<int, 3> fontSliders;
    std::array<bool, 5> styles;
    // The outline width comes first and the depth second.
    std::array<int, 2> widths;
    int type;
    ColourSet colours;
    std::array<bool, 5> colourShown;

    // A new field takes part in the comparison by itself, but stateOf() has to fill it.
    bool operator==(const WindowState &) const = default;
};

inline void PrintTo(const WindowState &state, std::ostream *out)
{
    *out << "face " << state.face.toStdString() << ", boxes";
    for (const QString &box : state.boxes)
        *out << ' ' << box.toStdString();
    *out << ", sliders";
    for (const int value : state.fontSliders)
        *out << ' ' << value;
    *out << ", styles";
    for (const bool set : state.styles)
        *out << ' ' << set;
    *out << ", widths " << state.widths[0] << ' ' << state.widths[1] << ", type " << state.type
         << ", colours";
    for (const Colour colour : state.colours)
        *out << ' ' << colour;
}

inline WindowState stateOf(const MainFrm &window)
{
    WindowState state{};
    state.text = window.textBox()->text();
    state.face = window.faceList()->currentText();
    for (int i = 0; i < 3; ++i) {
        state.boxes[static_cast<size_t>(i)] = window.fontNumberBox(i)->text();
        state.fontSliders[static_cast<size_t>(i)] = window.fontSlider(i)->value();
    }
    for (int i = 0; i < 5; ++i) {
        state.styles[static_cast<size_t>(i)] = window.styleCheck(i)->isChecked();
        // isHidden() tells whether the button itself was hidden, so the result does not depend on
        // the window being on the screen.
        state.colourShown[static_cast<size_t>(i)] = !window.colourButton(i)->isHidden();
    }
    state.widths = {window.outlineWidthSlider()->value(), window.depthSlider()->value()};
    state.type = window.decorationType();
    state.colours = window.colours();
    return state;
}

} // namespace glyfana::testing
