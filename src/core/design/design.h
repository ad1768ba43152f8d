#pragma once

#include "core/render/colour.h"
#include "core/render/effects.h"
#include "core/text/font_ranges.h"

#include <QString>
#include <QStringList>

#include <array>

namespace glyfana {

// The one design: everything a picture of lettering is drawn from but its text. Each field is
// described once, with its settings-file key, range and renderer option, by designFields(); the
// initial values here are the defaults, but for the face and the colours, which defaultDesign()
// sets.
struct Design
{
    QString FaceName;
    int Size = 50;
    int Aspect = 100;
    int Escape = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    bool UpToDown = false;
    int Bordering = 5;
    int Solid = 5;
    // Outlines grown by a disc instead of the classic square.
    bool Rounded = false;
    int Type = 1;
    ColourSet colours{};
    LetteringEffects effects;

    friend bool operator==(const Design &, const Design &) = default;
};

// The five styles in the order of the settings window's check boxes and of the settings file's keys
// (bold, italic, underline, strikeout, vertical writing).
constexpr std::array<bool Design::*, 5> kStyleMembers{&Design::Bold, &Design::Italic, &Design::Underline,
                                                      &Design::StrikeOut, &Design::UpToDown};

// The face a new design asks for, resolved against the installed faces.
inline QString defaultFaceName()
{
    return QString::fromUtf16(u"ＭＳ Ｐゴシック");
}

// The design a new settings window shows: the default face as the font list offers it (else the
// list's first entry), the default type's colour preset.
Design defaultDesign(const QStringList &fontList);

} // namespace glyfana
