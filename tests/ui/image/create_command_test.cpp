/*
 * Checks the command that makes an image window from the text in the settings window. The tests
 * call createWith() from the shared fixture and look at what it leaves behind: the window and its
 * numbered title, the recorded message boxes and the state of the text box. A null result means
 * that the text was refused. The number in a title comes from how many windows are loaded at that
 * moment, so it is not unique.
 */
#include "image_test_support.h"
#include "support/named_rows.h"

namespace glyfana::testing {
namespace {

using glyfana::testing::RowName;

QString numbered(int number)
{
    return QString::fromUtf16(u"イメージ - ") + QString::number(number);
}

TEST_F(ImageWindowTest, createdWindows_areNumberedByTheLoadedWindowsBeforeThem)
{
    ImageFrm *first = createWith(QStringLiteral("ABC"));
    ImageFrm *second = createWith(QStringLiteral("ABC"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->windowTitle(), numbered(1));
    EXPECT_EQ(second->windowTitle(), numbered(2));
    // The parent widget around the image window must carry the same title.
    EXPECT_EQ(first->parentWidget()->windowTitle(), numbered(1));
}

TEST_F(ImageWindowTest, openAboutBox_countsAmongTheLoadedWindows)
{
    windows.aboutOpen = true;
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    // The open About box counts as one loaded window, so the first image window gets number 2.
    EXPECT_EQ(window->windowTitle(), numbered(2));
}

TEST_F(ImageWindowTest, closedWindow_letsTheNextTakeTheLastNumberAgain)
{
    createWith(QStringLiteral("A"));
    ImageFrm *second = createWith(QStringLiteral("B"));
    ImageFrm *third = createWith(QStringLiteral("C"));
    ASSERT_TRUE(second && third);
    second->closeWindow();
    // The closed window has to be gone before the next is made, or it could still be counted. Two
    // of three remain, so the fourth becomes number 3, the same as the third, whose title does not
    // change.
    flushDeletes();
    ImageFrm *fourth = createWith(QStringLiteral("D"));
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(third->windowTitle(), numbered(3));
    EXPECT_EQ(fourth->windowTitle(), numbered(3));
}

struct TextRow
{
    const char *name;
    const char16_t *text;
    bool refused;
};

class CreateCommandText : public ImageWindowTest, public ::testing::WithParamInterface<TextRow>
{
};

TEST_P(CreateCommandText, blankText_isRefusedAndTheTextBoxAsksForText)
{
    // A widget has the focus only inside the active window, so the window is shown and activated
    // before the command runs; otherwise the hasFocus() check at the end could not hold.
    settingsWindow.show();
    QApplication::setActiveWindow(&settingsWindow);

    ImageFrm *window = createWith(QString::fromUtf16(GetParam().text));
    if (!GetParam().refused) {
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(messages.messages().empty());
        // Accepted text stays as typed, including the blanks around the letter in the row with A.
        EXPECT_EQ(text1.text(), QString::fromUtf16(GetParam().text));
        return;
    }
    EXPECT_EQ(window, nullptr);
    EXPECT_TRUE(windows.area.subWindowList().isEmpty());
    ASSERT_EQ(messages.messages().size(), 1u);
    const auto &message = messages.messages().front();
    EXPECT_EQ(message.text, QString::fromUtf16(u"「文字列」欄に作成したい文字を指定してください。"));
    EXPECT_EQ(message.title, QStringLiteral("Glyfana"));
    EXPECT_EQ(message.icon, MessageBoxes::Icon::Information);
    const QString prompt = QString::fromUtf16(u"文字を指定してください");
    EXPECT_EQ(text1.text(), prompt);
    // The prompt is selected from its start to its end, so that the next typing replaces it.
    EXPECT_EQ(text1.selectionStart(), 0);
    EXPECT_EQ(text1.selectedText(), prompt);
    EXPECT_TRUE(text1.hasFocus());
}

// Only ordinary spaces count as blank here: three of them are refused, while a single ideographic
// space or a tab makes a window.
INSTANTIATE_TEST_SUITE_P(Texts, CreateCommandText,
                         ::testing::Values(TextRow{"empty", u"", true}, TextRow{"blanks", u"   ", true},
                                           TextRow{"letterInBlanks", u"  A  ", false},
                                           TextRow{"ideographicSpace", u"\u3000", false},
                                           TextRow{"tab", u"\t", false}),
                         RowName());

TEST_F(ImageWindowTest, characterNoFontDraws_isNamedOnceWhenTheWindowIsMade)
{
    // U+E000 belongs to Unicode's private use area, and the test relies on no installed font
    // having it. It stands in the text twice but may be named just once.
    ImageFrm *window = createWith(QString::fromUtf16(u"A\uE000B\uE000"));
    ASSERT_NE(window, nullptr);
    window->show();
    // Showing and resizing make the window draw again; the count below would rise above one if
    // drawing repeated the message.
    window->resize(window->size() + QSize(20, 20));
    QApplication::processEvents();
    ASSERT_EQ(messages.messages().size(), 1u);
    const auto &message = messages.messages().front();
    EXPECT_EQ(message.text,
              QString::fromUtf16(u"次の文字はインストールされたどのフォントでも描けません: U+E000 \uE000"));
    EXPECT_EQ(message.title, QStringLiteral("Glyfana"));
    EXPECT_EQ(message.icon, MessageBoxes::Icon::Information);
}

} // namespace
} // namespace glyfana::testing
