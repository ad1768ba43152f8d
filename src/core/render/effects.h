#pragma once

#include "core/render/colour.h"

#include <QImage>
#include <QString>

#include <array>
#include <optional>

namespace glyfana {

// A layer's colour running linearly to a second colour across the layer's own bounds. The angle
// is in degrees, clockwise on the picture from "left to right": 90 runs from top to bottom.
struct Gradient
{
    Colour to = 0;
    int angle = 0;
    friend bool operator==(const Gradient &, const Gradient &) = default;
};
constexpr int kGradientAngleLimit = 359;

// A soft halo of its own colour behind the outermost layer, reaching radius pixels out.
struct Glow
{
    int radius = 0;
    Colour colour = 0;
    friend bool operator==(const Glow &, const Glow &) = default;
};
constexpr int kBlurRadiusLimit = 50;

// How a ground picture fills the picture: scaled to cover it (cut at two edges), scaled to fit
// inside it (colour ① around), or repeated from the top left at its own size.
enum class GroundFit
{
    Cover,
    Fit,
    Tile
};

// A picture laid under the lettering in place of the plain colour ① ground.
struct GroundPicture
{
    QImage image;
    GroundFit fit = GroundFit::Cover;
    // Where it was read from, and whether a settings file keeps that path.
    QString path;
    bool keepInSettings = false;
    friend bool operator==(const GroundPicture &, const GroundPicture &) = default;
};

// The effects beyond the six decorations. The default is none: a design without them draws as
// the decorations alone.
struct LetteringEffects
{
    // By colour slot 0 (colour ①, the ground, which takes none) to 4.
    std::array<std::optional<Gradient>, 5> gradients{};
    std::optional<Glow> glow;
    // Blur radius of type 4's shadow; 0 keeps it hard.
    int softShadow = 0;
    std::optional<GroundPicture> ground;

    // How far outside the layers' own ink the effects may paint.
    int reach() const;
    friend bool operator==(const LetteringEffects &, const LetteringEffects &) = default;
};

} // namespace glyfana
