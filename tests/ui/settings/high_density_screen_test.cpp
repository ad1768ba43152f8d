#include "ui/app/application.h"
#include "ui/platform/scripted_platform.h"
#include "ui/settings/main_frm.h"
#include "ui/settings/picture_view.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>

using namespace glyfana;

namespace {

// Pairs of neighbouring device pixels in a row that differ: none in a picture enlarged from one
// logical pixel to two.
int unequalPairs(const QImage &picture)
{
    int unequal = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x + 1 < picture.width(); x += 2)
            unequal += picture.pixel(x, y) != picture.pixel(x + 1, y);
    }
    return unequal;
}

} // namespace

// Run by CTest a second time with QT_SCALE_FACTOR=2; at a ratio of one there is nothing to see.
TEST(HighDensityScreen, previewAndLegend_areDrawnAtTheScreensRatio_andTheNumbersFit)
{
    if (qApp->devicePixelRatio() < 2)
        GTEST_SKIP() << "a screen of one device pixel to a logical one";
    ScriptedDialogs dialogs;
    RecordingMessageBoxes messages;
    ScriptedLinkLauncher links;
    Platform platform{dialogs, messages, links};
    Application program(platform);
    program.Main();
    QCoreApplication::processEvents();
    MainFrm &settings = program.settings();

    for (PictureView *view : {settings.previewView(), settings.legendView()}) {
        const QImage &shown = view->picture();
        EXPECT_DOUBLE_EQ(shown.devicePixelRatio(), 2.0);
        EXPECT_EQ(shown.size(), view->innerSize() * 2);
        EXPECT_GT(unequalPairs(shown), 0) << "drawn at one and enlarged";
    }
    for (int slot = 0; slot < 5; ++slot) {
        const QLabel *number = settings.slotLabel(slot);
        EXPECT_LE(number->sizeHint().width(), number->width()) << slot;
        EXPECT_LE(number->sizeHint().height(), number->height()) << slot;
    }
}
