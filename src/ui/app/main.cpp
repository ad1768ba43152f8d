#include "ui/app/application.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    glyfana::Application glyfana;
    glyfana.Main();
    return app.exec();
}
