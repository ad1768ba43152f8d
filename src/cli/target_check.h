#pragma once

#include <QString>

#include <optional>

namespace glyfana {

// Why a single picture's -o cannot be written where it stands (a folder, a socket, a block device,
// a link to anything but a regular file, a file the user could not open for writing), as words
// following its name; nothing when it can.
std::optional<QString> singleTargetRefusal(const QString &path);

// Why a batch cannot write a picture under this name in its folder: anything there but a regular
// file (a link, a device, a FIFO, a folder, a socket), or a file the user could not open for
// writing, as words following its name.
std::optional<QString> batchTargetRefusal(const QString &path);

// Why a single picture's -o would go to a terminal ("-" or another name of one), as words that
// follow "-o: "; nothing when it goes elsewhere.
std::optional<QString> terminalOutputRefusal(const QString &path);

} // namespace glyfana
