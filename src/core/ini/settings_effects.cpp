/*
 * Converts the lettering effects to and from the short texts stored for them in a settings file.
 * effectText and takeEffectText are the two directions, and both choose the format by the field's
 * value kind, so a change to one format must be made in both. Colours pass through the hex pair
 * and fits through the name pair. Reading fills an effects object that the caller carries from
 * field to field, because a ground's fit can only be set once its path has been taken.
 */
#include "core/ini/settings_effects.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace glyfana {

namespace {

// Stricter than the whole numbers of the other fields: toInt accepts no fraction, so "7.5" gives
// nothing rather than 8.
std::optional<int> wholeInRange(const QString &text, ControlRange range)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok || !range.contains(value))
        return std::nullopt;
    return value;
}

// The path and the fit share this test, so a settings file gets both or neither.
bool keepsGround(const LetteringEffects &effects)
{
    return effects.ground && effects.ground->keepInSettings && !effects.ground->path.isEmpty();
}

} // namespace

std::optional<Colour> hexColour(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    // Trimming comes first because $ also matches before a final line break, which would otherwise
    // slip into the digits.
    const QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch())
        return std::nullopt;
    const uint rgb = trimmed.mid(1).toUInt(nullptr, 16);
    // The shifts leave higher bits in place: #12AB9F passes 0x12, 0x12AB and 0x12AB9F, so this
    // relies on rgbColour keeping the low byte of each.
    return rgbColour(static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8), static_cast<int>(rgb));
}

QString hexColourText(Colour colour)
{
    // A Colour has red in its low byte while the text starts with red, so the outer bytes swap.
    // 0x00000A becomes 0x0A0000, which prints as "a0000" and needs the padding to become
    // "#0A0000".
    return QStringLiteral("#%1").arg(
        QString::number((colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF), 16)
            .rightJustified(6, QLatin1Char('0'))
            .toUpper());
}

std::optional<GroundFit> groundFitNamed(const QString &name)
{
    const QString lower = name.trimmed().toLower();
    if (lower == QLatin1String("cover"))
        return GroundFit::Cover;
    if (lower == QLatin1String("fit"))
        return GroundFit::Fit;
    if (lower == QLatin1String("tile"))
        return GroundFit::Tile;
    return std::nullopt;
}

QString groundFitName(GroundFit fit)
{
    switch (fit) {
    case GroundFit::Fit:
        return QStringLiteral("fit");
    case GroundFit::Tile:
        return QStringLiteral("tile");
    case GroundFit::Cover:
        break;
    }
    return QStringLiteral("cover");
}

bool isEffectField(const DesignField &field)
{
    switch (field.value) {
    case FieldValue::ColourAngle:
    case FieldValue::RadiusColour:
    case FieldValue::Radius:
    case FieldValue::GroundPath:
    case FieldValue::GroundFitName:
        return true;
    case FieldValue::Face:
    case FieldValue::WholeNumber:
    case FieldValue::Check:
    case FieldValue::Type:
    case FieldValue::ColourNumber:
        break;
    }
    return false;
}

QString effectText(const DesignField &field, const LetteringEffects &effects, const QString &settingsPath)
{
    switch (field.value) {
    case FieldValue::ColourAngle:
        if (const auto &gradient = effects.gradients[static_cast<std::size_t>(field.slot)])
            return hexColourText(gradient->to) + QLatin1Char(',') + QString::number(gradient->angle);
        break;
    case FieldValue::RadiusColour:
        if (effects.glow)
            return QString::number(effects.glow->radius) + QLatin1Char(',') +
                   hexColourText(effects.glow->colour);
        break;
    case FieldValue::Radius:
        if (effects.softShadow > 0)
            return QString::number(effects.softShadow);
        break;
    case FieldValue::GroundPath:
        if (keepsGround(effects)) {
            const QFileInfo ground(effects.ground->path);
            // Compares the folder paths as text, without resolving links. A bare name lets the
            // settings file and its picture be moved together.
            const bool beside = ground.absolutePath() == QFileInfo(settingsPath).absolutePath();
            return beside ? ground.fileName() : ground.absoluteFilePath();
        }
        break;
    case FieldValue::GroundFitName:
        if (keepsGround(effects))
            return groundFitName(effects.ground->fit);
        break;
    case FieldValue::Face:
    case FieldValue::WholeNumber:
    case FieldValue::Check:
    case FieldValue::Type:
    case FieldValue::ColourNumber:
        break;
    }
    return QString();
}

void takeEffectText(const DesignField &field, const QString &text, LetteringEffects &effects,
                    const QString &settingsPath)
{
    switch (field.value) {
    case FieldValue::ColourAngle: {
        const QStringList parts = text.split(QLatin1Char(','));
        if (parts.size() != 2)
            return;
        const std::optional<Colour> to = hexColour(parts[0]);
        const std::optional<int> angle = wholeInRange(parts[1], field.range);
        // Both halves must read, otherwise the slot keeps what it had: "#FF0000,abc" sets no
        // gradient at all.
        if (to && angle)
            effects.gradients[static_cast<std::size_t>(field.slot)] = Gradient{*to, *angle};
        return;
    }
    case FieldValue::RadiusColour: {
        const QStringList parts = text.split(QLatin1Char(','));
        if (parts.size() != 2)
            return;
        const std::optional<int> radius = wholeInRange(parts[0], field.range);
        const std::optional<Colour> colour = hexColour(parts[1]);
        if (radius && colour)
            effects.glow = Glow{*radius, *colour};
        return;
    }
    case FieldValue::Radius:
        // Unlike the gradient and the glow, a bad text here clears the shadow, since 0 stands for
        // off.
        effects.softShadow = wholeInRange(text, field.range).value_or(0);
        return;
    case FieldValue::GroundPath:
        if (!text.isEmpty()) {
            GroundPicture picture;
            // An absolute text ignores the folder. A relative one is joined to it and then tidied:
            // "../p.png" in /a/b/s.ini gives /a/p.png.
            picture.path =
                QDir::cleanPath(QFileInfo(QFileInfo(settingsPath).absoluteDir(), text).absoluteFilePath());
            // Without this flag keepsGround would drop the picture from the next save.
            picture.keepInSettings = true;
            effects.ground = picture;
        }
        return;
    case FieldValue::GroundFitName:
        // A fit without a ground is ignored, so the path field must come earlier in the table. A
        // missing or unknown name means cover.
        if (effects.ground)
            effects.ground->fit = groundFitNamed(text).value_or(GroundFit::Cover);
        return;
    case FieldValue::Face:
    case FieldValue::WholeNumber:
    case FieldValue::Check:
    case FieldValue::Type:
    case FieldValue::ColourNumber:
        return;
    }
}

} // namespace glyfana
