#include "core/text/face_names.h"

#include "core/text/qstring_printer.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>

#include <QSet>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace glyfana {
namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

struct ResolutionCase
{
    const char *name;
    const char16_t *face;
    QStringList fontList;
    const char16_t *selected; // empty: the face is not available
};

class FaceResolution : public ::testing::TestWithParam<ResolutionCase>
{
};

TEST_P(FaceResolution, faceAgainstFontList_selectsListedEntryOrStandIn)
{
    // Qt treats a null string and an empty one as equal, so either counts as the answer that no
    // face is available.
    EXPECT_EQ(resolveFaceName(QString::fromUtf16(GetParam().face), GetParam().fontList),
              QString::fromUtf16(GetParam().selected));
}

// Builds a font list from UTF-16 literals, so that Japanese names can be written directly in the
// table.
QStringList list(std::initializer_list<const char16_t *> names)
{
    QStringList families;
    for (const char16_t *name : names)
        families << QString::fromUtf16(name);
    return families;
}

// A machine with every stand-in, listed in an order unlike the preferences.
const QStringList kEveryStandIn =
    list({u"DejaVu Serif", u"DejaVu Sans", u"Noto Sans CJK JP", u"Noto Sans Mono CJK JP",
          u"Noto Serif CJK JP", u"VL PGothic", u"VL Gothic", u"IPAMincho", u"IPAPMincho", u"IPAGothic",
          u"IPAPGothic", u"Liberation Serif", u"Liberation Sans"});

