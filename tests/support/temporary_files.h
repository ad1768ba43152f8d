#pragma once

#include "support/file_helpers.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace glyfana::testing {

// A test with a folder of its own for the files it writes and reads back byte for byte.
class TemporaryFilesTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    static QByteArray contents(const QString &path) { return readAll(path); }
    static void write(const QString &path, const QByteArray &bytes) { writeFile(path, bytes); }

    QTemporaryDir m_dir;
};

} // namespace glyfana::testing
