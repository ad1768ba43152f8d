/*
 * Checks how --settings works with the other options, by drawing the same text twice and comparing
 * the files byte for byte. One run takes its design from a stored file, the other spells it out as
 * options; the order of the arguments decides which value wins, the later one replacing the
 * earlier. A second set of tests covers settings that can't be used, which must end with status 1,
 * one line naming the option, and no output. The first set shares the stored file that SetUp
 * writes anew for each test.
 */
#include "cli_test_support.h"

#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <ostream>
#include <vector>

using namespace glyfana::testing;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

// A design far from the defaults: shadow type, a smaller bold size, colours of no preset.
const QByteArray kStoredDesign =
    "[Font]\r\nFontSize=40\r\nFontBold=1\r\n[Width]\r\nSolid=9\r\n[View]\r\nType= 4\r\n"
    "[Color]\r\nColor0=3158064\r\nColor1=255\r\nColor2=65280\r\nColor4=1193046\r\n";
// The same design as options (colours as #RRGGBB; the file holds 0x00BBGGRR).
const QStringList kSameAsOptions{
    QStringLiteral("--size"),   QStringLiteral("40"),       QStringLiteral("--bold"),
    QStringLiteral("--solid"),  QStringLiteral("9"),        QStringLiteral("--type"),
    QStringLiteral("4"),        QStringLiteral("--color1"), QStringLiteral("#303030"),
    QStringLiteral("--color2"), QStringLiteral("#ff0000"),  QStringLiteral("--color3"),
    QStringLiteral("#00ff00")};

class SettingsOption : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_settings = m_dir.filePath(QStringLiteral("design.ini"));
        // The file object is local, so it is closed and its contents are on disk before a test
        // starts the renderer.
        QFile file(m_settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kStoredDesign);
    }

    // The picture written for the arguments (after --text), or empty when the run failed.
    QByteArray render(const QStringList &arguments)
    {
        // The counter gives every run its own file, out1.bmp, then out2.bmp, so a failed run can't
        // return the picture of the one before.
        const QString output = m_dir.filePath(QStringLiteral("out%1.bmp").arg(++m_runs));
        // The text comes first and the output last, with the caller's arguments between them in
        // their given order, which the order tests rely on.
        const RunResult run = runRenderer(QStringList{QStringLiteral("--text"), QStringLiteral("Ab")} +
                                          arguments + QStringList{QStringLiteral("-o"), output});
        EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        QFile file(output);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    QString m_settings;
    int m_runs = 0;
};

// The comparison with a plain run proves that the design differs visibly from the defaults;
// otherwise a file that was ignored could pass.
TEST_F(SettingsOption, settingsFile_drawsItsDesign)
{
    const QByteArray fromFile = render({QStringLiteral("--settings"), m_settings});
    // A failed run yields an empty array, and two of those would compare equal.
    ASSERT_FALSE(fromFile.isEmpty());
    EXPECT_EQ(fromFile, render(kSameAsOptions));
    EXPECT_NE(fromFile, render({}));
}

// On the right --size appears twice, 40 and then 30, so the test also needs a repeated option to
// take its last value.
TEST_F(SettingsOption, optionsAfterTheFile_changeSingleValues)
{
    EXPECT_EQ(render({QStringLiteral("--settings"), m_settings, QStringLiteral("--size"),
                      QStringLiteral("30"), QStringLiteral("--color3"), QStringLiteral("#0000ff")}),
              render(kSameAsOptions + QStringList{QStringLiteral("--size"), QStringLiteral("30"),
                                                  QStringLiteral("--color3"), QStringLiteral("#0000ff")}));
}

// The size, type and colour given first are all present in the file too, so nothing of them may
// remain in the picture.
TEST_F(SettingsOption, optionsBeforeTheFile_areOverriddenByIt)
{
    EXPECT_EQ(render({QStringLiteral("--size"), QStringLiteral("70"), QStringLiteral("--type"),
                      QStringLiteral("2"), QStringLiteral("--color2"), QStringLiteral("#123456"),
                      QStringLiteral("--settings"), m_settings}),
              render(kSameAsOptions));
}

// The file's Color4=1193046 is 0x123456, read as blue 0x12, green 0x34, red 0x56, which gives
// #563412 for --color5; the keys count from 0 and the options from 1.
TEST_F(SettingsOption, typeAfterTheFile_appliesItsPresetOverTheFileColours)
{
    // Type 2's preset sets colours 1 to 4; colour 5 stays as the file has it.
    EXPECT_EQ(
        render({QStringLiteral("--settings"), m_settings, QStringLiteral("--type"), QStringLiteral("2")}),
        render({QStringLiteral("--size"), QStringLiteral("40"), QStringLiteral("--bold"),
                QStringLiteral("--solid"), QStringLiteral("9"), QStringLiteral("--type"), QStringLiteral("2"),
                QStringLiteral("--color5"), QStringLiteral("#563412")}));
}

struct RefusedSettingsCase
{
    const char *name;
    QByteArray contents; // null: no file; "dir": a folder at the path
};

class RefusedSettings : public ::testing::TestWithParam<RefusedSettingsCase>
{
};

TEST_P(RefusedSettings, exitOne_oneLineNamingTheOption_noFileWritten)
{
    QTemporaryDir folder;
    const QString settings = folder.filePath(QStringLiteral("design.ini"));
    const RefusedSettingsCase &row = GetParam();
    // The marker is tested first, since "dir" is not null and would otherwise be written as the
    // contents of a file.
    if (row.contents == "dir") {
        ASSERT_TRUE(QDir().mkdir(settings));
    } else if (!row.contents.isNull()) {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(row.contents);
    }
    const QString output = folder.filePath(QStringLiteral("out.bmp"));
    const RunResult run = runRenderer({QStringLiteral("--text"), QStringLiteral("A"),
                                       QStringLiteral("--settings"), settings, QStringLiteral("-o"), output});
    EXPECT_EQ(run.exitCode, 1);
    const QString message = QString::fromUtf8(run.standardError).trimmed();
    EXPECT_FALSE(message.contains(QLatin1Char('\n'))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("--settings"))) << message.toStdString();
    EXPECT_FALSE(QFile::exists(output));
}

// In the last row FontSize is a known key but stands under [Other] instead of [Font], so the
// section has to match as well for a key to count.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedSettings,
    ::testing::Values(RefusedSettingsCase{"missing", QByteArray()}, RefusedSettingsCase{"folder", "dir"},
                      RefusedSettingsCase{"noneOfTheKeys", "[Other]\r\nFontSize=40\r\n"}),
    RowName());

} // namespace