INSTANTIATE_TEST_SUITE_P(
    Names, FaceResolution,
    ::testing::Values(
        ResolutionCase{"listedFace", u"Foo Sans", list({u"IPAPGothic", u"Foo Sans"}), u"Foo Sans"},
        // The installed IPA fonts also go by their Japanese names.
        ResolutionCase{"japaneseNameOfMincho", u"IPA明朝", kEveryStandIn, u"IPAMincho"},
        ResolutionCase{"japaneseNameOfProportionalGothic", u"IPA Pゴシック", kEveryStandIn, u"IPAPGothic"},
        ResolutionCase{"japaneseNameInOtherCase", u"ipa明朝", kEveryStandIn, u"IPAMincho"},
        ResolutionCase{"japaneseNameOfUnlistedFamily", u"IPA明朝", list({u"IPAPGothic"}), u""},
        ResolutionCase{"listedWindowsFaceWinsOverStandIn", u"ＭＳ Ｐゴシック",
                       list({u"IPAPGothic", u"ＭＳ Ｐゴシック"}), u"ＭＳ Ｐゴシック"},
        ResolutionCase{"proportionalGothic", u"ＭＳ Ｐゴシック", kEveryStandIn, u"IPAPGothic"},
        ResolutionCase{"proportionalGothicLatinName", u"MS PGothic", kEveryStandIn, u"IPAPGothic"},
        ResolutionCase{"proportionalGothicSecondChoice", u"ＭＳ Ｐゴシック",
                       list({u"Noto Sans CJK JP", u"VL PGothic"}), u"VL PGothic"},
        ResolutionCase{"proportionalGothicThirdChoice", u"ＭＳ Ｐゴシック", list({u"Noto Sans CJK JP"}),
                       u"Noto Sans CJK JP"},
        ResolutionCase{"proportionalGothicNotFixedPitch", u"ＭＳ Ｐゴシック", list({u"IPAGothic"}), u""},
        ResolutionCase{"fixedGothic", u"ＭＳ ゴシック", kEveryStandIn, u"IPAGothic"},
        ResolutionCase{"fixedGothicLatinName", u"MS Gothic", list({u"VL Gothic", u"VL PGothic"}),
                       u"VL Gothic"},
        ResolutionCase{"fixedGothicThirdChoice", u"ＭＳ ゴシック", list({u"Noto Sans Mono CJK JP"}),
                       u"Noto Sans Mono CJK JP"},
        ResolutionCase{"proportionalMincho", u"ＭＳ Ｐ明朝", kEveryStandIn, u"IPAPMincho"},
        ResolutionCase{"minchoSecondChoice", u"ＭＳ 明朝", list({u"IPAMincho"}), u"IPAMincho"},
        ResolutionCase{"minchoThirdChoice", u"ＭＳ Ｐ明朝", list({u"Noto Serif CJK JP"}),
                       u"Noto Serif CJK JP"},
        ResolutionCase{"uiGothic", u"MS UI Gothic", kEveryStandIn, u"IPAPGothic"},
        ResolutionCase{"meiryoWithoutIpa", u"メイリオ", list({u"VL PGothic", u"Noto Sans CJK JP"}),
                       u"Noto Sans CJK JP"},
        ResolutionCase{"meiryoLatinName", u"Meiryo", kEveryStandIn, u"IPAPGothic"},
        ResolutionCase{"timesNewRoman", u"Times New Roman", kEveryStandIn, u"Liberation Serif"},
        ResolutionCase{"timesNewRomanWithoutLiberation", u"Times New Roman", list({u"DejaVu Serif"}),
                       u"DejaVu Serif"},
        ResolutionCase{"arial", u"Arial", kEveryStandIn, u"Liberation Sans"},
        ResolutionCase{"arialWithoutLiberation", u"Arial", list({u"DejaVu Sans", u"DejaVu Serif"}),
                       u"DejaVu Sans"},
        ResolutionCase{"arialInLowerCase", u"arial", kEveryStandIn, u"Liberation Sans"},
        ResolutionCase{"proportionalGothicLatinNameInLowerCase", u"ms pgothic", kEveryStandIn, u"IPAPGothic"},
        ResolutionCase{"fixedGothicInOtherCase", u"ｍｓ ゴシック", kEveryStandIn, u"IPAGothic"},
        ResolutionCase{"fixedMinchoLatinName", u"MS Mincho", kEveryStandIn, u"IPAMincho"},
        ResolutionCase{"fixedMincho", u"ＭＳ 明朝", kEveryStandIn, u"IPAMincho"},
        ResolutionCase{"fixedMinchoNotProportional", u"ＭＳ 明朝", list({u"IPAPMincho"}), u""},
        ResolutionCase{"fixedMinchoSecondChoice", u"MS Mincho", list({u"IPAPMincho", u"Noto Serif CJK JP"}),
                       u"Noto Serif CJK JP"},
        ResolutionCase{"proportionalMinchoLatinName", u"MS PMincho", kEveryStandIn, u"IPAPMincho"},
        ResolutionCase{"proportionalMinchoNotFixedPitch", u"ＭＳ Ｐ明朝", list({u"IPAMincho"}), u""},
        ResolutionCase{"listedFaceInOtherCase", u"liberation SANS", kEveryStandIn, u"Liberation Sans"},
        ResolutionCase{"taggedNameOfAnOlderFile", u"Nimbus Sans [UKWN]", list({u"C059", u"Nimbus Sans"}),
                       u"Nimbus Sans"},
        ResolutionCase{"taggedNameOfAbsentFamily", u"Nimbus Sans [UKWN]", list({u"C059"}), u""},
        ResolutionCase{"windowsFaceWithoutStandIn", u"ＭＳ Ｐゴシック", list({u"Liberation Sans"}), u""},
        ResolutionCase{"unknownFace", u"Comic Sans MS", kEveryStandIn, u""},
        ResolutionCase{"emptyFontList", u"Arial", QStringList(), u""}),
    RowName());

// Has no font list, unlike ResolutionCase, because these rows run against the fonts really
// installed.
struct InstalledCase
{
    const char *name;
    const char16_t *face;
    const char16_t *selected;
};

class InstalledFaces : public ::testing::TestWithParam<InstalledCase>
{
};

TEST_P(InstalledFaces, faceAgainstThisMachine_selectsInstalledStandIn)
{
    EXPECT_EQ(resolveFaceName(QString::fromUtf16(GetParam().face), screenFontFamilies()),
              QString::fromUtf16(GetParam().selected));
}

INSTANTIATE_TEST_SUITE_P(
    Names, InstalledFaces,
    ::testing::Values(InstalledCase{"proportionalGothic", u"ＭＳ Ｐゴシック", u"IPAPGothic"},
                      InstalledCase{"timesNewRoman", u"Times New Roman", u"Liberation Serif"},
                      InstalledCase{"arial", u"Arial", u"Liberation Sans"},
                      InstalledCase{"unknownFace", u"No Such Face 1234", u""}),
    RowName());

