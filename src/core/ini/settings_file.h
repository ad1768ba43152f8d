#pragma once

#include "core/design/design.h"
#include "core/ini/profile_file.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <string_view>

namespace glyfana {

// Message-box titles of the two settings-file commands.
UserMessage openSettingsTitle();
UserMessage saveSettingsTitle();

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

// The texts a settings file holds for the design's fields, in the order of designFields(); a key
// that is missing is empty. Nothing is converted or held to a range yet.
struct SettingsValues
{
    QList<std::optional<QString>> texts;
    // A ground picture's relative path is taken from this file's folder.
    QString settingsPath;
};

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
    SettingsValues values;

    bool refused() const { return state != SettingsFileState::Read; }
};

// Reads a settings file. A file that does not exist, cannot be read or holds none of the keys is
// refused, so that opening it changes nothing.
SettingsRead readSettingsValues(const QString &path);

// Loads the stored values into a design the way the settings window takes them, field by field in
// the table's order: the face (when the font list has it), sizes, styles, widths, then the type,
// then the colours. A value outside its field's range leaves the field as it was, and so does a
// missing one, but for the fields the table reads as 0 when absent: a missing or unreadable type
// selects type 0, and a file without round outlines (every older file) draws square ones. A type
// outside 0 to 5 keeps the type. A change of type applies the type's colour preset before the
// stored colours. The effects are the file's: a file without them has none; a ground picture is
// not read here.
Design applySettings(const SettingsValues &values, Design design, const QStringList &fontList);

// Texts to write for some fields in place of the design's values, by key: the settings window's
// size boxes as they stand, which need not be numbers while the user is still typing.
using TypedTexts = std::map<std::string_view, QString>;

// Every field's key in the table's order with the text written for it; a ground picture kept in
// the file is named by its bare name when it lies beside settingsPath.
QList<SettingsEntry> settingsLines(const Design &design, const QString &settingsPath = QString(),
                                   const TypedTexts &typed = {});

// Writes the keys into the file with one atomic write, keeping everything else the file holds.
// A key that cannot be written is skipped; a file that cannot be read or written is reported
// and stays as it was.
ProfileResult writeSettingsFile(const QString &path, const QList<SettingsEntry> &entries);

} // namespace glyfana
