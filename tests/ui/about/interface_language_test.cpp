/*
 * Checks how the interface language is chosen and what the choice does to the texts shown. Lists
 * of preferred locales are mapped to English or Japanese, then the translators are installed on
 * the application object and sample strings looked up through it. The last tests read the captions
 * of a real About box and the link error messages under the English interface. Translators act on
 * the whole process, so the tests that install them directly also delete them again before they
 * end.
 */
#include "support/interface_texts.h"
#include "support/named_rows.h"
#include "ui/about/about_frm.h"
#include "ui/about/url_jump.h"
#include "ui/app/interface_language.h"
#include "ui/app/qt_translations.h"
#include "ui/platform/scripted_platform.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>

#include <optional>

namespace glyfana::testing {
namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

// The words must match those given in GLYFANA_EXPECTED_LANGUAGE, since the system locale test
// compares the two as text. Comparing words also makes a failure readable.
QString nameOf(InterfaceLanguage language)
{
    return language == InterfaceLanguage::English ? QStringLiteral("English") : QStringLiteral("Japanese");
}

struct LocaleRow
{
    const char *name;
    QStringList uiLanguages;
    InterfaceLanguage expected;
};

class InterfaceLanguageTable : public ::testing::TestWithParam<LocaleRow>
{
};

// The languages as Qt gives them for a locale name, or as written where Qt's C locale has none.
TEST_P(InterfaceLanguageTable, choosesTheLanguageOfTheFirstPreference)
{
    EXPECT_EQ(nameOf(interfaceLanguageFor(GetParam().uiLanguages)), nameOf(GetParam().expected));
}

// Japanese is the result for a Japanese first preference, and also for the C locale and an empty
// list. Other languages, such as German or Chinese, get English. With en-GB before ja the first
// entry decides, so the later Japanese one does not count.
INSTANTIATE_TEST_SUITE_P(
    Locales, InterfaceLanguageTable,
    ::testing::Values(
        LocaleRow{"en_US", QLocale(QStringLiteral("en_US")).uiLanguages(), InterfaceLanguage::English},
        LocaleRow{"ja_JP", QLocale(QStringLiteral("ja_JP")).uiLanguages(), InterfaceLanguage::Japanese},
        LocaleRow{"de_DE", QLocale(QStringLiteral("de_DE")).uiLanguages(), InterfaceLanguage::English},
        LocaleRow{"zh_CN", QLocale(QStringLiteral("zh_CN")).uiLanguages(), InterfaceLanguage::English},
        LocaleRow{"C", QLocale::c().uiLanguages(), InterfaceLanguage::Japanese},
        LocaleRow{"CNamedByQt", {QStringLiteral("C")}, InterfaceLanguage::Japanese},
        LocaleRow{"none", {}, InterfaceLanguage::Japanese},
        LocaleRow{"englishBeforeJapanese",
                  {QStringLiteral("en-GB"), QStringLiteral("ja")},
                  InterfaceLanguage::English},
        LocaleRow{"japaneseBeforeEnglish",
                  {QStringLiteral("ja"), QStringLiteral("en-GB")},
                  InterfaceLanguage::Japanese}),
    RowName());

// CTest runs this case again under other locales, telling it the language to expect; without that
// it runs in the tests' own Japanese locale.
TEST(SystemInterfaceLanguage, followsTheLocaleOfTheEnvironment)
{
    const QString expected = qEnvironmentVariableIsSet("GLYFANA_EXPECTED_LANGUAGE")
                                 ? qEnvironmentVariable("GLYFANA_EXPECTED_LANGUAGE")
                                 : QStringLiteral("Japanese");
    EXPECT_EQ(nameOf(systemInterfaceLanguage()), expected)
        << QLocale::system().uiLanguages().join(QLatin1Char(',')).toStdString();
}

TEST(InterfaceTranslations, english_isBuiltInAndLeavesQtInEnglish)
{
    ASSERT_TRUE(installInterfaceTranslations(*QCoreApplication::instance(), InterfaceLanguage::English));
    // The Japanese source text is the lookup key, so context and text must match the window's own
    // string exactly; otherwise translate() hands back the key.
    const QString title = QCoreApplication::translate("glyfana::AboutFrm", "Glyfanaのバージョン情報");
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    // The looked-up strings are kept first, because deleting a QTranslator also removes it from
    // the application. findChildren() returns a separate list, so deleting while looping over it
    // does not disturb the loop.
    for (QTranslator *translator : QCoreApplication::instance()->findChildren<QTranslator *>())
        delete translator;
    EXPECT_EQ(title, QStringLiteral("About Glyfana"));
    EXPECT_EQ(cancel, QStringLiteral("Cancel"));
    // With the translators gone the lookup falls back to the Japanese source text, which shows
    // that nothing leaks into later tests.
    EXPECT_EQ(QCoreApplication::translate("glyfana::AboutFrm", "Glyfanaのバージョン情報"),
              QString::fromUtf16(u"Glyfanaのバージョン情報"));
}

TEST(InterfaceTranslations, japanese_keepsTheWindowsAsWrittenAndGivesQtJapanese)
{
    // The Japanese for Qt's own strings comes from Qt's translation file, so without it the test
    // is skipped instead of failed.
    if (!QFileInfo::exists(qtTranslationsFile()))
        GTEST_SKIP() << "Qt's translations are not installed: " << qtTranslationsFile().toStdString();
    ASSERT_TRUE(installInterfaceTranslations(*QCoreApplication::instance(), InterfaceLanguage::Japanese));
    const QString title = QCoreApplication::translate("glyfana::AboutFrm", "Glyfanaのバージョン情報");
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    for (QTranslator *translator : QCoreApplication::instance()->findChildren<QTranslator *>())
        delete translator;
    // The window title is expected to equal its key, while Cancel must change: the program's texts
    // are already Japanese and Qt's are not.
    EXPECT_EQ(title, QString::fromUtf16(u"Glyfanaのバージョン情報"));
    EXPECT_EQ(cancel, QString::fromUtf16(u"キャンセル"));
}

TEST(EnglishAboutBox, captions_areEnglish)
{
    // Has to be in place before the box is made and stay in scope while its texts are read.
    EnglishInterface english;
    ASSERT_TRUE(english.loaded);
    ScriptedLinkLauncher links;
    RecordingMessageBoxes messages;
    QPointer<AboutFrm> box = AboutFrm::showAbout(links, messages);
    ASSERT_TRUE(box);
    const std::vector<ShownText> texts = shownTexts(*box);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("About Glyfana"));
    for (const ShownText &shown : texts) {
        EXPECT_FALSE(shown.text.trimmed().isEmpty()) << shown.where.toStdString();
        EXPECT_FALSE(holdsJapanese(shown.text))
            << shown.where.toStdString() << ": " << shown.text.toStdString();
    }
    box->close();
    // Carries out any deletion that close() has deferred now, while links and messages still
    // exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(EnglishAboutBox, linkErrors_areEnglish)
{
    EnglishInterface english;
    ASSERT_TRUE(english.loaded);
    int described = 0;
    // Goes through the results 0 to 32. The ones with a message are 0, 2, 3, 5, 8 and 26 to 32,
    // which makes the 12 expected below; the count keeps the loop from passing with no message
    // looked at.
    for (int result = 0; result <= 32; ++result) {
        if (const std::optional<QString> message = UrlJumpModule::jumpUrlMessage(result)) {
            ++described;
            EXPECT_FALSE(holdsJapanese(*message)) << result << ": " << message->toStdString();
        }
    }
    EXPECT_EQ(described, 12);
    ScriptedLinkLauncher links;
    // Result 2 is one of those with a message, so exactly one box must be recorded and its title
    // can be read.
    links.result = 2;
    RecordingMessageBoxes messages;
    UrlJumpModule::JumpUrl(QStringLiteral("https://example.org/"), links, messages, nullptr);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].title, QStringLiteral("Error"));
}

} // namespace
} // namespace glyfana::testing