TEST(FaceSubstitutions, windowsFaceInQFont_drawsInStandIn)
{
    const QString windowsFace = QString::fromUtf16(u"ＭＳ Ｐゴシック");
    installFaceSubstitutions();
    const QStringList once = QFont::substitutes(windowsFace);
    // QFont keeps its substitutions for the whole process and adds new ones to those it has, so a
    // second call must not make the list longer. The entries also stay in place for tests that run
    // later in the same process.
    installFaceSubstitutions();
    EXPECT_EQ(QFont::substitutes(windowsFace), once);
    QFont font;
    font.setFamilies({windowsFace});
    // QFontInfo reports the font that the request was matched to, whereas font.family() would only
    // repeat the Windows name asked for.
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("IPAPGothic"));
}

struct TagCase
{
    const char *name;
    const char16_t *family;
    const char16_t *withoutTag;
};

class FoundryTag : public ::testing::TestWithParam<TagCase>
{
};

TEST_P(FoundryTag, databaseEntry_givesFamilyName)
{
    EXPECT_EQ(withoutFoundryTag(QString::fromUtf16(GetParam().family)),
              QString::fromUtf16(GetParam().withoutTag));
}

// Only a bracketed part at the end, with a name before it, counts as a tag, and the blank in front
// of it goes as well. Brackets in the middle are part of the name. An entry that is nothing but a
// tag is kept whole, since removing it would leave no name at all.
INSTANTIATE_TEST_SUITE_P(Names, FoundryTag,
                         ::testing::Values(TagCase{"tagged", u"C059 [UKWN]", u"C059"},
                                           TagCase{"taggedWithBlanks", u"Nimbus Sans [URW ]", u"Nimbus Sans"},
                                           TagCase{"untagged", u"Nimbus Sans", u"Nimbus Sans"},
                                           TagCase{"bracketsInside", u"Foo [x] Sans", u"Foo [x] Sans"},
                                           TagCase{"onlyATag", u"[urw]", u"[urw]"}),
                         RowName());

// A 'name' table holding the family under a Japanese and an English Windows name, and a
// Macintosh one.
QByteArray nameTable(const std::vector<std::tuple<quint16, quint16, quint16, QString>> &records)
{
    // The texts are collected apart from the header and records, because each record stores its
    // text's offset from the start of the text area.
    QByteArray strings;
    QByteArray table;
    // Font tables store numbers with the high byte first, so 0x0411 is written as 04 11 whatever
    // the machine's own byte order.
    const auto put16 = [&table](quint16 value) {
        table.append(static_cast<char>(value >> 8));
        table.append(static_cast<char>(value & 0xFF));
    };
    put16(0);
    put16(static_cast<quint16>(records.size()));
    // The text area starts after the 6 bytes of header and 12 bytes for each record: with four
    // records at 54. The value must match what is written below, or each text would be read from
    // the wrong place.
    put16(static_cast<quint16>(6 + 12 * records.size()));
    // The tuples give platform, language, name id and text. The encoding, length and offset that a
    // record also needs are worked out here.
    for (const auto &[platform, language, nameId, text] : records) {
        QByteArray bytes;
        for (const QChar c : text) {
            // Platform 3 is Windows, whose texts are UTF-16 with the high byte first. For other
            // platforms one byte is written per character, so their texts must stay within Latin-1
            // or the upper byte is lost.
            if (platform == 3) {
                bytes.append(static_cast<char>(c.unicode() >> 8));
                bytes.append(static_cast<char>(c.unicode() & 0xFF));
            } else {
                bytes.append(static_cast<char>(c.unicode()));
            }
        }
        put16(platform);
        // Encoding 1 on Windows is Unicode; on the Macintosh platform 0 is Roman.
        put16(platform == 3 ? 1 : 0);
        put16(language);
        put16(nameId);
        put16(static_cast<quint16>(bytes.size()));
        // The offset has to be taken before this record's bytes are added. With "Mac Name" first,
        // that text is at 0 and the next one at 8.
        put16(static_cast<quint16>(strings.size()));
        strings += bytes;
    }
    return table + strings;
}

