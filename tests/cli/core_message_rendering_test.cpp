/*
 * Runs the core's refusals and checks the message each one leaves behind. A row of the table makes
 * a failure in a temporary folder, and the test then reads the returned record twice: once with
 * the English catalogue installed and once after it is removed. The same record has to give both
 * languages, so the text is worked out when it is asked for and not when the failure happens. The
 * last test covers the opposite case, a save that succeeds and leaves an empty message.
 */
#include "core/ini/profile_file.h"
#include "core/ini/settings_file.h"
#include "core/picture/picture_loader.h"
#include "core/picture/safe_file.h"

#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTranslator>

#include <cstring>
#include <functional>

using namespace glyfana;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

// A refusal of the core's, made in a folder of the test's own, with the sentence it must give in
// each language. The folder's name holds "%1", which every sentence must show as it is.
struct RefusalCase
{
    const char *name;
    // Called with an existing folder while the English translator is installed; it returns the
    // record under test.
    std::function<UserMessage(const QString &folder)> refusal;
    // The context and source are the lookup key into the catalogue, compared as the record holds
    // them: place markers such as %1 stay unfilled here and are filled only in the two expected
    // texts below.
    const char *context;
    const char *source;
    std::function<QString(const QString &folder)> japanese;
    std::function<QString(const QString &folder)> english;
};

class CoreMessageRendering : public ::testing::TestWithParam<RefusalCase>
{
};

// The core hands back its messages untranslated, even while a translator is installed, and the
// caller renders the same record in whichever language it installs.
TEST_P(CoreMessageRendering, resultCarriesTheSource_andRendersInEachLanguage)
{
    const RefusalCase &row = GetParam();
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    // A child folder is needed because QTemporaryDir picks its own name. If a path were filled in
    // by one replacement after another, the "%1" in "100%1 sure" would be taken for a marker and
    // the sentence would come out garbled.
    const QString folder = QDir(base.path()).filePath(QStringLiteral("100%1 sure"));
    ASSERT_TRUE(QDir().mkpath(folder));

    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(GLYFANA_ENGLISH_CATALOGUE)));
    // Installed before the refusal is made, so that a core which translated too early would return
    // an English source and fail the comparison below.
    ASSERT_TRUE(QCoreApplication::installTranslator(&english));
    const UserMessage message = row.refusal(folder);
    // This check is fatal, since the text that follows means nothing for a record without a
    // source.
    ASSERT_NE(message.source(), nullptr);
    EXPECT_STREQ(message.context(), row.context);
    EXPECT_STREQ(message.source(), row.source);
    EXPECT_EQ(message.text().toStdString(), row.english(folder).toStdString());

    // With no translator installed the lookup falls back to the source text, which is Japanese, so
    // no Japanese catalogue has to be loaded.
    QCoreApplication::removeTranslator(&english);
    EXPECT_EQ(message.text().toStdString(), row.japanese(folder).toStdString());
}

// The expected sentences show paths with the platform's separators, as the messages do, while the
// tests build them with "/".
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, CoreMessageRendering,
    ::testing::Values(
        RefusalCase{
            "missingPicture",
            [](const QString &folder) { return loadPicture(folder + QStringLiteral("/absent.bmp")).error; },
            "PictureMessages", "ファイルが見つかりません。",
            [](const QString &) { return QString::fromUtf16(u"ファイルが見つかりません。"); },
            [](const QString &) { return QStringLiteral("The file was not found."); }},
        RefusalCase{"bytesNotAPicture",
                    [](const QString &) { return loadPictureFromBytes(QByteArrayLiteral("hello")).error; },
                    "PictureMessages", "画像ファイルとして読み込めません。",
                    [](const QString &) { return QString::fromUtf16(u"画像ファイルとして読み込めません。"); },
                    [](const QString &) { return QStringLiteral("The file cannot be read as an image."); }},
        // A message within a message: the reason a profile file gives, inside the settings
        // file's sentence, is rendered in the same language.
        RefusalCase{"folderAsSettingsFile",
                    [](const QString &folder) { return readSettingsValues(folder).description; },
                    "SettingsFile", "設定ファイル「%1」を読み込めません。\n%2",
                    [](const QString &folder) {
                        // Joined with + and not with arg(), so the "%1" in the folder's name
                        // cannot be replaced in the expected text itself. The part after the line
                        // break is the inner message's whole sentence.
                        return QString::fromUtf16(u"設定ファイル「") + native(folder) +
                               QString::fromUtf16(u"」を読み込めません。\nフォルダーです。");
                    },
                    [](const QString &folder) {
                        return QString::fromUtf16(u"The settings file “") + native(folder) +
                               QString::fromUtf16(u"” cannot be read.\nIt is a folder.");
                    }},
        RefusalCase{"missingSettingsFile",
                    [](const QString &folder) {
                        // The path now holds both "%1", from the folder, and "%2", from the file
                        // name; both must come through untouched.
                        return readSettingsValues(folder + QStringLiteral("/%2.ini")).description;
                    },
                    "SettingsFile", "設定ファイル「%1」が見つかりません。",
                    [](const QString &folder) {
                        return QString::fromUtf16(u"設定ファイル「") +
                               native(folder + QStringLiteral("/%2.ini")) +
                               QString::fromUtf16(u"」が見つかりません。");
                    },
                    [](const QString &folder) {
                        return QString::fromUtf16(u"The settings file “") +
                               native(folder + QStringLiteral("/%2.ini")) +
                               QString::fromUtf16(u"” was not found.");
                    }},
        RefusalCase{"saveOverAFolder",
                    [](const QString &folder) {
                        // The folder stands where the file should go, so the save is refused
                        // although the path exists.
                        return saveBytes(folder, SaveRule::RegularFilesOnly, QByteArrayLiteral("x")).error;
                    },
                    "SafeFile", "保存先はフォルダです。",
                    [](const QString &) { return QString::fromUtf16(u"保存先はフォルダです。"); },
                    [](const QString &) { return QStringLiteral("The destination is a folder."); }},
        RefusalCase{
            "sectionNameThatCannotBeWritten",
            [](const QString &) {
                ProfileFile file;
                // No file on disk is involved: the refusal comes from setting a value under a name
                // that holds "]", the character that closes a section heading.
                return file.setValue(u"a]b", u"key", u"value").error;
            },
            "ProfileFile", "セクション名「%1」は書き込めません。",
            [](const QString &) { return QString::fromUtf16(u"セクション名「a]b」は書き込めません。"); },
            [](const QString &) {
                return QString::fromUtf16(u"The section name “a]b” cannot be written.");
            }}),
    RowName());

// What a result holds when nothing went wrong: no message at all.
TEST(CoreMessageRendering, successCarriesNoMessage)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const WriteResult written = saveBytes(folder.filePath(QStringLiteral("a.bin")),
                                          SaveRule::RegularFilesOnly, QByteArrayLiteral("x"));
    ASSERT_TRUE(written.ok);
    EXPECT_TRUE(written.error.isEmpty());
    // A message without a source still answers text() with an empty string, so a caller may render
    // it without checking first.
    EXPECT_EQ(written.error.source(), nullptr);
    EXPECT_TRUE(written.error.text().isEmpty());
}

} // namespace
