#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace glyfana {

// The files most recently opened, saved, dropped or given at start, newest first, kept in a small
// INI file of the program's own. Every call reads the file anew, so that windows and program runs
// sharing the file agree on the list.
class RecentFiles : public QObject
{
    Q_OBJECT

public:
    static constexpr int kLength = 8;

    // storePath: the INI file that holds the list; the default lies in the user's configuration
    // folder.
    explicit RecentFiles(QString storePath = defaultStorePath(), QObject *parent = nullptr);

    static QString defaultStorePath();

    QStringList files() const;
    // Puts the file at the front under its absolute path, dropping an earlier entry of it and
    // anything beyond the eighth.
    void add(const QString &path);
    void remove(const QString &path);
    void clear();

signals:
    void changed();

private:
    void store(const QStringList &files);

    QString storePath;
};

} // namespace glyfana