TEST(EnglishFamilyName, windowsUsEnglishFamily_winsOverOtherLanguagesAndPlatforms)
{
    const QString japanese = QString::fromUtf16(u"IPA Pゴシック");
    // The wanted record comes last, so taking the first match would fail. The entry just before it
    // has the right language but name id 4, the full name, which must not be taken for the family
    // (id 1).
    EXPECT_EQ(englishFamilyName(nameTable({{1, 0, 1, QStringLiteral("Mac Name")},
                                           {3, 0x0411, 1, japanese},
                                           {3, 0x0409, 4, QStringLiteral("Full Name")},
                                           {3, 0x0409, 1, QStringLiteral("IPAPGothic")}})),
              QStringLiteral("IPAPGothic"));
    // Without US English (0x0409), another English such as British (0x0809) is accepted.
    EXPECT_EQ(
        englishFamilyName(nameTable({{3, 0x0411, 1, japanese}, {3, 0x0809, 1, QStringLiteral("British")}})),
        QStringLiteral("British"));
    // A Macintosh name in language 0, English, is used when Windows has no English one, even
    // though a Windows record in Japanese comes first.
    EXPECT_EQ(englishFamilyName(nameTable({{3, 0x0411, 1, japanese}, {1, 0, 1, QStringLiteral("Mac Name")}})),
              QStringLiteral("Mac Name"));
    EXPECT_EQ(englishFamilyName(nameTable({{3, 0x0411, 1, japanese}})), QString());
    // The complete table has 24 bytes: 18 of header and record, then 6 of text. Cut to 20, it
    // still has a whole record, but the text it points to runs past the end. The answer must then
    // be empty and not the one letter that is left.
    EXPECT_EQ(englishFamilyName(nameTable({{3, 0x0409, 1, QStringLiteral("Cut")}}).left(20)), QString());
    EXPECT_EQ(englishFamilyName(QByteArray()), QString());
}

TEST(FamilyNames, everyLanguagesFamilyNames_eachOnce)
{
    const QString japanese = QString::fromUtf16(u"IPA Pゴシック");
    // The names come in the order of their records. Id 4 is skipped, the Windows repeat of
    // "IPAPGothic" is dropped because the Macintosh record already gave it, and id 16, the
    // typographic family, counts as a family name as well.
    EXPECT_EQ(familyNames(nameTable({{1, 0, 1, QStringLiteral("IPAPGothic")},
                                     {3, 0x0411, 1, japanese},
                                     {3, 0x0409, 4, QStringLiteral("Full Name")},
                                     {3, 0x0409, 1, QStringLiteral("IPAPGothic")},
                                     {3, 0x0409, 16, QStringLiteral("Typographic")}})),
              (QStringList{QStringLiteral("IPAPGothic"), japanese, QStringLiteral("Typographic")}));
    EXPECT_EQ(familyNames(nameTable({{3, 0x0409, 1, QStringLiteral("Cut")}}).left(20)), QStringList());
    EXPECT_EQ(familyNames(QByteArray()), QStringList());
}

TEST(InstalledFaceNames, oneUntaggedEntryPerFamily_inEnglish)
{
    const QStringList names = installedFaceNames();
    EXPECT_EQ(names, screenFontFamilies());
    // A set drops repeats, so equal sizes mean that no name is listed twice; on failure the whole
    // list is printed.
    EXPECT_EQ(names.size(), QSet<QString>(names.cbegin(), names.cend()).size())
        << names.join(u'|').toStdString();
    for (const QString &name : names)
        EXPECT_EQ(withoutFoundryTag(name), name);
    // Each name must sort strictly after the one before it, ignoring case, which also rules out
    // two names that differ in case alone. The loop starts at 1 to have a predecessor; an empty
    // list would pass here but fails the checks for known families below.
    for (qsizetype at = 1; at < names.size(); ++at)
        EXPECT_LT(names[at - 1].compare(names[at], Qt::CaseInsensitive), 0) << names[at].toStdString();
    for (const char16_t *family : {u"IPAPGothic", u"IPAGothic", u"Liberation Sans", u"DejaVu Sans"})
        EXPECT_TRUE(names.contains(QString::fromUtf16(family))) << QString::fromUtf16(family).toStdString();
    // A family the font database lists under an alias is listed once, under its own name.
    EXPECT_FALSE(names.contains(QStringLiteral("Sans Serif")));
    // A family with a Japanese name as well is listed under its English one only.
    EXPECT_TRUE(names.contains(QStringLiteral("IPAMincho")));
    // Leaving the Japanese name out of the list does not make it unusable: resolveFaceName still
    // leads it to IPAMincho, as the row japaneseNameOfMincho shows.
    EXPECT_FALSE(names.contains(QString::fromUtf16(u"IPA明朝")));
}

} // namespace
} // namespace glyfana
