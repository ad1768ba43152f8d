/*
 * Sends key presses to the focused control and checks which command they reach. What a key does
 * depends on the active sub-window and the focused control, so the tests arrange these first:
 * SetUp leaves the focus in the filled text box, and createdWindow() makes an image window with
 * Ctrl+Enter. The results are read from the list of image windows, the scripted dialogs, the
 * recorded messages, the saved files and the clipboard.
 */
#include "support/named_rows.h"
#include "wired_settings_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace glyfana::testing {
namespace {

using glyfana::testing::RowName;

class ShortcutTest : public WiredSettingsTest
{
protected:
    void SetUp() override
    {
        // The base comes first, since the next lines already use the frame and the settings
        // window.
        WiredSettingsTest::SetUp();
        frame->activateWindow();
        // Key presses go to the focus widget, which exists only while a window is active. A
        // failure here makes gtest skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        settings->textBox()->setText(QStringLiteral("ABC"));
        settings->textBox()->setFocus();
    }

    // The key goes where the user's keyboard goes: to the control that has the focus.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QWidget *focused = QApplication::focusWidget();
        // An ASSERT leaves only this function, so after a failure the calling test still runs on.
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key, modifiers);
    }

    // Ctrl+Enter in the settings window's text box; the new window, or null when none was made.
    ImageFrm *createdWindow()
    {
        // An earlier call leaves its image window active, so the settings window has to be brought
        // back before the key is pressed.
        frame->workspace()->setActiveSubWindow(settings);
        settings->textBox()->setFocus();
        // The count before the key press tells a new window from an old one; without it a refused
        // command would return the previous window.
        const qsizetype before = imageWindows().size();
        press(Qt::Key_Return);
        return imageWindows().size() > before ? imageWindows().back() : nullptr;
    }
};

// One key press in the text box and whether it should make an image window.
struct CreateKeyRow
{
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool creates;
};

class CreateKey : public ShortcutTest, public ::testing::WithParamInterface<CreateKeyRow>
{
};

TEST_P(CreateKey, keyInTheTextBox_runsTheCreateCommandOnlyWithControl)
{
    press(GetParam().key, GetParam().modifiers);
    EXPECT_EQ(imageWindows().size(), GetParam().creates ? 1 : 0);
    // The text must stay as it was, so the key neither types into the box nor replaces the
    // selection.
    EXPECT_EQ(settings->textBox()->text(), QStringLiteral("ABC"));
}

// Qt reports the main key as Key_Return and the one on the keypad as Key_Enter, the latter often
// with KeypadModifier added. The third row would fail if the modifiers were compared with Control
// alone.
INSTANTIATE_TEST_SUITE_P(
    Keys, CreateKey,
    ::testing::Values(CreateKeyRow{"ctrlReturn", Qt::Key_Return, Qt::ControlModifier, true},
                      CreateKeyRow{"ctrlEnter", Qt::Key_Enter, Qt::ControlModifier, true},
                      CreateKeyRow{"ctrlKeypadEnter", Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier,
                                   true},
                      CreateKeyRow{"plainReturn", Qt::Key_Return, Qt::NoModifier, false},
                      CreateKeyRow{"shiftReturn", Qt::Key_Return, Qt::ShiftModifier, false}),
    RowName());

// The text box still holds "ABC", so the focus is the only reason why no window is made.
TEST_F(ShortcutTest, ctrlEnterInAnotherControl_createsNothing)
{
    settings->sizeBox()->setFocus();
    press(Qt::Key_Return);
    EXPECT_TRUE(imageWindows().isEmpty());
}

TEST_F(ShortcutTest, ctrlEnterWithBlankText_isRefusedAsTheCommandRefusesIt)
{
    settings->textBox()->setText(QStringLiteral("   "));
    press(Qt::Key_Return);
    EXPECT_TRUE(imageWindows().isEmpty());
    ASSERT_EQ(messages.messages().size(), 1u);
    // The refusal also puts the prompt into the text box in place of the three blanks.
    EXPECT_EQ(settings->textBox()->text(), QString::fromUtf16(u"文字を指定してください"));
}

TEST_F(ShortcutTest, ctrlW_closesTheActiveImageWindowOnly)
{
    ImageFrm *first = createdWindow();
    ASSERT_NE(first, nullptr);
    // A QPointer turns null when its object is deleted, so it can be checked after the window is
    // gone; a plain pointer would dangle.
    QPointer<ImageFrm> second = createdWindow();
    ASSERT_TRUE(second);
    // Ctrl+W acts on the active window, so the test first makes sure that this is the second one.
    ASSERT_EQ(frame->workspace()->activeSubWindow()->widget(), second.data());

    press(Qt::Key_W);
    // Pending deletions have to run before the pointer can turn null.
    flushDeletes();
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(imageWindows(), QList<ImageFrm *>{first});
    EXPECT_TRUE(messages.messages().empty());
}

// An image window is left open on purpose: the key must close neither that one nor the settings
// window in which it is pressed.
TEST_F(ShortcutTest, ctrlW_inTheSettingsWindowClosesNothing)
{
    ASSERT_NE(createdWindow(), nullptr);
    frame->workspace()->setActiveSubWindow(settings);
    settings->textBox()->setFocus();
    press(Qt::Key_W);
    flushDeletes();
    EXPECT_EQ(imageWindows().size(), 1);
    EXPECT_TRUE(settings->isVisible());
}

