#include "image_test_support.h"
#include "support/interface_texts.h"

#include "ui/image/image_file_dialog.h"

#include <QAction>
#include <QDir>
#include <QMenu>

namespace glyfana::testing {
namespace {

// The base fixture's members are built before english and destroyed after it, so the translation
// covers the windows a test body makes, not the construction of the base members.
class EnglishImageWindowTest : public ImageWindowTest
{
protected:
    void SetUp() override
    {
        ImageWindowTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so a translation that did not
        // load is reported as such and not as a row of wrong captions.
        ASSERT_TRUE(english.loaded);
    }
    EnglishInterface english;
};

TEST_F(EnglishImageWindowTest, everyCaptionAndTooltip_isEnglish)
{
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Image - 1"));
    std::vector<ShownText> texts = shownTexts(*window);
    texts.push_back({QStringLiteral("window title"), window->windowTitle()});
    // The toolbar's four tips, three menus and their nine items at least.
    EXPECT_GE(texts.size(), 16u);
    // The lower bound above matters to this loop: with an empty list it would check nothing and
    // pass.
    for (const ShownText &shown : texts) {
        EXPECT_FALSE(shown.text.trimmed().isEmpty()) << shown.where.toStdString();
        EXPECT_FALSE(holdsJapanese(shown.text))
            << shown.where.toStdString() << ": " << shown.text.toStdString();
    }
}

// The English items as a reader of English expects them: an item that opens a dialog ends in an
// ellipsis, and the key that closes the window is shown beside its item.
struct EnglishItemCase
{
    const char *objectName;
    const char *caption;
};

class EnglishImageWindowItems : public EnglishImageWindowTest,
                                public ::testing::WithParamInterface<EnglishItemCase>
{
};

TEST_P(EnglishImageWindowItems, item_readsAsEnglishWritesIt)
{
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    const QAction *item = window->findChild<QAction *>(QLatin1String(GetParam().objectName));
    ASSERT_NE(item, nullptr);
    // The caption holds the single character "…", so three full stops in its place would fail
    // here.
    EXPECT_EQ(item->text(), QString::fromUtf8(GetParam().caption));
}

// The object names double as test names, so they must be unique and hold nothing but letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Items, EnglishImageWindowItems,
                         ::testing::Values(EnglishItemCase{"MNU_F_O", "&Open Image File…"},
                                           EnglishItemCase{"MNU_F_S", "&Save Image to File…"},
                                           EnglishItemCase{"MNU_F_P", "Export as &PNG…"},
                                           EnglishItemCase{"MNU_F_T",
                                                           "Export as PNG (Cropped to Le&ttering)…"},
                                           EnglishItemCase{"MNU_H_A", "&About Glyfana…"}),
                         [](const auto &instance) { return std::string(instance.param.objectName); });

TEST_F(EnglishImageWindowTest, closeItem_showsTheKeyThatClosesTheWindow)
{
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->findChild<QAction *>(QStringLiteral("MNU_F_C"))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_W));
}

TEST_F(EnglishImageWindowTest, accessKeys_areUniqueInTheMenuBarAndInEachMenu)
{
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    QStringList titles;
    // An access key has to be unique only among entries shown together, so items are compared
    // within their own menu and the titles with one another after the loop.
    for (const QMenu *menu : window->menus()) {
        titles << menu->title();
        for (const QString &caption : itemCaptions(*menu))
            EXPECT_FALSE(accessKey(caption).isNull()) << caption.toStdString();
        EXPECT_TRUE(sharedAccessKeys(itemCaptions(*menu)).empty())
            << itemCaptions(*menu).join(QStringLiteral(", ")).toStdString();
    }
    EXPECT_TRUE(sharedAccessKeys(titles).empty()) << titles.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(accessKey(titles.value(0)), QLatin1Char('F'));
}

TEST_F(EnglishImageWindowTest, picture_isTheSameAsInJapanese)
{
    // The text given here never reaches a window: imageDesign() replaces it with the content of
    // the text box.
    settings.design = sampleDesign(QString());
    ImageFrm *englishWindow = createWith(QStringLiteral("ABC"));
    ASSERT_NE(englishWindow, nullptr);
    // Without the translator, lookups fall back to the Japanese source texts for the second
    // window.
    QCoreApplication::removeTranslator(&english.translator);
    ImageFrm *japaneseWindow = createWith(QStringLiteral("ABC"));
    ASSERT_NE(japaneseWindow, nullptr);
    ASSERT_NE(japaneseWindow->windowTitle(), englishWindow->windowTitle());
    EXPECT_EQ(englishWindow->picture(), japaneseWindow->picture());
    EXPECT_EQ(paintedPicture(*englishWindow), paintedPicture(*japaneseWindow));
}

TEST_F(EnglishImageWindowTest, messagesAndDialogs_speakEnglish)
{
    createWith(QStringLiteral("  "));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, QStringLiteral("Type the text to create in the Text box."));
    EXPECT_FALSE(holdsJapanese(text1.text())) << text1.text().toStdString();

    ImageFrm *window = createWith(QStringLiteral("a/b"));
    ASSERT_NE(window, nullptr);
    // The answer has to be scripted before trigger(), which opens the dialog.
    dialogs.answerCancel();
    window->findChild<QAction *>(QStringLiteral("MNU_F_S"))->trigger();
    dialogs.answerOk(pathIn(QStringLiteral("missing.bmp")));
    window->findChild<QAction *>(QStringLiteral("MNU_F_O"))->trigger();
    ASSERT_EQ(dialogs.shown().size(), 2u);
    for (const ScriptedDialogs::Shown &shown : dialogs.shown())
        EXPECT_FALSE(holdsJapanese(shown.request.filter)) << shown.request.filter.toStdString();
    EXPECT_EQ(dialogs.shown()[0].request.fileName, QStringLiteral("Untitled"));
    // The count rises from one to two through the missing file alone; the cancelled save adds no
    // message.
    ASSERT_EQ(messages.messages().size(), 2u);
    EXPECT_EQ(messages.messages()[1].title, QStringLiteral("Open Image"));
    EXPECT_EQ(messages.messages()[1].text, QDir::toNativeSeparators(pathIn(QStringLiteral("missing.bmp"))) +
                                               QStringLiteral("\nThe file was not found."));

    // A folder under the chosen name makes the save fail without relying on file permissions.
    const QString folderPath = pathIn(QStringLiteral("folder.bmp"));
    ASSERT_TRUE(QDir().mkdir(folderPath));
    dialogs.answerOk(folderPath);
    window->findChild<QAction *>(QStringLiteral("MNU_F_S"))->trigger();
    ASSERT_EQ(messages.messages().size(), 3u);
    EXPECT_EQ(messages.messages()[2].title, QStringLiteral("Save Image"));
    EXPECT_EQ(messages.messages()[2].text,
              QDir::toNativeSeparators(folderPath) +
                  QStringLiteral("\nThe image could not be saved.\nThe destination is a folder."));
}

} // namespace
} // namespace glyfana::testing
