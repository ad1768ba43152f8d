#include "ui/app/application.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Lets the desktop match the windows to the installed launcher entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("glyfana"));
    glyfana::Application glyfana;
    glyfana.Main();
    return app.exec();
}
