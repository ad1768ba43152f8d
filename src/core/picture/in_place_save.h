#pragma once

#include "core/picture/safe_file.h"

#include <QByteArray>

namespace glyfana {

// Writes a complete picture over an existing file where it stands, so that its inode, and with
// it every hard link, its mode and its owner, stay as they are: for a file with several links,
// and for a file whose folder cannot be written (no temporary file can be made beside it). The
// old content is read first and put back when a write fails, or when the process is ended by one
// of the signals removeTemporaryFilesOnSignals handles; only a kill that cannot be handled during
// the write can leave the file part new, part old.
WriteResult overwriteInPlace(const QByteArray &target, const QByteArray &content);

// For the ending signals' handler: has every overwrite in progress put its old content back and
// waits until they all have. The overwriting threads hold the signals off, so the handler never
// waits on its own thread.
void undoOverwritesForEnding();

} // namespace glyfana
