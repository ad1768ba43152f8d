/*
 * Gathers the design's options and settings files in the order given and settles them into one
 * design. takeOption() and takeSettings() write over what came before them, but single colours are
 * held apart, since a later type can still change the preset beneath them. finish() comes last:
 * until then the face name is unresolved and given.colours may lag behind the options.
 */
#include "cli/design_arguments.h"

#include "cli/colour_argument.h"
#include "cli/effect_options.h"
#include "core/render/presets.h"
#include "core/text/face_names.h"

#include <variant>

namespace glyfana {

std::optional<OptionError> takeWholeNumber(const QString &option, const QString &value, int low, int high,
                                           int &target)
{
    bool ok = false;
    const int parsed = value.trimmed().toInt(&ok, 10);
    // toInt clears ok for text and for numbers too big for an int, so these are refused like those
    // out of range, and target keeps its old value.
    if (!ok || parsed < low || parsed > high)
        return OptionError{
            QStringLiteral("%1: expects a whole number from %2 to %3").arg(option).arg(low).arg(high)};
    target = parsed;
    return std::nullopt;
}

DesignArguments::DesignArguments()
{
    given.FaceName = defaultFaceName();
}

std::optional<OptionError> DesignArguments::takeOption(const DesignField &field, const QString &option,
                                                       const QString &value)
{
    switch (field.value) {
    case FieldValue::Face:
        given.FaceName = value;
        faceGiven = true;
        return std::nullopt;
    case FieldValue::WholeNumber:
    case FieldValue::Type:
        return takeWholeNumber(option, value, field.range.low, field.range.high, given.*field.number);
    case FieldValue::Check:
        given.*field.check = true;
        return std::nullopt;
    case FieldValue::ColourNumber: {
        const std::variant<Colour, QString> colour = colourArgument(value);
        if (const QString *refused = std::get_if<QString>(&colour))
            return OptionError{QStringLiteral("%1: %2").arg(option, *refused)};
        colours[static_cast<std::size_t>(field.slot)] = std::get<Colour>(colour);
        return std::nullopt;
    }
    case FieldValue::ColourAngle:
    case FieldValue::RadiusColour:
    case FieldValue::Radius:
    case FieldValue::GroundPath:
    case FieldValue::GroundFitName:
        break;
    }
    return parseEffectOption(field, option, value, given.effects);
}

void DesignArguments::takeSettings(const SettingsValues &values, const QStringList &fontList)
{
    // The colours said so far are settled first, as applySettings starts from given; the single
    // ones are then cleared, being part of settingsColours by now.
    given.colours = currentColours();
    given = applySettings(values, given, fontList);
    settingsColours = given.colours;
    settingsType = given.Type;
    colours = {};
}

ColourSet DesignArguments::currentColours() const
{
    ColourSet current = applyPreset(1, ColourSet{});
    // After a file of type 2, a later type 4 lays preset 4 over the file's colours, and a return
    // to 2 brings them back unchanged. Colour options given since the file win either way, before
    // or after the type.
    if (!settingsColours)
        current = applyPreset(given.Type, current);
    else
        current = given.Type == settingsType ? *settingsColours : applyPreset(given.Type, *settingsColours);
    for (size_t slot = 0; slot < colours.size(); ++slot) {
        if (colours[slot])
            current[slot] = *colours[slot];
    }
    return current;
}

std::optional<OptionError> DesignArguments::finish(const QStringList &fontList)
{
    QString listed = resolveFaceName(given.FaceName, fontList);
    // Without the default face or a stand-in for it, the default design takes the first face.
    if (listed.isEmpty() && !faceGiven && !fontList.isEmpty())
        listed = fontList.first();
    // A face named by the option is refused here, as the first installed face stands in only while
    // faceGiven is false.
    if (listed.isEmpty())
        return OptionError{QStringLiteral("--font: no installed face for \"%1\"").arg(given.FaceName)};
    given.FaceName = listed;
    given.colours = currentColours();
    return std::nullopt;
}

} // namespace glyfana
