#include "core/ini/settings_file.h"

#include "core/ini/settings_effects.h"
#include "core/ini/whole_number.h"
#include "core/render/presets.h"
#include "core/text/face_names.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace glyfana {

namespace {

enum KeyIndex
{
    FontNameKey,
    FontSizeKey,
    FontAspectKey,
    FontEscapeKey,
    FirstStyleKey,
    BorderingKey = FirstStyleKey + 5,
    SolidKey,
    RoundedKey,
    TypeKey,
    FirstColourKey,
};

// Numbers are written as plain decimal text, except the type, whose text keeps a place for the
// sign as a leading blank (" 1"); readers ignore blanks before a number, so both read back.
QString typeText(int type)
{
    return type < 0 ? QString::number(type) : QLatin1Char(' ') + QString::number(type);
}

QString describe(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString openSettingsTitle()
{
    return QCoreApplication::translate("SettingsFile", "設定を開く");
}

QString saveSettingsTitle()
{
    return QCoreApplication::translate("SettingsFile", "設定保存");
}

const std::array<SettingsKey, kSettingsKeyCount> &settingsKeys()
{
    static const std::array<SettingsKey, kSettingsKeyCount> keys = [] {
        const QString font = QStringLiteral("Font");
        const QString width = QStringLiteral("Width");
        const QString color = QStringLiteral("Color");
        std::array<SettingsKey, kSettingsKeyCount> all{{
            {font, QStringLiteral("FontName")},
            {font, QStringLiteral("FontSize")},
            {font, QStringLiteral("FontAspect")},
            {font, QStringLiteral("FontEscape")},
            {font, QStringLiteral("FontBold")},
            {font, QStringLiteral("FontItalic")},
            {font, QStringLiteral("FontUnderline")},
            {font, QStringLiteral("FontStrikeOut")},
            {font, QStringLiteral("FontUpToDown")},
            {width, QStringLiteral("Bordering")},
            {width, QStringLiteral("Solid")},
            {width, QStringLiteral("Rounded")},
            {QStringLiteral("View"), QStringLiteral("Type")},
        }};
        for (int slot = 0; slot < 5; ++slot)
            all[static_cast<size_t>(FirstColourKey + slot)] = {color, color + QString::number(slot)};
        return all;
    }();
    return keys;
}

namespace {

// The values of every settings key, in the order of settingsKeys(), found in one pass.
QList<std::optional<QString>> settingsValuesOf(const ProfileFile &file)
{
    QList<ProfileFile::KeyName> names;
    for (const SettingsKey &key : settingsKeys())
        names.append({key.section, key.key});
    return file.values(names);
}

StoredDesign storedDesignOf(const QList<std::optional<QString>> &values)
{
    const auto read = [&](int index) { return values[index].value_or(QString()); };
    StoredDesign stored;
    if (QString name = read(FontNameKey); !name.isEmpty())
        stored.FontName = std::move(name);
    stored.FontSize = wholeNumber32(read(FontSizeKey));
    stored.FontAspect = wholeNumber32(read(FontAspectKey));
    stored.FontEscape = wholeNumber32(read(FontEscapeKey));
    for (int style = 0; style < 5; ++style)
        stored.styles[static_cast<size_t>(style)] = wholeNumber16(read(FirstStyleKey + style));
    stored.Bordering = wholeNumber32(read(BorderingKey));
    stored.Solid = wholeNumber32(read(SolidKey));
    stored.Rounded = wholeNumber16(read(RoundedKey));
    stored.Type = wholeNumber16(read(TypeKey));
    for (int slot = 0; slot < 5; ++slot)
        stored.colours[static_cast<size_t>(slot)] = wholeNumber32(read(FirstColourKey + slot));
    return stored;
}

} // namespace

StoredDesign storedDesignOf(const ProfileFile &file)
{
    return storedDesignOf(settingsValuesOf(file));
}

SettingsRead readSettingsValues(const QString &path)
{
    SettingsRead result;
    const ProfileFile::Loaded loaded = ProfileFile::load(path);
    switch (loaded.state) {
    case ProfileFile::State::Missing:
        result.state = SettingsFileState::Missing;
        result.description = {"SettingsFile",
                              QT_TRANSLATE_NOOP("SettingsFile", "設定ファイル「%1」が見つかりません。"),
                              {describe(path)}};
        return result;
    case ProfileFile::State::Unreadable:
        result.state = SettingsFileState::Unreadable;
        result.description = {"SettingsFile",
                              QT_TRANSLATE_NOOP("SettingsFile", "設定ファイル「%1」を読み込めません。\n%2"),
                              {describe(path), loaded.error}};
        return result;
    case ProfileFile::State::Loaded:
        break;
    }
    const QList<std::optional<QString>> values = settingsValuesOf(loaded.file);
    QList<ProfileFile::KeyName> effectNames;
    for (const SettingsKey &key : effectsKeys())
        effectNames.append({key.section, key.key});
    const QList<std::optional<QString>> effectValues = loaded.file.values(effectNames);
    const auto present = [](const auto &value) { return value.has_value(); };
    if (std::none_of(values.begin(), values.end(), present) &&
        std::none_of(effectValues.begin(), effectValues.end(), present)) {
        result.state = SettingsFileState::NoSettings;
        result.description = {"SettingsFile",
                              QT_TRANSLATE_NOOP("SettingsFile", "「%1」は設定ファイルではありません。"),
                              {describe(path)}};
        return result;
    }
    result.state = SettingsFileState::Read;
    result.values = storedDesignOf(values);
    result.values.effects = effectsOfValues(effectValues, path);
    return result;
}

SettingsDesign applySettings(const StoredDesign &stored, SettingsDesign design, const QStringList &fontList)
{
    const auto take = [](const auto &value, ControlRange range, int &target) {
        if (value && range.contains(*value))
            target = static_cast<int>(*value);
    };

    if (stored.FontName) {
        if (const QString listed = resolveFaceName(*stored.FontName, fontList); !listed.isEmpty())
            design.FaceName = listed;
    }
    take(stored.FontSize, kFontSizeRange, design.Size);
    take(stored.FontAspect, kFontAspectRange, design.Aspect);
    take(stored.FontEscape, kFontEscapeRange, design.Escape);
    for (size_t style = 0; style < kStyleMembers.size(); ++style) {
        const auto &state = stored.styles[style];
        if (state && kCheckStateRange.contains(*state))
            design.*kStyleMembers[style] = *state != 0;
    }
    take(stored.Bordering, kBorderingRange, design.Bordering);
    take(stored.Solid, kSolidRange, design.Solid);
    if (const int rounded = stored.Rounded.value_or(0); kCheckStateRange.contains(rounded))
        design.Rounded = rounded != 0;

    const int type = stored.Type.value_or(0);
    if (kTypeRange.contains(type) && type != design.Type) {
        design.Type = type;
        design.colours = applyPreset(type, design.colours);
    }

    for (size_t slot = 0; slot < design.colours.size(); ++slot) {
        const auto &colour = stored.colours[slot];
        if (colour && kColourRange.contains(*colour))
            design.colours[slot] = static_cast<Colour>(*colour);
    }
    design.effects = stored.effects;
    return design;
}

SettingsControls SettingsControls::of(const SettingsDesign &design)
{
    SettingsControls controls;
    controls.FontName = design.FaceName;
    controls.FontSize = QString::number(design.Size);
    controls.FontAspect = QString::number(design.Aspect);
    controls.FontEscape = QString::number(design.Escape);
    for (size_t style = 0; style < kStyleMembers.size(); ++style)
        controls.styles[style] = design.*kStyleMembers[style];
    controls.Bordering = design.Bordering;
    controls.Solid = design.Solid;
    controls.Rounded = design.Rounded;
    controls.Type = design.Type;
    controls.colours = design.colours;
    return controls;
}

QList<SettingsEntry> settingsLines(const SettingsControls &controls)
{
    QStringList values{controls.FontName, controls.FontSize, controls.FontAspect, controls.FontEscape};
    for (const bool set : controls.styles)
        values.append(set ? QStringLiteral("1") : QStringLiteral("0"));
    values.append(QString::number(controls.Bordering));
    values.append(QString::number(controls.Solid));
    values.append(controls.Rounded ? QStringLiteral("1") : QStringLiteral("0"));
    values.append(typeText(controls.Type));
    for (const Colour colour : controls.colours)
        values.append(QString::number(static_cast<std::int32_t>(colour)));

    QList<SettingsEntry> entries;
    const auto &keys = settingsKeys();
    for (size_t index = 0; index < keys.size(); ++index)
        entries.append({keys[index].section, keys[index].key, values[static_cast<qsizetype>(index)]});
    entries[RoundedKey].writtenWhenAbsent = controls.Rounded;
    return entries;
}

QList<SettingsEntry> settingsLines(const SettingsDesign &design)
{
    return settingsLines(SettingsControls::of(design));
}

ProfileResult writeSettingsFile(const QString &path, const QList<SettingsEntry> &entries)
{
    ProfileFile::Loaded loaded = ProfileFile::load(path);
    if (loaded.state == ProfileFile::State::Unreadable)
        return {false,
                {"SettingsFile",
                 QT_TRANSLATE_NOOP("SettingsFile", "「%1」を読み込めないため保存しません。\n%2"),
                 {describe(path), loaded.error}}};
    for (const SettingsEntry &entry : entries) {
        if (entry.writtenWhenAbsent || loaded.file.contains(entry.section, entry.key))
            loaded.file.setValue(entry.section, entry.key, entry.value);
    }
    return loaded.file.save(path);
}

} // namespace glyfana
