/*
 * Turns the text of an effect's option into a value in LetteringEffects, or into a refusal that
 * states the expected form. parseEffectOption() chooses the form by the field's kind and stores
 * nothing for a gradient, glow or shadow until the whole value has passed. A ground is stored
 * first and then handed to readGroundPicture(), which can also be called alone for effects that
 * came from a settings file.
 */
#include "cli/effect_options.h"

#include "core/ini/settings_effects.h"
#include "core/picture/ground_loader.h"
#include "core/picture/picture_limits.h"

#include <QRegularExpression>

namespace glyfana {

namespace {

std::optional<int> radiusOf(const QString &text, ControlRange range)
{
    // The pattern keeps out signs and spaces that toInt would accept, such as "+5"; "05" passes as
    // 5, and three digits are refused whatever the range.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,2}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int radius = text.toInt();
    return range.contains(radius) ? std::optional<int>(radius) : std::nullopt;
}

// The picture readers' refusals are the windows' sentences; the renderer speaks English.
QString englishRefusal(const UserMessage &error)
{
    // The reason is found by comparing whole messages, so one that matches none of these gets the
    // general sentence at the end.
    if (error == missingFileMessage())
        return QStringLiteral("no such file");
    if (error == notARegularFileMessage())
        return QStringLiteral("not a regular file");
    if (error == pictureTooLargeMessage())
        return QStringLiteral("the picture is too large");
    if (error == notAPictureMessage())
        return QStringLiteral("not a picture this program reads");
    return QStringLiteral("cannot read the file");
}

} // namespace

std::optional<OptionError> parseEffectOption(const DesignField &field, const QString &option,
                                             const QString &value, LetteringEffects &effects)
{
    const ControlRange range = field.range;
    if (field.value == FieldValue::ColourAngle) {
        static const QRegularExpression pattern(QStringLiteral("^([2-5]):(#[0-9a-fA-F]{6}):(\\d{1,3})$"));
        const QRegularExpressionMatch match = pattern.match(value);
        const int angle = match.hasMatch() ? match.captured(3).toInt() : -1;
        if (!match.hasMatch() || !range.contains(angle))
            return OptionError{QStringLiteral("%1: expects SLOT:#RRGGBB:ANGLE, SLOT 2-5, ANGLE %2-%3")
                                   .arg(option)
                                   .arg(range.low)
                                   .arg(range.high)};
        // Slots count from 1 and the array from 0: "3:#FF0000:45" sets gradients[2], and a second
        // gradient for slot 3 replaces it.
        effects.gradients[static_cast<std::size_t>(match.captured(1).toInt() - 1)] =
            Gradient{*hexColour(match.captured(2)), angle};
        return std::nullopt;
    }
    if (field.value == FieldValue::RadiusColour) {
        const qsizetype colon = value.indexOf(QLatin1Char(':'));
        // Without a colon, left(-1) gives the whole text, so "12" may yield a radius; the missing
        // colour then refuses it.
        const std::optional<int> radius = radiusOf(value.left(colon), range);
        const std::optional<Colour> colour = colon < 0 ? std::nullopt : hexColour(value.mid(colon + 1));
        // The trimmed comparison refuses spaces around the colour, as in "4: #00FF00", whatever
        // hexColour makes of them.
        if (!radius || !colour || value.mid(colon + 1).trimmed() != value.mid(colon + 1))
            return OptionError{QStringLiteral("%1: expects R:#RRGGBB, R from %2 to %3")
                                   .arg(option)
                                   .arg(range.low)
                                   .arg(range.high)};
        effects.glow = Glow{*radius, *colour};
        return std::nullopt;
    }
    if (field.value == FieldValue::Radius) {
        const std::optional<int> radius = radiusOf(value, range);
        if (!radius)
            return OptionError{QStringLiteral("%1: expects a whole number from %2 to %3")
                                   .arg(option)
                                   .arg(range.low)
                                   .arg(range.high)};
        effects.softShadow = *radius;
        return std::nullopt;
    }
    GroundPicture ground;
    ground.path = value;
    // Only a known fit name after the last colon is split off, so other colons stay in the path. A
    // file whose own name ends in a colon and a fit name needs a further fit after it.
    if (const qsizetype colon = value.lastIndexOf(QLatin1Char(':')); colon >= 0) {
        if (const std::optional<GroundFit> fit = groundFitNamed(value.mid(colon + 1))) {
            ground.fit = *fit;
            ground.path = value.left(colon);
        }
    }
    if (ground.path.isEmpty())
        return OptionError{QStringLiteral("%1: needs a picture file").arg(option)};
    effects.ground = ground;
    return readGroundPicture(effects, option);
}

std::optional<OptionError> readGroundPicture(LetteringEffects &effects, const QString &option)
{
    // With no ground, or one already read, there is nothing to do, so repeated calls do not load
    // the picture again.
    if (!effects.ground || !effects.ground->image.isNull())
        return std::nullopt;
    const PictureLoadResult loaded = loadGroundPicture(effects.ground->path);
    // One arg call fills the three markers in a single pass, so a path containing "%3" is shown as
    // it is.
    if (!loaded.ok())
        return OptionError{QStringLiteral("%1: cannot read the ground picture %2: %3")
                               .arg(option, effects.ground->path, englishRefusal(loaded.error)),
                           1};
    effects.ground->image = loaded.image;
    return std::nullopt;
}

} // namespace glyfana
