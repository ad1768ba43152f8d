/*
 * Checks that the frame's place, size and maximised state pass from one run of the program to the
 * next. Each run() builds a new Application on the fixture's store, lets the test change the frame
 * and saves its state, so a second run() in a test opens from what the first one left.
 */
#include "ui/app/application.h"
#include "ui/app/frame_state.h"
#include "ui/app/mdi_frm.h"
#include "ui/platform/scripted_platform.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QScreen>
#include <QTemporaryDir>

using namespace glyfana;

namespace {

// One run of the program on a private frame store: the frame as it opens, changed by `use`, then
// kept as the program does when it ends.
class FrameStateTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(configuration.isValid()); }

    template <typename Use> FrameState run(Use use)
    {
        Application program(platform, nullptr, &store);
        program.Main();
        // Events are handled before and after use, so the frame has settled when the test sees it
        // and its changes have arrived when the state is read.
        QCoreApplication::processEvents();
        use(program.frame());
        QCoreApplication::processEvents();
        const FrameState state = program.frame().frameState();
        program.saveFrameState();
        return state;
    }

    QTemporaryDir configuration;
    // Declared after configuration, whose path it needs. It outlives each run, while the
    // Application does not.
    FrameStateStore store{configuration.filePath(QStringLiteral("glyfana/frame.ini"))};
    ScriptedDialogs dialogs;
    RecordingMessageBoxes messages;
    ScriptedLinkLauncher links;
    Platform platform{dialogs, messages, links};
};

} // namespace

TEST_F(FrameStateTest, firstRun_opensAtTheFirstSize)
{
    EXPECT_FALSE(store.load());
    run([](MDIFrm &frame) {
        EXPECT_EQ(frame.workspace()->viewport()->size(), MDIFrm::clientAreaSize());
        EXPECT_FALSE(frame.isMaximized());
    });
}

TEST_F(FrameStateTest, nextRun_opensWhereAndAsLargeAsTheFrameWasLeft)
{
    const FrameState left = run([](MDIFrm &frame) { frame.setGeometry(70, 60, 700, 520); });
    ASSERT_EQ(left.geometry.size(), QSize(700, 520));
    run([&](MDIFrm &frame) {
        EXPECT_EQ(frame.frameState(), left);
        EXPECT_EQ(frame.geometry(), left.geometry);
    });
}

TEST_F(FrameStateTest, nextRun_ofAMaximisedFrame_isMaximisedOverItsNormalPlace)
{
    const FrameState normal = run([](MDIFrm &frame) { frame.setGeometry(40, 50, 650, 500); });
    // Maximised without being moved, so the third run must still find 650 by 500 at (40, 50)
    // underneath.
    run([](MDIFrm &frame) { frame.showMaximized(); });
    run([&](MDIFrm &frame) {
        EXPECT_TRUE(frame.isMaximized());
        frame.showNormal();
        QCoreApplication::processEvents();
        EXPECT_EQ(frame.geometry(), normal.geometry);
    });
}

TEST_F(FrameStateTest, keptPlaceOffEveryScreen_isBroughtBackOntoOne)
{
    store.save({QRect(-90000, 90000, 700, 520), false});
    run([](MDIFrm &frame) {
        const QRect screen = frame.screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(frame.geometry()));
        // The size is kept unless the screen is smaller: on 640 by 480 available pixels, 700 by
        // 520 would become 640 by 480.
        EXPECT_EQ(frame.geometry().size(), QSize(700, 520).boundedTo(screen.size()));
    });
}
