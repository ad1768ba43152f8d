#pragma once

#include "core/ini/settings_file.h"
#include "core/render/effects.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace glyfana {

// The effects' keys, all in [Effects], each written only while its effect is on: Gradient2 …
// Gradient5 ("#RRGGBB,ANGLE", the slot's second colour and angle), Glow ("RADIUS,#RRGGBB"),
// SoftShadow ("RADIUS"), and, when the user keeps the ground picture in the file, Ground (its
// path, the bare name when it lies beside the settings file) and GroundFit (cover, fit or tile).
constexpr int kEffectsKeyCount = 8;
const std::array<SettingsKey, kEffectsKeyCount> &effectsKeys();

// "#RRGGBB" exactly, six hexadecimal digits in either case.
std::optional<Colour> hexColour(const QString &text);
QString hexColourText(Colour colour);
// cover, fit or tile.
std::optional<GroundFit> groundFitNamed(const QString &name);
QString groundFitName(GroundFit fit);

// The effects the keys' values name, in the order of effectsKeys(), missing ones nothing. A value
// that does not read, or is out of its range, is no effect. A ground's relative path is taken from
// the settings file's folder; its picture is not read here.
LetteringEffects effectsOfValues(const QList<std::optional<QString>> &values, const QString &settingsPath);

// The effects' keys with the texts written for them. An effect that is off writes an empty value,
// which reads as off, into a file that already holds its key, and nothing into one without it.
QList<SettingsEntry> effectsLines(const LetteringEffects &effects, const QString &settingsPath);

} // namespace glyfana
