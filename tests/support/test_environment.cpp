#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace glyfana::test {

QByteArray prepareTestEnvironment()
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    if (!qEnvironmentVariableIsSet("GLYFANA_EXPECTED_LANGUAGE")) {
        qputenv("LANGUAGE", QByteArray());
        qputenv("LC_ALL", QByteArrayLiteral("C.UTF-8"));
    }

    // A test program a test started again (a death test's child) shares the home of its parent,
    // which removes it.
    if (qEnvironmentVariableIsSet("GLYFANA_TEST_HOME"))
        return {};

    // One folder per test process: CTest runs the discovered tests of one program in parallel,
    // and Qt's test mode still writes below the home folder.
    QByteArray base = qgetenv("TMPDIR");
    if (base.isEmpty())
        base = QByteArrayLiteral("/tmp");
    QByteArray home = base + "/glyfana-test-home-XXXXXX";
    if (!mkdtemp(home.data())) {
        std::perror("cannot make the tests' home folder");
        std::exit(2);
    }
    for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                 "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
        const QByteArray folder = qstrcmp(variable, "HOME") == 0 ? home : home + '/' + variable;
        QDir().mkpath(QString::fromLocal8Bit(folder));
        qputenv(variable, folder);
    }
    QFile::setPermissions(QString::fromLocal8Bit(home + "/XDG_RUNTIME_DIR"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("GLYFANA_TEST_HOME", home);
    return home;
}

void removeTestHome(const QByteArray &home)
{
    if (home.isEmpty())
        return;
    QDir(QString::fromLocal8Bit(home)).removeRecursively();
}

} // namespace glyfana::test
