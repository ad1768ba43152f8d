#pragma once

#include "core/ini/profile_file.h"
#include "core/ini/settings_design.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace glyfana {

// Message-box titles of the two settings-file commands.
QString openSettingsTitle();
QString saveSettingsTitle();

// One key of a settings file with the text written for it.
struct SettingsEntry
{
    QString section;
    QString key;
    QString value;
    // A key that older files lack is written into a file without it only when it changes how the
    // design draws, so that such a file keeps its bytes.
    bool writtenWhenAbsent = true;
};

constexpr int kSettingsKeyCount = 18;

// The keys in the order the save command writes them: [Font] FontName … FontUpToDown,
// [Width] Bordering, Solid, Rounded, [View] Type, [Color] Color0 … Color4.
struct SettingsKey
{
    QString section;
    QString key;
};
const std::array<SettingsKey, kSettingsKeyCount> &settingsKeys();

// The keys of a settings file after the whole-number conversions; a key that is missing, empty or
// does not convert is empty. The controls' ranges are not applied yet.
struct StoredDesign
{
    std::optional<QString> FontName;
    std::optional<std::int32_t> FontSize;
    std::optional<std::int32_t> FontAspect;
    std::optional<std::int32_t> FontEscape;
    std::array<std::optional<std::int16_t>, 5>
        styles; // FontBold, FontItalic, FontUnderline, FontStrikeOut, FontUpToDown
    std::optional<std::int32_t> Bordering;
    std::optional<std::int32_t> Solid;
    std::optional<std::int16_t> Rounded;
    std::optional<std::int16_t> Type;
    std::array<std::optional<std::int32_t>, 5> colours; // Color0 … Color4
    // [Effects], read as settings_effects.h says; none in a file without them.
    LetteringEffects effects;
};

StoredDesign storedDesignOf(const ProfileFile &file);

enum class SettingsFileState
{
    Read,
    Missing,
    Unreadable,
    NoSettings, // the file holds none of the keys
};

struct SettingsRead
{
    SettingsFileState state = SettingsFileState::Missing;
    UserMessage description; // for a refused file, what to tell the user
    StoredDesign values;

    bool refused() const { return state != SettingsFileState::Read; }
};

// Reads a settings file. A file that does not exist, cannot be read or holds none of the keys is
// refused, so that opening it changes nothing.
SettingsRead readSettingsValues(const QString &path);

// Loads the stored values into a design the way the settings window takes them, step by step:
// the face (when the font list has it), sizes, styles, widths, then the type, then the colours.
// A value the control does not take leaves it as it was. A missing or unreadable type selects
// type 0; a type outside 0 to 5 keeps the type. Round outlines follow the same rule: a file
// without them (every older file) draws square ones. A change of type applies the type's colour
// preset before the stored colours. The effects are the file's: a file without them has none.
SettingsDesign applySettings(const StoredDesign &stored, SettingsDesign design, const QStringList &fontList);

// The control states the save command writes: the size boxes' texts as they stand, which need not
// be numbers while the user is still typing.
struct SettingsControls
{
    QString FontName;
    QString FontSize;
    QString FontAspect;
    QString FontEscape;
    std::array<bool, 5> styles{};
    int Bordering = 0;
    int Solid = 0;
    bool Rounded = false;
    int Type = 0;
    ColourSet colours{};

    static SettingsControls of(const SettingsDesign &design);
};

// The keys in their order with the texts written for them.
QList<SettingsEntry> settingsLines(const SettingsControls &controls);
QList<SettingsEntry> settingsLines(const SettingsDesign &design);

// Writes the keys into the file with one atomic write, keeping everything else the file holds.
// A key that cannot be written is skipped; a file that cannot be read or written is reported
// and stays as it was.
ProfileResult writeSettingsFile(const QString &path, const QList<SettingsEntry> &entries);

} // namespace glyfana
