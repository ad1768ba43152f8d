/*
 * Keeps a short list of paths as numbered entries in an INI file, File1 being the newest. No list
 * is held in memory: adding and removing read the stored one, change it and pass it to store(),
 * which writes it back and emits changed().
 */
#include "ui/common/recent_files.h"

#include "ui/common/store_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <utility>

namespace glyfana {

namespace {

QString entryKey(int number)
{
    return QStringLiteral("RecentFiles/File%1").arg(number);
}

QString absolutePath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

RecentFiles::RecentFiles(QString givenStorePath, QObject *parent)
    : QObject(parent), storePath(std::move(givenStorePath))
{
}

QString RecentFiles::defaultStorePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/recent-files.ini");
}

QStringList RecentFiles::files() const
{
    const StoreFile::Entries entries = StoreFile::entries(storePath);
    QStringList stored;
    for (int number = 1; number <= kLength; ++number)
        stored << entries.value(entryKey(number));
    // The file is ours, yet a hand-edited one may hold empty entries, repeats or a longer list.
    stored.removeAll(QString());
    stored.removeDuplicates();
    return stored.mid(0, kLength);
}

void RecentFiles::add(const QString &path)
{
    if (path.isEmpty())
        return;
    const QString entry = absolutePath(path);
    QStringList list = files();
    list.removeAll(entry);
    list.prepend(entry);
    // With eight other files listed, prepending makes nine and this cut drops the oldest.
    store(list.mid(0, kLength));
}

void RecentFiles::remove(const QString &path)
{
    QStringList list = files();
    // Both spellings are tried, so an entry that is not in absolute form can go too. When neither
    // matches, nothing is written and changed() is not emitted.
    if (list.removeAll(path) + list.removeAll(absolutePath(path)) > 0)
        store(list);
}

void RecentFiles::clear()
{
    store({});
}

void RecentFiles::store(const QStringList &list)
{
    // Starting from the present entries carries other keys into the write. For three paths, File1
    // to File3 are set and File4 to File8 removed, so no old tail remains.
    StoreFile::Entries entries = StoreFile::entries(storePath);
    for (int number = 1; number <= kLength; ++number) {
        if (number <= list.size())
            entries.insert(entryKey(number), list[number - 1]);
        else
            entries.remove(entryKey(number));
    }
    StoreFile::write(storePath, entries);
    emit changed();
}

} // namespace glyfana
