#include "support/test_environment.h"

#include <gtest/gtest.h>

#include <QApplication>

// Window tests drive real widgets on the offscreen platform.
int main(int argc, char **argv)
{
    const QByteArray home = glyfana::test::prepareTestEnvironment();
    int result = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    glyfana::test::removeTestHome(home);
    return result;
}