// The two windows are made from different texts, so the suggested file name "XYZ" shows that the
// active window's picture is saved and not the first one's.
TEST_F(ShortcutTest, ctrlS_inAnImageWindowSavesThatWindowsPicture)
{
    ASSERT_NE(createdWindow(), nullptr);
    settings->textBox()->setText(QStringLiteral("XYZ"));
    ASSERT_NE(createdWindow(), nullptr);
    // The answer has to be in place before the key press, which opens the dialog. The path has no
    // extension, and the file is later found as picture.bmp, so the default one is added on the
    // way.
    dialogs.answerOk(pathIn(QStringLiteral("picture")));

    press(Qt::Key_S);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, ScriptedDialogs::Shown::Kind::Save);
    EXPECT_EQ(dialogs.shown()[0].request.defaultExt, QStringLiteral("bmp"));
    EXPECT_EQ(dialogs.shown()[0].request.fileName, QStringLiteral("XYZ"));
    EXPECT_TRUE(QFile::exists(pathIn(QStringLiteral("picture.bmp"))));
}

TEST_F(ShortcutTest, ctrlS_inTheSettingsWindowSavesTheSettings)
{
    dialogs.answerOk(pathIn(QStringLiteral("design.ini")));
    press(Qt::Key_S);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, ScriptedDialogs::Shown::Kind::Save);
    EXPECT_EQ(dialogs.shown()[0].request.defaultExt, QStringLiteral("ini"));
    // No test step touches the size, so 50 is the value the window starts with.
    EXPECT_TRUE(fileBytes(pathIn(QStringLiteral("design.ini"))).contains("FontSize=50"));
}

// The same key is pressed in both kinds of window, and the default extension tells the two
// commands apart. Cancelling opens no file, and each dialog needs its own answer; the list of
// shown dialogs keeps growing, so the second one has index 1.
TEST_F(ShortcutTest, ctrlO_opensWhatTheActiveWindowOpens)
{
    dialogs.answerCancel();
    press(Qt::Key_O);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, ScriptedDialogs::Shown::Kind::Open);
    EXPECT_EQ(dialogs.shown()[0].request.defaultExt, QStringLiteral("ini"));

    ASSERT_NE(createdWindow(), nullptr);
    dialogs.answerCancel();
    press(Qt::Key_O);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].kind, ScriptedDialogs::Shown::Kind::Open);
    EXPECT_EQ(dialogs.shown()[1].request.defaultExt, QStringLiteral("bmp"));
}

TEST_F(ShortcutTest, ctrlC_inAnImageWindowCopiesItsPicture)
{
    // Emptied first, so that a picture left by an earlier test cannot pass for this one.
    QGuiApplication::clipboard()->clear();
    ImageFrm *window = createdWindow();
    ASSERT_NE(window, nullptr);
    press(Qt::Key_C);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(QStringLiteral("image/png")));
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), window->pictureSize());
}

TEST_F(ShortcutTest, ctrlQ_endsTheProgramFromAnImageWindow)
{
    ASSERT_NE(createdWindow(), nullptr);
    // Makes sure the key is pressed in the image window, not in the settings window.
    ASSERT_NE(frame->workspace()->activeSubWindow(), settings);
    press(Qt::Key_Q);
    // The exit command hides the settings window before it leaves the event loop.
    EXPECT_FALSE(settings->isVisible());
}

TEST_F(ShortcutTest, shortcuts_leaveTheMenuCaptionsAndTheirOrderAsTheyWere)
{
    QStringList captions;
    // Puts all menus into one flat list, each title followed by its items and a dash for every
    // separator, so a moved or renamed entry shows up as a difference.
    for (QMenu *menu : settings->menus()) {
        captions << menu->title();
        for (QAction *action : menu->actions()) {
            // The frame's list of open windows follows the File menu's own items.
            if (!frame->windowListActions().contains(action))
                captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
    }
    EXPECT_EQ(captions, (QStringList{QString::fromUtf16(u"ファイル(&F)"),
                                     QString::fromUtf16(u"イメージファイルを開く(&I)"),
                                     QStringLiteral("-"),
                                     QString::fromUtf16(u"設定ファイルを開く(&O)"),
                                     QString::fromUtf16(u"設定をファイルに保存(&S)"),
                                     QString::fromUtf16(u"最近使ったファイル(&R)"),
                                     QStringLiteral("-"),
                                     QString::fromUtf16(u"Glyfanaの終了(&X)"),
                                     QString::fromUtf16(u"編集"),
                                     QString::fromUtf16(u"元に戻す(&U)"),
                                     QString::fromUtf16(u"やり直し(&R)"),
                                     QString::fromUtf16(u"実行(&R)"),
                                     QString::fromUtf16(u"文字作成(&M)"),
                                     QStringLiteral("-"),
                                     QString::fromUtf16(u"デフォルトの設定に戻す(&D)"),
                                     QStringLiteral("-"),
                                     QString::fromUtf16(u"丸い縁取り(&U)"),
                                     QString::fromUtf16(u"効果(&E)..."),
                                     QString::fromUtf16(u"ヘルプ(&H)"),
                                     QString::fromUtf16(u"バージョン情報(&A)...")}));
    // The keys are read from the actions themselves, because the captions compared above must not
    // mention them.
    const auto shortcutOf = [this](const char *name) {
        return settings->findChild<QAction *>(QLatin1String(name))->shortcut();
    };
    EXPECT_EQ(shortcutOf("MNU_F_O"), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(shortcutOf("MNU_F_S"), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(shortcutOf("MNU_F_X"), QKeySequence(Qt::CTRL | Qt::Key_Q));
}

} // namespace
} // namespace glyfana::testing
