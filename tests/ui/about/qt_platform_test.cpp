/*
 * Runs the real Qt message box, file dialog and colour dialog and inspects them while they are
 * open. Their show calls block until the dialog ends, so a test first queues an action with
 * onceModal(), then makes the blocking call, and checks afterwards what the action noted in local
 * variables. The queued action must be set up before the call, or nothing would end the dialog.
 */
#include "ui/platform/qt_platform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace glyfana {
namespace {

// Acts on the modal box once it runs: the real dialogs can only be looked at from inside their
// own event loop.
void onceModal(std::function<void(QWidget *)> act)
{
    // A zero timer fires when an event loop next runs, which here is the dialog's own. A failed
    // ASSERT inside act returns from act alone, so the closing step below still runs and the
    // blocking call can end.
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget *modal = QApplication::activeModalWidget();
        act(modal);
        // act may have ended or even destroyed the box, so the pointer is compared with the
        // current modal widget before it is used.
        if (modal && QApplication::activeModalWidget() == modal)
            modal->close();
    });
}

TEST(QtMessageBoxes, ownerDeletedOnCloseWhileItsBoxRuns_boxEndsWithoutAFreeTwice)
{
    // On the heap because WA_DeleteOnClose makes Qt delete it; the QPointer turns null when that
    // happens.
    auto *owner = new QWidget;
    owner->setAttribute(Qt::WA_DeleteOnClose);
    owner->show();
    QPointer<QWidget> watched = owner;
    bool boxRan = false;
    onceModal([&](QWidget *modal) {
        boxRan = qobject_cast<QMessageBox *>(modal) != nullptr;
        // As a screen reader pressing the owner's close while the box is up; the box's own loop
        // carries out the deletion.
        owner->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });

    QtMessageBoxes().show(owner, QStringLiteral("text"), QStringLiteral("title"), MessageBoxes::Icon::Stop);

    EXPECT_TRUE(boxRan);
    EXPECT_TRUE(watched.isNull());
}

TEST(QtDialogs, fileDialog_isQtsOwn_opensInTheRequestedFolder_showsFiltersAsWritten)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FileDialogRequest request = fileDialogRequest(
        QStringLiteral("name"), QString::fromUtf16(u"設定ファイル(*.ini)|*.ini|すべて(*.*)|*.bmp;*.ini"),
        QStringLiteral("ini"));
    request.folder = folder.path();
    QStringList shownFilters;
    QString directory;
    // Starts at the value that fails, so an action that never reaches the dialog cannot pass the
    // test.
    bool native = true;
    onceModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
        directory = dialog->directory().absolutePath();
        // The object name is the one Qt's own file dialog gives its filter list; a native dialog
        // would have no such child to read.
        const auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        for (int i = 0; i < types->count(); ++i)
            shownFilters << types->itemText(i);
    });

    const DialogOutcome outcome = QtDialogs().showOpen(nullptr, request);

    // Nothing was chosen, so the close in onceModal() counts as cancelling. The request's four
    // parts, split at the bars, are two pairs of label and patterns, and just the two labels are
    // shown.
    EXPECT_TRUE(outcome.cancelled());
    EXPECT_FALSE(native);
    EXPECT_EQ(directory, QDir(folder.path()).absolutePath());
    EXPECT_EQ(shownFilters,
              (QStringList{QString::fromUtf16(u"設定ファイル(*.ini)"), QString::fromUtf16(u"すべて(*.*)")}));
}

TEST(QtDialogs, colourDialog_isQtsOwn_startsFromTheColourGiven)
{
    QColor start;
    bool native = true;
    onceModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QColorDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        native = !dialog->testOption(QColorDialog::DontUseNativeDialog);
        start = dialog->currentColor();
        // Accepting ends the dialog here, so onceModal() finds it no longer modal and does not
        // close it, and the outcome is Ok with the unchanged colour.
        dialog->accept();
    });

    const QColor given(12, 34, 56);
    const DialogOutcome outcome = QtDialogs().showColour(nullptr, given);

    EXPECT_FALSE(native);
    EXPECT_EQ(start, given);
    ASSERT_EQ(outcome.status, DialogOutcome::Status::Ok);
    EXPECT_EQ(outcome.colour, given);
}

} // namespace
} // namespace glyfana
