#include "core/ini/settings_effects.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace glyfana {

namespace {

enum EffectsKeyIndex
{
    FirstGradientKey,
    GlowKey = FirstGradientKey + 4,
    SoftShadowKey,
    GroundKey,
    GroundFitKey,
};

// The first slot that may take a gradient: colour ① is the ground.
constexpr int kFirstGradientSlot = 1;

std::optional<int> wholeInRange(const QString &text, int low, int high)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

const std::array<SettingsKey, kEffectsKeyCount> &effectsKeys()
{
    static const std::array<SettingsKey, kEffectsKeyCount> keys = [] {
        const QString effects = QStringLiteral("Effects");
        std::array<SettingsKey, kEffectsKeyCount> all{};
        for (int slot = 0; slot < 4; ++slot)
            all[static_cast<std::size_t>(FirstGradientKey + slot)] = {
                effects, QStringLiteral("Gradient") + QString::number(slot + kFirstGradientSlot + 1)};
        all[GlowKey] = {effects, QStringLiteral("Glow")};
        all[SoftShadowKey] = {effects, QStringLiteral("SoftShadow")};
        all[GroundKey] = {effects, QStringLiteral("Ground")};
        all[GroundFitKey] = {effects, QStringLiteral("GroundFit")};
        return all;
    }();
    return keys;
}

std::optional<Colour> hexColour(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    const QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch())
        return std::nullopt;
    const uint rgb = trimmed.mid(1).toUInt(nullptr, 16);
    return rgbColour(static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8), static_cast<int>(rgb));
}

QString hexColourText(Colour colour)
{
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

LetteringEffects effectsOfValues(const QList<std::optional<QString>> &values, const QString &settingsPath)
{
    const auto read = [&](int index) { return values.value(index).value_or(QString()); };
    LetteringEffects effects;
    for (int slot = 0; slot < 4; ++slot) {
        const QStringList parts = read(FirstGradientKey + slot).split(QLatin1Char(','));
        if (parts.size() != 2)
            continue;
        const std::optional<Colour> to = hexColour(parts[0]);
        const std::optional<int> angle = wholeInRange(parts[1], 0, kGradientAngleLimit);
        if (to && angle)
            effects.gradients[static_cast<std::size_t>(slot + kFirstGradientSlot)] = Gradient{*to, *angle};
    }
    if (const QStringList parts = read(GlowKey).split(QLatin1Char(',')); parts.size() == 2) {
        const std::optional<int> radius = wholeInRange(parts[0], 0, kBlurRadiusLimit);
        const std::optional<Colour> colour = hexColour(parts[1]);
        if (radius && colour)
            effects.glow = Glow{*radius, *colour};
    }
    effects.softShadow = wholeInRange(read(SoftShadowKey), 0, kBlurRadiusLimit).value_or(0);
    if (const QString ground = read(GroundKey); !ground.isEmpty()) {
        GroundPicture picture;
        picture.path =
            QDir::cleanPath(QFileInfo(QFileInfo(settingsPath).absoluteDir(), ground).absoluteFilePath());
        picture.fit = groundFitNamed(read(GroundFitKey)).value_or(GroundFit::Cover);
        picture.keepInSettings = true;
        effects.ground = picture;
    }
    return effects;
}

QList<SettingsEntry> effectsLines(const LetteringEffects &effects, const QString &settingsPath)
{
    QStringList texts;
    for (int slot = 0; slot < 4; ++slot) {
        const auto &gradient = effects.gradients[static_cast<std::size_t>(slot + kFirstGradientSlot)];
        texts.append(gradient
                         ? hexColourText(gradient->to) + QLatin1Char(',') + QString::number(gradient->angle)
                         : QString());
    }
    texts.append(effects.glow ? QString::number(effects.glow->radius) + QLatin1Char(',') +
                                    hexColourText(effects.glow->colour)
                              : QString());
    texts.append(effects.softShadow > 0 ? QString::number(effects.softShadow) : QString());
    const bool keepGround =
        effects.ground && effects.ground->keepInSettings && !effects.ground->path.isEmpty();
    if (keepGround) {
        const QFileInfo ground(effects.ground->path);
        const bool beside = ground.absolutePath() == QFileInfo(settingsPath).absolutePath();
        texts.append(beside ? ground.fileName() : ground.absoluteFilePath());
        texts.append(groundFitName(effects.ground->fit));
    } else {
        texts.append(QString());
        texts.append(QString());
    }
    QList<SettingsEntry> entries;
    const auto &keys = effectsKeys();
    for (std::size_t index = 0; index < keys.size(); ++index) {
        const QString &text = texts[static_cast<qsizetype>(index)];
        entries.append({keys[index].section, keys[index].key, text, !text.isEmpty()});
    }
    return entries;
}

} // namespace glyfana
