#pragma once

#include "cli/render_options.h"
#include "core/design/design.h"
#include "core/design/design_fields.h"
#include "core/ini/settings_file.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace glyfana {

// The whole number an option's value names, within low to high, into target.
std::optional<OptionError> takeWholeNumber(const QString &option, const QString &value, int low, int high,
                                           int &target);

// What the arguments have said about the design so far: the options of the design's fields and
// the settings files, each over the ones before it.
class DesignArguments
{
public:
    DesignArguments();

    // Takes the value of the option of a field (empty for a switch).
    std::optional<OptionError> takeOption(const DesignField &field, const QString &option,
                                          const QString &value);
    // Takes the design of a settings file over what the options before it said.
    void takeSettings(const SettingsValues &values, const QStringList &fontList);
    // The effects, whose ground picture the caller reads.
    LetteringEffects &effects() { return given.effects; }

    // The design the arguments give: the face resolved among the installed ones, the colours
    // settled by the type.
    std::optional<OptionError> finish(const QStringList &fontList);
    const Design &design() const { return given; }

private:
    ColourSet currentColours() const;

    // The face as given, resolved by finish().
    Design given;
    bool faceGiven = false;
    std::array<std::optional<Colour>, 5> colours{};
    // Colours a settings file gave, with the type it gave them for; a later --type that changes
    // the type applies its preset over them, as selecting the type in the window does.
    std::optional<ColourSet> settingsColours;
    int settingsType = 0;
};

} // namespace glyfana
