#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace glyfana::testing {

// The file's bytes, or none when it cannot be opened (a missing file reads as empty).
inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Every entry of the folder by name, FIFOs, sockets and devices included, so that no stray
// file a writer leaves behind goes unseen.
inline QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System,
                                  QDir::Name);
}

// The path in the file system's own encoding, for the POSIX calls that make links and FIFOs.
inline QByteArray local(const QString &path)
{
    return QFile::encodeName(path);
}

// A copy of /dev/null at path: written in place it is harmless. False where making device nodes
// is not allowed (errno says why), for the test to skip.
inline bool makeNullDevice(const QString &path)
{
    return ::mknod(local(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

} // namespace glyfana::testing
