/*
 * Starts the renderer as a separate process with command lines it must refuse, and checks that the
 * message on standard error carries the program's prefix and holds no Japanese characters. The
 * test crosses the table of refusals with three locales. For each pair, SetUp lays out a fresh
 * folder with the files the rows point at, then runIn puts that folder's path into the arguments
 * and runs the program under the chosen locale.
 */
#include "cli_test_support.h"

#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <tuple>
#include <vector>

using namespace glyfana::testing;

namespace {

using glyfana::testing::PrintTo;

// Looks at one UTF-16 unit: kana and CJK punctuation (0x3000 to 0x30FF), the main block of
// ideographs, and the full-width and half-width forms. A character stored as a surrogate pair
// matches none of the ranges.
bool isJapanese(QChar character)
{
    const char16_t unit = character.unicode();
    return (unit >= 0x3000 && unit <= 0x30FF) || (unit >= 0x4E00 && unit <= 0x9FFF) ||
           (unit >= 0xFF00 && unit <= 0xFFEF);
}

struct RefusalCase
{
    const char *name;
    std::vector<const char *> arguments; // "FOLDER/" stands for the test's folder
    int exitStatus;
};

// A refusal of each kind whose reason comes from the core or the system.
const RefusalCase kRefusals[] = {
    {"badPicture", {"--picture", "FOLDER/bad.bmp", "-o", "FOLDER/out.png"}, 1},
    {"missingPicture", {"--picture", "FOLDER/missing.bmp", "-o", "FOLDER/out.png"}, 1},
    {"pictureFolder", {"--picture", "FOLDER/folder.bmp", "-o", "FOLDER/out.png"}, 1},
    {"badSettings", {"--settings", "FOLDER/bad.ini", "--text", "a", "-o", "FOLDER/out.png"}, 1},
    {"missingSettings", {"--settings", "FOLDER/missing.ini", "--text", "a", "-o", "FOLDER/out.png"}, 1},
    {"settingsFolder", {"--settings", "FOLDER/folder.bmp", "--text", "a", "-o", "FOLDER/out.png"}, 1},
    {"outputUnderAFile", {"--text", "a", "-o", "FOLDER/bad.bmp/out.png"}, 1},
    {"missingBatch", {"--batch", "FOLDER/missing.txt", "--out-dir", "FOLDER/"}, 1},
};

class RendererMessages : public ::testing::TestWithParam<std::tuple<RefusalCase, const char *>>
{
protected:
    // The table's missing.* paths must stay absent, so nothing here may create them.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        QFile bad(m_folder.filePath(QStringLiteral("bad.bmp")));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("BM not a picture");
        bad.close();
        QFile settings(m_folder.filePath(QStringLiteral("bad.ini")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Nothing]\nHere=1\n");
        settings.close();
        // Serves both the picture row and the settings row that name a folder where a file is
        // expected.
        ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("folder.bmp")));
    }

    RunResult runIn(const std::vector<const char *> &arguments, const QString &locale) const
    {
        QStringList expanded;
        for (const char *argument : arguments)
            expanded << QString::fromLatin1(argument).replace(QStringLiteral("FOLDER/"),
                                                              m_folder.path() + QLatin1Char('/'));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // All four are set so that none inherited from the caller's environment can win; LC_ALL,
        // for one, overrides LANG.
        for (const char *name : {"LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            environment.insert(QString::fromLatin1(name), locale);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(GLYFANA_RENDER_PATH), expanded);
        // Puts standard input at its end, so a run that reads it can't hang waiting for more.
        process.closeWriteChannel();
        process.waitForFinished(120000);
        // A crash is turned into -1, so it can't be taken for the expected exit status 1.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardError(), process.readAllStandardOutput()};
    }

    QTemporaryDir m_folder;
};

TEST_P(RendererMessages, refusalIsEnglishWhateverTheLocale)
{
    const auto &[row, locale] = GetParam();
    const RunResult run = runIn(row.arguments, QString::fromLatin1(locale));
    EXPECT_EQ(run.exitCode, row.exitStatus);
    const QString message = QString::fromUtf8(run.standardError);
    EXPECT_TRUE(message.startsWith(QStringLiteral("glyfana-render: "))) << message.toStdString();
    EXPECT_TRUE(std::none_of(message.begin(), message.end(), isJapanese)) << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Refusals, RendererMessages,
                         ::testing::Combine(::testing::ValuesIn(kRefusals),
                                            ::testing::Values("ja_JP.UTF-8", "C", "de_DE.UTF-8")),
                         [](const auto &instance) {
                             // Test names may hold only letters, digits and underscores, so
                             // badPicture with ja_JP.UTF-8 becomes badPicture_ja_JP_UTF_8.
                             std::string locale = std::get<1>(instance.param);
                             std::replace_if(
                                 locale.begin(), locale.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return std::string(std::get<0>(instance.param).name) + "_" + locale;
                         });

} // namespace
