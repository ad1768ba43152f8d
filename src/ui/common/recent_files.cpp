/*
 * Keeps the list in an INI file with no copy in memory. Both add and remove read it through files,
 * change it and pass it to store, which writes it and then emits changed.
 */
#include "ui/common/recent_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <utility>

namespace glyfana {

namespace {

const QString &listKey()
{
    static const QString key = QStringLiteral("RecentFiles/files");
    return key;
}

QString absolutePath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

RecentFiles::RecentFiles(QString storePath, QObject *parent)
    : QObject(parent), storePath(std::move(storePath))
{
}

QString RecentFiles::defaultStorePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/recent-files.ini");
}

QStringList RecentFiles::files() const
{
    const QSettings settings(storePath, QSettings::IniFormat);
    QStringList stored = settings.value(listKey()).toStringList();
    // The file is ours, yet a hand-edited one may hold empty entries, repeats or a longer list.
    stored.removeAll(QString());
    stored.removeDuplicates();
    // Cut last, so that empty entries and repeats do not use up places.
    return stored.mid(0, kLength);
}

void RecentFiles::add(const QString &path)
{
    if (path.isEmpty())
        return;
    const QString entry = absolutePath(path);
    QStringList list = files();
    // Removing before prepending moves a known file: adding c to a, b, c gives c, a, b.
    list.removeAll(entry);
    list.prepend(entry);
    store(list.mid(0, kLength));
}

void RecentFiles::remove(const QString &path)
{
    QStringList list = files();
    // Entries match as given or in absolute form; without a match nothing is written and changed
    // stays silent.
    if (list.removeAll(path) + list.removeAll(absolutePath(path)) > 0)
        store(list);
}

void RecentFiles::clear()
{
    store({});
}

void RecentFiles::store(const QStringList &list)
{
    {
        // The inner block destroys settings, which writes pending changes out, before listeners of
        // changed read the file again.
        QSettings settings(storePath, QSettings::IniFormat);
        if (list.isEmpty())
            settings.remove(listKey());
        else
            settings.setValue(listKey(), list);
    }
    emit changed();
}

} // namespace glyfana
