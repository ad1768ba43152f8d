#include "image_test_support.h"
#include "support/named_rows.h"

#include <QPointer>

#include <functional>

namespace glyfana::testing {
namespace {

using glyfana::testing::RowName;

// A command of the window that shows a modal box: its dialog or its failure box.
struct ModalCommandCase
{
    const char *name;
    void (*script)(ScriptedDialogs &dialogs, const QString &failingPath);
    void (*run)(ImageFrm &window);
    bool closedInDialog;
};

class ClosedWhileModal : public ImageWindowTest, public ::testing::WithParamInterface<ModalCommandCase>
{
};

// A screen reader can press a window's close button while one of its modal boxes runs; the window
// that deletes itself on close must outlast the box and every step of its command after it.
TEST_P(ClosedWhileModal, windowOutlastsItsBox_thenCloses)
{
    ImageFrm *made = createWith(QStringLiteral("ABC"));
    ASSERT_NE(made, nullptr);
    QPointer<ImageFrm> window = made;
    QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow *>(made->parentWidget());
    // A name inside a regular file can never be written.
    QFile blocker(pathIn(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    GetParam().script(dialogs, pathIn(QStringLiteral("file/x")));

    bool aliveUnderBox = false;
    const auto closeUnderBox = [&] {
        sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        aliveUnderBox = !window.isNull();
    };
    (GetParam().closedInDialog ? dialogs.whileShown : messages.whileShown) = closeUnderBox;

    GetParam().run(*made);

    EXPECT_TRUE(aliveUnderBox);
    EXPECT_FALSE(messages.messages().empty());
    flushDeletes();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(windows.area.subWindowList().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ClosedWhileModal,
    ::testing::Values(
        ModalCommandCase{"saveFailureBox", [](ScriptedDialogs &d, const QString &p) { d.answerOk(p); },
                         [](ImageFrm &w) { w.savePictureFile(); }, false},
        ModalCommandCase{"pngExportFailureBox", [](ScriptedDialogs &d, const QString &p) { d.answerOk(p); },
                         [](ImageFrm &w) { w.exportPngFile(false); }, false},
        ModalCommandCase{"openFailureBox", [](ScriptedDialogs &d, const QString &p) { d.answerOk(p); },
                         [](ImageFrm &w) { w.openPictureFile(); }, false},
        ModalCommandCase{"saveDialog", [](ScriptedDialogs &d, const QString &p) { d.answerOk(p); },
                         [](ImageFrm &w) { w.savePictureFile(); }, true}),
    RowName());

} // namespace
} // namespace glyfana::testing
