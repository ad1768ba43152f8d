/*
 * Saves designs with lettering effects and reads them back, checking both the bytes of the
 * [Effects] section and the effects that return. Data goes from a Design through settingsLines()
 * and writeSettingsFile() into the file, then through readSettingsValues() and applySettings()
 * onto a default design. linesOf() and reopened() in the base fixture wrap steps of the two
 * halves, also for the derived parameter tests. An unused effect adds no line to a new file, and a
 * value that cannot be read leaves its effect off.
 */
#include "core/ini/settings_effects.h"
#include "core/ini/settings_file.h"

#include "support/named_rows.h"
#include "support/temporary_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <string>

namespace glyfana {
namespace {

using glyfana::testing::RowName;

const QStringList kFontList{QStringLiteral("IPAPGothic")};

class SettingsEffectsTest : public testing::TemporaryFilesTest
{
protected:
    // Passes on the file to be written, because the Ground line depends on where that file lies: a
    // picture in the same folder is stored by its name alone, one elsewhere by its full path.
    QList<SettingsEntry> linesOf(const Design &design, const QString &file) const
    {
        return settingsLines(design, file);
    }

    // Starts from a fresh default design, which has no effects, so the effects in the result came
    // from the file.
    Design reopened(const QString &file) const
    {
        const SettingsRead read = readSettingsValues(file);
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_FALSE(read.refused()) << read.description.text().toStdString();
        return applySettings(read.values, defaultDesign(kFontList), kFontList);
    }
};

TEST_F(SettingsEffectsTest, designWithoutEffects_writesTheSameBytesAsBefore)
{
    const QString plain = path(QStringLiteral("plain.ini"));
    const QString withEffectsLines = path(QStringLiteral("effects.ini"));
    const Design design = defaultDesign(kFontList);
    // With the Effects entries taken out, these are the lines of a design that knows no effects.
    // Both files must then have the same bytes.
    QList<SettingsEntry> withoutEffects = settingsLines(design);
    withoutEffects.removeIf(
        [](const SettingsEntry &entry) { return entry.section == QLatin1String("Effects"); });
    ASSERT_TRUE(writeSettingsFile(plain, withoutEffects).ok);
    ASSERT_TRUE(writeSettingsFile(withEffectsLines, linesOf(design, withEffectsLines)).ok);
    EXPECT_EQ(contents(withEffectsLines), contents(plain));
    EXPECT_FALSE(contents(plain).contains("Effects"));
}

struct EffectRow
{
    const char *name;
    std::function<void(LetteringEffects &)> set;
    const char *line; // the one line the file gains
};

class SettingsEffectRoundTrip : public SettingsEffectsTest, public ::testing::WithParamInterface<EffectRow>
{
};

TEST_P(SettingsEffectRoundTrip, onlyTheUsedKeyIsWrittenAndReadsBack)
{
    const QString file = path(QStringLiteral("design.ini"));
    Design design = defaultDesign(kFontList);
    GetParam().set(design.effects);
    ASSERT_TRUE(writeSettingsFile(file, linesOf(design, file)).ok);
    const QByteArray bytes = contents(file);
    const QByteArray line = QByteArray(GetParam().line) + "\r\n";
    // Matching from the section header to the end of the file shows that this line is the only one
    // in [Effects] and that the section comes last.
    EXPECT_TRUE(bytes.endsWith("[Effects]\r\n" + line)) << bytes.toStdString();
    EXPECT_EQ(reopened(file).effects, design.effects);
}

INSTANTIATE_TEST_SUITE_P(
    Effects, SettingsEffectRoundTrip,
    ::testing::Values(EffectRow{"gradientOfTheFace",
                                [](LetteringEffects &e) {
                                    // Keys count from 1 and the array from 0, so index 4 is
                                    // written as Gradient5.
                                    e.gradients[4] = Gradient{rgbColour(0x12, 0xAB, 0xEF), 90};
                                },
                                "Gradient5=#12ABEF,90"},
                      EffectRow{"gradientOfTheShadowSlot",
                                [](LetteringEffects &e) {
                                    // Parts below 16 are padded to two hex digits: 255, 0, 1
                                    // becomes FF0001. The angle 359 is taken, while 360 is among
                                    // the bad values further down.
                                    e.gradients[1] = Gradient{rgbColour(255, 0, 1), 359};
                                },
                                "Gradient2=#FF0001,359"},
                      EffectRow{"glow",
                                [](LetteringEffects &e) {
                                    e.glow = Glow{50, rgbColour(0, 0, 0)};
                                },
                                "Glow=50,#000000"},
                      EffectRow{"softShadow", [](LetteringEffects &e) { e.softShadow = 7; }, "SoftShadow=7"}),
    RowName());

TEST_F(SettingsEffectsTest, groundPicture_isKeptOnlyWhenAskedAndBesideTheFileByItsName)
{
    const QString file = path(QStringLiteral("design.ini"));
    Design design = defaultDesign(kFontList);
    // No photo.png is created, so saving and reading have to work from the path alone.
    // keepInSettings is off at first, and the ground must then leave no trace in the file.
    design.effects.ground =
        GroundPicture{QImage(), GroundFit::Tile, path(QStringLiteral("photo.png")), false};
    ASSERT_TRUE(writeSettingsFile(file, linesOf(design, file)).ok);
    EXPECT_FALSE(contents(file).contains("Ground"));
    EXPECT_FALSE(reopened(file).effects.ground);

    design.effects.ground->keepInSettings = true;
    ASSERT_TRUE(writeSettingsFile(file, linesOf(design, file)).ok);
    EXPECT_TRUE(contents(file).endsWith("[Effects]\r\nGround=photo.png\r\nGroundFit=tile\r\n"));
    // The bare name is joined to the settings file's folder again on reading, so the ground that
    // returns equals the one saved.
    EXPECT_EQ(reopened(file).effects.ground, design.effects.ground);

    // Elsewhere, the whole path; a relative one is read from the settings file's folder.
    QDir(m_dir.path()).mkdir(QStringLiteral("sub"));
    const QString deeper = path(QStringLiteral("sub/design.ini"));
    ASSERT_TRUE(writeSettingsFile(deeper, linesOf(design, deeper)).ok);
    EXPECT_TRUE(contents(deeper).contains(
        "Ground=" + QFileInfo(path(QStringLiteral("photo.png"))).absoluteFilePath().toUtf8()));
    // This replaces the saved file with one that has no GroundFit line, so the fit has to fall
    // back to Cover.
    write(deeper, "[Effects]\r\nGround=../photo.png\r\n");
    // ground may be empty, so it is checked before -> reaches into it.
    ASSERT_TRUE(reopened(deeper).effects.ground);
    EXPECT_EQ(reopened(deeper).effects.ground->path,
              QFileInfo(path(QStringLiteral("photo.png"))).absoluteFilePath());
    EXPECT_EQ(reopened(deeper).effects.ground->fit, GroundFit::Cover);
}

TEST_F(SettingsEffectsTest, effectTurnedOff_isClearedInAFileThatHeldIt)
{
    const QString file = path(QStringLiteral("design.ini"));
    Design design = defaultDesign(kFontList);
    design.effects.glow = Glow{5, rgbColour(1, 2, 3)};
    design.effects.softShadow = 3;
    ASSERT_TRUE(writeSettingsFile(file, linesOf(design, file)).ok);
    design.effects = {};
    // Leaving out the unused effects would not be enough here: the old Glow and SoftShadow lines
    // would stay in the file and bring both effects back on reopening.
    ASSERT_TRUE(writeSettingsFile(file, linesOf(design, file)).ok);
    EXPECT_EQ(reopened(file).effects, LetteringEffects{});
    // The file held no Gradient keys, and saving a design without effects must not add them.
    EXPECT_FALSE(contents(file).contains("Gradient"));
}

struct BadValueRow
{
    const char *name;
    const char *line;
};

class SettingsEffectBadValue : public SettingsEffectsTest, public ::testing::WithParamInterface<BadValueRow>
{
};

TEST_P(SettingsEffectBadValue, readsAsNoEffect)
{
    const QString file = path(QStringLiteral("bad.ini"));
    // Solid=3 marks this as a settings file, so it is not refused whatever becomes of the bad
    // line.
    write(file, QByteArray("[Width]\r\nSolid=3\r\n[Effects]\r\n") + GetParam().line + "\r\n");
    EXPECT_EQ(reopened(file).effects, LetteringEffects{});
}

// A colour needs # and six hex digits. The texts -12345, 0x12ab and 12 456 are six characters
// long, so checking the length alone would let them through, and number parsers commonly accept a
// sign or a 0x prefix. The angle 360 and the glow 51 are one more than the values 359 and 50 that
// the round trip above takes. Gradient1 is not taken even with a well-formed value.
INSTANTIATE_TEST_SUITE_P(Values, SettingsEffectBadValue,
                         ::testing::Values(BadValueRow{"shortColour", "Gradient2=#12345,90"},
                                           BadValueRow{"longColour", "Gradient2=#1234567,90"},
                                           BadValueRow{"notHex", "Gradient3=#12G456,90"},
                                           BadValueRow{"signedHex", "Gradient3=#-12345,90"},
                                           BadValueRow{"noHash", "Gradient3=123456,90"},
                                           BadValueRow{"hexPrefix", "Gradient3=#0x12ab,90"},
                                           BadValueRow{"blankInside", "Gradient3=#12 456,90"},
                                           BadValueRow{"angleTooLarge", "Gradient4=#123456,360"},
                                           BadValueRow{"angleNegative", "Gradient4=#123456,-1"},
                                           BadValueRow{"angleMissing", "Gradient5=#123456"},
                                           BadValueRow{"colourOneTakesNone", "Gradient1=#123456,90"},
                                           BadValueRow{"glowTooWide", "Glow=51,#000000"},
                                           BadValueRow{"glowWithoutColour", "Glow=5"},
                                           BadValueRow{"softShadowNotANumber", "SoftShadow=soft"},
                                           BadValueRow{"softShadowTooWide", "SoftShadow=51"}),
                         RowName());

TEST_F(SettingsEffectsTest, fileHoldingOnlyEffects_isASettingsFile)
{
    const QString file = path(QStringLiteral("only.ini"));
    // SoftShadow alone is enough for the file to be recognised; otherwise reopened() would report
    // a refusal.
    write(file, "[Effects]\r\nSoftShadow=4\r\n");
    EXPECT_EQ(reopened(file).effects.softShadow, 4);
}

} // namespace
} // namespace glyfana
