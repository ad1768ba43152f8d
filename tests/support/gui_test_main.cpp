#include "support/test_environment.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

// Fonts and painting need a GUI application; the tests run it on the offscreen platform.
int main(int argc, char **argv)
{
    const QByteArray home = glyfana::test::prepareTestEnvironment();
    int result = 0;
    {
        QGuiApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    glyfana::test::removeTestHome(home);
    return result;
}
