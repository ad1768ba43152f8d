#pragma once

#include <QMap>
#include <QString>

namespace glyfana {

// A small file the program keeps for itself in the user's configuration folder (recent files,
// remembered folders, the frame's place): "[section]" headers and "key=value" lines in UTF-8,
// each entry named "section/key". It is read through the reader that never waits on what stands
// at the path, and anything but a regular file of text of at most kMaximumBytes reads as empty.
class StoreFile
{
public:
    using Entries = QMap<QString, QString>;

    // The stores hold a few short lines; a larger file is none of ours.
    static constexpr qint64 kMaximumBytes = 1024 * 1024;

    struct Read
    {
        Entries entries;
        // How much of the file was read: never more than kMaximumBytes + 1.
        qint64 bytesRead = 0;
    };

    // A FIFO, a device, a folder, a link to any of them, a missing, unreadable, huge or binary
    // file: no entries.
    static Read read(const QString &path);
    static Entries entries(const QString &path) { return read(path).entries; }

    // Writes the entries in place of the file (its folder made where missing) as a complete
    // regular file; whatever else stands at the path is left alone and nothing is written.
    static bool write(const QString &path, const Entries &entries);

    // The bytes a store of these entries holds.
    static QByteArray bytesOf(const Entries &entries);
};

} // namespace glyfana
