#pragma once

#include "core/ini/profile_file.h"

#include <QString>

namespace glyfana::SaveIniModule {

// One key of a profile file: "" for a missing or unreadable file, a missing section or key.
QString GetIni(const QString &path, const QString &section, const QString &key);

// Writes one key, creating the file when there is none. A file that exists but cannot be read is
// left alone and reported, as is a failed write.
ProfileResult PutIni(const QString &path, const QString &section, const QString &key, const QString &value);

} // namespace glyfana::SaveIniModule
