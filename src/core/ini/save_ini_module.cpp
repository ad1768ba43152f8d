/*
 * Reads or writes one key per call, loading the profile file each time and holding nothing in
 * between.
 */
#include "core/ini/save_ini_module.h"

#include <QDir>

namespace glyfana::SaveIniModule {

QString GetIni(const QString &path, const QString &section, const QString &key)
{
    return ProfileFile::load(path).file.value(section, key);
}

ProfileResult PutIni(const QString &path, const QString &section, const QString &key, const QString &value)
{
    ProfileFile::Loaded loaded = ProfileFile::load(path);
    if (loaded.state == ProfileFile::State::Unreadable)
        return {false,
                {"SaveIniModule",
                 QT_TRANSLATE_NOOP("SaveIniModule", "「%1」を読み込めないため書き込みません。\n%2"),
                 {QDir::toNativeSeparators(path), loaded.error}}};
    const ProfileResult set = loaded.file.setValue(section, key, value);
    // A refused value returns before the save, so the file on disk is not touched.
    if (!set.ok)
        return set;
    return loaded.file.save(path);
}

} // namespace glyfana::SaveIniModule
