#include "core/ini/profile_file.h"

#include "core/text/mbcs.h"

#include "support/named_rows.h"
#include "support/utf16_file.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>

#include <QByteArray>
#include <QList>
#include <QString>

namespace glyfana {
namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;
using glyfana::testing::utf16LeFile;

// The literal must end in a zero unit, since no length is passed and fromUtf16 reads up to it.
QString text(const char16_t *literal)
{
    return QString::fromUtf16(literal);
}

// "ＭＳ Ｐゴシック" in code page 932, as a Japanese Windows writes it.
const QByteArray kPGothic932 =
    QByteArrayLiteral("\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E");
// "ゾ" in code page 932: its second byte is "]".
const QByteArray kZo932 = QByteArrayLiteral("\x83\x5D");

// One edit of one file: setValue(section, key, value) must turn the bytes of before into exactly
// those of after. Both are C strings, so a row can't hold a NUL byte.
struct EditRow
{
    const char *name;
    const char *before;
    const char16_t *section;
    const char16_t *key;
    const char16_t *value;
    const char *after;
};

class ProfileEditTest : public ::testing::TestWithParam<EditRow>
{
};

TEST_P(ProfileEditTest, setValue_changesOnlyWhatTheProfileFunctionsChange)
{
    const EditRow &row = GetParam();
    ProfileFile file = ProfileFile::fromBytes(QByteArray(row.before));
    ASSERT_TRUE(file.setValue(text(row.section), text(row.key), text(row.value)).ok);
    // Comparing the whole content, not just the edited line, is what catches changed comments,
    // blanks or line ends elsewhere.
    EXPECT_EQ(file.bytes(), QByteArray(row.after));
    // value() strips the blanks that setValue() writes as given: " 1" is stored as "Type= 1" and
    // read back as "1".
    EXPECT_EQ(file.value(text(row.section), text(row.key)), text(row.value).trimmed());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileEditTest,
    ::testing::Values(
        EditRow{"replaceInPlace", "[Font]\r\nFontSize=50\r\nFontName=A\r\n", u"Font", u"FontSize", u"60",
                "[Font]\r\nFontSize=60\r\nFontName=A\r\n"},
        EditRow{"replaceKeepsNameAsWritten", "[font]\r\n  fontsize = 50  \r\n", u"Font", u"FontSize", u"60",
                "[font]\r\n  fontsize =60\r\n"},
        EditRow{"replaceUpperCaseNames", "[FONT]\r\nFONTSIZE=1\r\n", u"Font", u"FontSize", u"2",
                "[FONT]\r\nFONTSIZE=2\r\n"},
        EditRow{"newKeyAfterLastKeyLine", "[Font]\r\nA=1\r\n\r\n; note\r\n[Width]\r\nB=2\r\n", u"Font", u"C",
                u"3", "[Font]\r\nA=1\r\nC=3\r\n\r\n; note\r\n[Width]\r\nB=2\r\n"},
        EditRow{"newKeyInSectionWithoutKeys", "[Font]\r\n\r\n[Width]\r\n", u"Font", u"A", u"1",
                "[Font]\r\nA=1\r\n\r\n[Width]\r\n"},
        EditRow{"newKeyAfterUnendedLastLine", "[Font]\r\nA=1", u"Font", u"B", u"2",
                "[Font]\r\nA=1\r\nB=2\r\n"},
        EditRow{"newSectionAtEndWithoutBlankLine", "[Font]\r\nA=1\r\n", u"View", u"Type", u" 1",
                "[Font]\r\nA=1\r\n[View]\r\nType= 1\r\n"},
        EditRow{"newSectionAfterUnendedLastLine", "; only a comment", u"View", u"Type", u"2",
                "; only a comment\r\n[View]\r\nType=2\r\n"},
        EditRow{"emptyFileGetsCrLf", "", u"Font", u"A", u"1", "[Font]\r\nA=1\r\n"},
        EditRow{"commentedKeyIsNoKey",
                "; top\r\n[Other]\r\nx = y \r\n[Font]\r\n;FontSize=1\r\nFontSize=50\r\n", u"Font",
                u"FontSize", u"60", "; top\r\n[Other]\r\nx = y \r\n[Font]\r\n;FontSize=1\r\nFontSize=60\r\n"},
        EditRow{"sameKeyInOtherSectionUntouched", "[Width]\r\nSolid=1\r\n[Font]\r\nX=1\r\n", u"Font",
                u"Solid", u"2", "[Width]\r\nSolid=1\r\n[Font]\r\nX=1\r\nSolid=2\r\n"},
        EditRow{"firstOfDuplicateKeys", "[Font]\r\nA=1\r\nA=2\r\n", u"Font", u"A", u"3",
                "[Font]\r\nA=3\r\nA=2\r\n"},
        EditRow{"firstOfDuplicateSections", "[Font]\r\nA=1\r\n[Font]\r\nB=2\r\n", u"Font", u"B", u"3",
                "[Font]\r\nA=1\r\nB=3\r\n[Font]\r\nB=2\r\n"},
        EditRow{"keysBeforeFirstSectionBelongToNone", "A=1\r\n[Font]\r\n", u"Font", u"A", u"2",
                "A=1\r\n[Font]\r\nA=2\r\n"},
        EditRow{"lineFeedOnlyFileKeepsLineFeeds", "[Font]\nA=1\n", u"Font", u"B", u"2", "[Font]\nA=1\nB=2\n"},
        EditRow{"lineFeedOnlyNewSection", "[Font]\nA=1", u"View", u"Type", u"2",
                "[Font]\nA=1\n[View]\nType=2\n"},
        EditRow{"mixedLineEndsKeptPerLine", "[Font]\r\nA=1\nB=2\r\n", u"Font", u"A", u"5",
                "[Font]\r\nA=5\nB=2\r\n"},
        EditRow{"headerWithTrailingComment", "[Font] ; the face\r\nA=1\r\n", u"Font", u"A", u"2",
                "[Font] ; the face\r\nA=2\r\n"},
        EditRow{"namesGivenWithBlanks", "[Font]\r\nA=1\r\n", u" Font ", u" A ", u"2", "[Font]\r\nA=2\r\n"},
        EditRow{"newKeyAfterEmptyNameKey", "[Font]\r\nA=1\r\n =v\r\n\r\n[View]\r\n", u"Font", u"B", u"2",
                "[Font]\r\nA=1\r\n =v\r\nB=2\r\n\r\n[View]\r\n"},
        EditRow{"emptyNameKeyKeptWhenItsSectionChanges", "[Font]\r\n=v\r\nA=1\r\n", u"Font", u"A", u"2",
                "[Font]\r\n=v\r\nA=2\r\n"},
        EditRow{"quotedValueReplacedWhole", "[Font]\r\nFontSize=\"50\"\r\n", u"Font", u"FontSize", u"60",
                "[Font]\r\nFontSize=60\r\n"}),
    RowName());

// Several edits on one ProfileFile. A single edit can't show whether the positions kept inside the
// object still fit the bytes after an earlier edit moved them.
struct EditsRow
{
    const char *name;
    QByteArray before;
    QList<std::array<const char16_t *, 3>> edits; // section, key, value
    QByteArray after;
};

class ProfileEditsTest : public ::testing::TestWithParam<EditsRow>
{
};

// Each edit starts from what the ones before it left, as a save of many keys does.
TEST_P(ProfileEditsTest, setValueInTurn_eachEditSeesTheLinesTheOthersMade)
{
    const EditsRow &row = GetParam();
    ProfileFile file = ProfileFile::fromBytes(row.before);
    // Stops at the first refused edit, since the later ones build on its result.
    for (const auto &[section, key, value] : row.edits)
        ASSERT_TRUE(file.setValue(text(section), text(key), text(value)).ok);
    EXPECT_EQ(file.bytes(), row.after);
    // Parsing the result and writing it again must change nothing, so what the edits left is also
    // stable as a file.
    EXPECT_EQ(ProfileFile::fromBytes(file.bytes()).bytes(), row.after);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileEditsTest,
    ::testing::Values(
        // The new section ends the last line, which is a key of the first section.
        EditsRow{"keyAfterLineEndedByNewSection",
                 "[Font]\r\nA=1",
                 {{u"View", u"Type", u"2"}, {u"Font", u"B", u"3"}},
                 "[Font]\r\nA=1\r\nB=3\r\n[View]\r\nType=2\r\n"},
        EditsRow{"keysInTurnFollowEachOther",
                 "[Font]\nA=1\n\n[View]\n",
                 {{u"Font", u"B", u"2"}, {u"Font", u"C", u"3"}, {u"View", u"D", u"4"}},
                 "[Font]\nA=1\nB=2\nC=3\n\n[View]\nD=4\n"},
        // The file's first line end is "\r": an added key ends so, although a "\n" follows it, and
        // the next key goes between them, also after the whole file turned into UTF-8.
        EditsRow{"addedLineKeepsItsOwnEnd",
                 "x\r[Font]\nA=1\n\n",
                 {{u"Font", u"B", u"1"}, {u"Font", u"C", u"나눔"}},
                 "x\r[Font]\nA=1\nB=1\r" + QStringLiteral("C=나눔").toUtf8() + "\r\n"},
        // A lone lead byte of code page 932 decodes to nothing, yet its line still ends before
        // the new section.
        EditsRow{"lineThatDecodesToNothingStillEnds",
                 "a\r\n\xF9",
                 {{u"Font", u"FontName", u"나눔"}},
                 QStringLiteral("a\r\n\r\n[Font]\r\nFontName=나눔\r\n").toUtf8()},
        EditsRow{"valueChangesMoveTheLinesBehind",
                 "[Font]\r\nA=1\r\nB=2\r\n[View]\r\nT=3\r\n",
                 {{u"Font", u"A", u"1000"}, {u"Font", u"B", u""}, {u"View", u"U", u"4"}},
                 "[Font]\r\nA=1000\r\nB=\r\n[View]\r\nT=3\r\nU=4\r\n"}),
    RowName());

// One lookup. An empty expected text stands both for a key that isn't found and for a key with an
// empty value, because value() answers the same for both.
struct ReadRow
{
    const char *name;
    const char *content;
    const char16_t *section;
    const char16_t *key;
    const char16_t *expected;
};

class ProfileReadTest : public ::testing::TestWithParam<ReadRow>
{
};

TEST_P(ProfileReadTest, value_readsAsTheProfileFunctionsRead)
{
    const ReadRow &row = GetParam();
    const ProfileFile file = ProfileFile::fromBytes(QByteArray(row.content));
    EXPECT_EQ(file.value(text(row.section), text(row.key)), text(row.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileReadTest,
    ::testing::Values(
        ReadRow{"exact", "[Font]\r\nFontSize=50\r\n", u"Font", u"FontSize", u"50"},
        ReadRow{"lowerCaseNames", "[font]\r\nfontsize=60\r\n", u"Font", u"FontSize", u"60"},
        ReadRow{"blanksAroundValue", "[View]\r\nType=  3 \t\r\n", u"View", u"Type", u"3"},
        ReadRow{"blanksAroundNames", " [ View ] \r\n  Type =3\r\n", u"View", u"Type", u"3"},
        ReadRow{"lineFeedOnly", "[View]\nType=3\n", u"View", u"Type", u"3"},
        ReadRow{"carriageReturnOnly", "[View]\rType=3\r", u"View", u"Type", u"3"},
        ReadRow{"equalsInValue", "[A]\r\nk=x=y\r\n", u"A", u"k", u"x=y"},
        ReadRow{"missingSection", "[Font]\r\nA=1\r\n", u"View", u"A", u""},
        ReadRow{"missingKey", "[Font]\r\nA=1\r\n", u"Font", u"B", u""},
        ReadRow{"keyOfLaterSection", "[Font]\r\n[View]\r\nA=1\r\n", u"Font", u"A", u""},
        ReadRow{"commentIsNoKey", "[Font]\r\n;A=1\r\n", u"Font", u";A", u""},
        ReadRow{"lineWithoutEquals", "[Font]\r\nA\r\n", u"Font", u"A", u""},
        ReadRow{"emptyValue", "[Font]\r\nA=\r\n", u"Font", u"A", u""},
        ReadRow{"firstOfDuplicates", "[Font]\r\nA=1\r\nA=2\r\n", u"Font", u"A", u"1"},
        ReadRow{"ideographicSpaceIsText", "[Font]\r\nA=\xE3\x80\x80X\xE3\x80\x80\r\n", u"Font", u"A",
                u"　X　"},
        ReadRow{"unclosedHeaderIsNoSection", "[Font\r\nA=1\r\n", u"Font", u"A", u""},
        ReadRow{"doubleQuotes", "[Font]\r\nFontSize=\"60\"\r\n", u"Font", u"FontSize", u"60"},
        ReadRow{"singleQuotes", "[Font]\r\nFontName='IPAMincho'\r\n", u"Font", u"FontName", u"IPAMincho"},
        ReadRow{"quotesAfterBlanksKeepBlanksInside", "[A]\r\nk = ' x ' \r\n", u"A", u"k", u" x "},
        ReadRow{"differentQuotesStay", "[A]\r\nk=\"60'\r\n", u"A", u"k", u"\"60'"},
        ReadRow{"openingQuoteOnlyStays", "[A]\r\nk=\"60\r\n", u"A", u"k", u"\"60"},
        ReadRow{"closingQuoteOnlyStays", "[A]\r\nk=60'\r\n", u"A", u"k", u"60'"},
        ReadRow{"loneQuoteStays", "[A]\r\nk=\"\r\n", u"A", u"k", u"\""},
        ReadRow{"emptyQuotesAreEmpty", "[A]\r\nk=''\r\n", u"A", u"k", u""},
        ReadRow{"onlyOnePairGoes", "[A]\r\nk=\"\"x\"\"\r\n", u"A", u"k", u"\"x\""},
        ReadRow{"quotesInsideStay", "[A]\r\nk=a\"b\"\r\n", u"A", u"k", u"a\"b\""},
        ReadRow{"quotesOfJapaneseValue", "[A]\r\nk=\"\xE3\x80\x80X\"\r\n", u"A", u"k", u"　X"},
        ReadRow{"emptyNameKeyIsNoNamedKey", "[A]\r\n=1\r\n", u"A", u"k", u""}),
    RowName());

// Unlike value(), values() tells a missing key (nullopt) from an empty one (an empty string). Its
// answers come in the order of the questions.
TEST(ProfileFileTest, values_findInOnePassWhatValueFinds)
{
    // Holds the cases that could go wrong in a single pass: a key before any section, a second A
    // in [font], and a second [Font] further down.
    const ProfileFile file = ProfileFile::fromBytes("A=0\r\n[font]\r\n a = 1 \r\nB=\r\nA=2\r\n[View]\r\n"
                                                    "T=3\r\n[Font]\r\nC=4\r\n[Other]\r\n");
    const QList<std::optional<QString>> found = file.values({{u"Font", u"A"},
                                                             {u" Font ", u"B"},
                                                             {u"Font", u"C"},
                                                             {u"View", u"T"},
                                                             {u"Missing", u"A"},
                                                             {u"View", u"A"}});
    // C is nullopt because it stands only in the second [Font], and lookup stays within the first
    // section of a name. A is "1", neither the 0 before the sections nor the later 2. B is there
    // without a value, so it is an empty string.
    const QList<std::optional<QString>> expected{QStringLiteral("1"), QString(),    std::nullopt,
                                                 QStringLiteral("3"), std::nullopt, std::nullopt};
    EXPECT_EQ(found, expected);
}

TEST(ProfileFileTest, value_stopsAtNul)
{
    // The length 14 is given because the constructor would otherwise stop at the NUL: 5 bytes of
    // header line, 2 of "k=", 5 of "ab", NUL and "cd", 2 of line end.
    const ProfileFile file = ProfileFile::fromBytes(QByteArray("[A]\r\nk=ab\0cd\r\n", 14));
    EXPECT_EQ(file.value(u"A", u"k"), QStringLiteral("ab"));
}

// A value too long to be read whole, with the number of its leading bytes that value() must still
// return as text.
struct CutRow
{
    const char *name;
    QByteArray head; // the file up to the value
    QByteArray value;
    qsizetype expectedBytes;
};

class ProfileCutTest : public ::testing::TestWithParam<CutRow>
{
};

TEST_P(ProfileCutTest, value_longerThan1023Bytes_isCutBetweenCharacters)
{
    // The limit counts bytes in the file's own encoding, so the expected part is cut from the raw
    // value first and decoded afterwards.
    const CutRow &row = GetParam();
    const ProfileFile file = ProfileFile::fromBytes(row.head + row.value + "\r\n");
    const QByteArray kept = row.value.first(row.expectedBytes);
    // The decoder follows the encoding the parser chose, so a row needn't name it. For the row of
    // plain letters both decoders give the same text.
    EXPECT_EQ(file.value(u"A", u"k"), file.encoding() == ProfileFile::Encoding::CodePage932
                                          ? fromCodePage932(kept)
                                          : QString::fromUtf8(kept));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileCutTest,
    ::testing::Values(
        CutRow{"ascii", "[A]\r\nk=", QByteArray(2000, 'a'), 1023},
        // 1 + 511 double-byte characters fill 1023 bytes exactly.
        CutRow{"codePage932Fits", "[A]\r\nk=", "a" + QByteArrayLiteral("\x82\xA0").repeated(600), 1023},
        // 2 + 510 double-byte characters: the next one would split at byte 1023.
        CutRow{"codePage932NoSplit", "[A]\r\nk=", "aa" + QByteArrayLiteral("\x82\xA0").repeated(600), 1022},
        // 1 + 340 three-byte characters; the next one would end at byte 1024.
        CutRow{"utf8NoSplit", "[A]\r\nk=", "a" + QByteArrayLiteral("\xE3\x81\x82").repeated(400), 1021}),
    RowName());

// The bytes of a settings file as the Windows profile functions write it on a Japanese system.
QByteArray windowsFile()
{
    // The last section name ends in the byte 0x5D, which is also "]". A search for the bracket
    // byte by byte would end the name in the middle of its character.
    return "[Font]\r\nFontName=" + kPGothic932 + "\r\nFontSize=50\r\n[View]\r\nType= 3\r\n[" + kZo932 +
           "]\r\nk=1\r\n";
}

TEST(ProfileEncodingTest, codePage932File_readsJapaneseNamesAndValues)
{
    // Nothing tells fromBytes() the encoding; it has to conclude it from the bytes, which are not
    // valid UTF-8.
    const ProfileFile file = ProfileFile::fromBytes(windowsFile());
    EXPECT_EQ(file.encoding(), ProfileFile::Encoding::CodePage932);
    EXPECT_EQ(file.lineEnd(), QByteArrayLiteral("\r\n"));
    EXPECT_EQ(file.value(u"Font", u"FontName"), text(u"ＭＳ Ｐゴシック"));
    EXPECT_EQ(file.value(u"View", u"Type"), QStringLiteral("3"));
    // Found only if the header is split with regard to double-byte characters, see windowsFile().
    EXPECT_EQ(file.value(u"ゾ", u"k"), QStringLiteral("1"));
}

TEST(ProfileEncodingTest, codePage932File_valueThatFits_staysCodePage932ByteForByte)
{
    ProfileFile file = ProfileFile::fromBytes(windowsFile());
    ASSERT_TRUE(file.setValue(u"Font", u"FontName", u"ＭＳ ゴシック").ok);
    EXPECT_EQ(file.encoding(), ProfileFile::Encoding::CodePage932);
    QByteArray expected = windowsFile();
    // The new name is 13 bytes instead of 15, so everything behind it moves up by two bytes but
    // must otherwise stay as it was.
    expected.replace(kPGothic932, QByteArrayLiteral("\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E"));
    EXPECT_EQ(file.bytes(), expected);
}

// One file can't mix encodings, so a single Korean name makes every line be converted, including
// the [ゾ] header that was not edited.
TEST(ProfileEncodingTest, codePage932File_valueThatDoesNotFit_rewritesWholeFileAsUtf8)
{
    ProfileFile file = ProfileFile::fromBytes(windowsFile());
    ASSERT_TRUE(file.setValue(u"Font", u"FontName", u"나눔고딕").ok);
    EXPECT_EQ(file.encoding(), ProfileFile::Encoding::Utf8);
    const QByteArray expected =
        QStringLiteral("[Font]\r\nFontName=나눔고딕\r\nFontSize=50\r\n[View]\r\nType= 3\r\n[ゾ]\r\nk=1\r\n")
            .toUtf8();
    EXPECT_EQ(file.bytes(), expected);
    // The result carries no byte order mark, so a fresh parse must recognise it as UTF-8 from its
    // content alone.
    EXPECT_EQ(ProfileFile::fromBytes(file.bytes()).value(u"Font", u"FontName"), text(u"나눔고딕"));
}

// Pure ASCII bytes read the same in both encodings, so the file doesn't settle the choice. The
// first value outside ASCII does, and code page 932 is preferred if it can hold the value.
TEST(ProfileEncodingTest, asciiFile_japaneseValue_isWrittenInCodePage932)
{
    ProfileFile file = ProfileFile::fromBytes("[Font]\r\nFontSize=50\r\n");
    ASSERT_TRUE(file.setValue(u"Font", u"FontName", u"ＭＳ Ｐゴシック").ok);
    EXPECT_EQ(file.bytes(), "[Font]\r\nFontSize=50\r\nFontName=" + kPGothic932 + "\r\n");
}

TEST(ProfileEncodingTest, newFile_isCodePage932WhenValuesFitAndUtf8Otherwise)
{
    // A default-constructed ProfileFile is an empty file, and setValue() creates both the section
    // and the key in it.
    ProfileFile fits;
    ASSERT_TRUE(fits.setValue(u"Font", u"FontName", u"ＭＳ Ｐゴシック").ok);
    EXPECT_EQ(fits.bytes(), "[Font]\r\nFontName=" + kPGothic932 + "\r\n");

    ProfileFile doesNotFit;
    ASSERT_TRUE(doesNotFit.setValue(u"Font", u"FontName", u"나눔고딕").ok);
    EXPECT_EQ(doesNotFit.bytes(), QStringLiteral("[Font]\r\nFontName=나눔고딕\r\n").toUtf8());
}

TEST(ProfileEncodingTest, utf8WithByteOrderMark_isReadAndKeepsItsMark)
{
    // The mark stands directly before "[Font]", so the header is found only if the parser skips
    // those three bytes.
    const QByteArray before =
        "\xEF\xBB\xBF" + QStringLiteral("[Font]\r\nFontName=ＭＳ Ｐゴシック\r\n").toUtf8();
    ProfileFile file = ProfileFile::fromBytes(before);
    EXPECT_EQ(file.encoding(), ProfileFile::Encoding::Utf8WithBom);
    EXPECT_EQ(file.value(u"Font", u"FontName"), text(u"ＭＳ Ｐゴシック"));
    ASSERT_TRUE(file.setValue(u"Font", u"FontSize", u"60").ok);
    // The mark appears once, at the front, and the added line follows the old content unchanged.
    EXPECT_EQ(file.bytes(), before + "FontSize=60\r\n");
}

// The new name would fit code page 932, yet the file stays UTF-8: an edit moves a file from code
// page 932 to UTF-8 when needed, but not back.
TEST(ProfileEncodingTest, utf8WithoutByteOrderMark_staysUtf8)
{
    const QByteArray before = QStringLiteral("[Font]\nFontName=ＭＳ Ｐゴシック\n").toUtf8();
    ProfileFile file = ProfileFile::fromBytes(before);
    EXPECT_EQ(file.encoding(), ProfileFile::Encoding::Utf8);
    EXPECT_EQ(file.value(u"Font", u"FontName"), text(u"ＭＳ Ｐゴシック"));
    ASSERT_TRUE(file.setValue(u"Font", u"FontName", u"ＭＳ ゴシック").ok);
    EXPECT_EQ(file.bytes(), QStringLiteral("[Font]\nFontName=ＭＳ ゴシック\n").toUtf8());
}

// Bytes that fail as UTF-8 are not an error; the whole file is then taken as code page 932.
TEST(ProfileEncodingTest, invalidUtf8_isReadAsCodePage932)
{
    // "ア" in code page 932 (0x83 0x41) is no UTF-8 sequence.
    const ProfileFile file = ProfileFile::fromBytes("[A]\r\nk=\x83\x41\r\n");
    EXPECT_EQ(file.encoding(), ProfileFile::Encoding::CodePage932);
    EXPECT_EQ(file.value(u"A", u"k"), text(u"ア"));
}

struct Utf16Row
{
    const char *name;
    const char16_t *before;
    const char16_t *section;
    const char16_t *key;
    const char16_t *read; // the key's value in the file as it was
    const char16_t *written;
    const char16_t *after;
};

class ProfileUtf16Test : public ::testing::TestWithParam<Utf16Row>
{
};

TEST_P(ProfileUtf16Test, utf16LeWithByteOrderMark_isReadAndWrittenBackAsUtf16)
{
    const Utf16Row &row = GetParam();
    const QByteArray before = utf16LeFile(text(row.before));
    ProfileFile file = ProfileFile::fromBytes(before);
    EXPECT_EQ(file.encoding(), ProfileFile::Encoding::Utf16LeWithBom);
    EXPECT_EQ(file.bytes(), before);
    EXPECT_EQ(file.value(text(row.section), text(row.key)), text(row.read));
    ASSERT_TRUE(file.setValue(text(row.section), text(row.key), text(row.written)).ok);
    EXPECT_EQ(file.bytes(), utf16LeFile(text(row.after)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileUtf16Test,
    ::testing::Values(Utf16Row{"asciiKeys", u"[Font]\r\nFontSize=50\r\n", u"Font", u"FontSize", u"50", u"60",
                               u"[Font]\r\nFontSize=60\r\n"},
                      Utf16Row{"japaneseNames", u"[ゾ]\r\n名前=ＭＳ Ｐゴシック\r\n", u"ゾ", u"名前",
                               u"ＭＳ Ｐゴシック", u"IPAPGothic", u"[ゾ]\r\n名前=IPAPGothic\r\n"},
                      Utf16Row{"surrogatePairs", u"[A]\r\nk=𠮷野家\r\n", u"A", u"n", u"", u"𩸽",
                               u"[A]\r\nk=𠮷野家\r\nn=𩸽\r\n"},
                      Utf16Row{"quotedValue", u"[A]\r\nk=\"60\"\n", u"A", u"k", u"60", u"7", u"[A]\r\nk=7\n"},
                      Utf16Row{"newSectionKeepsLineFeeds", u"[A]\nk=1", u"View", u"Type", u"", u" 1",
                               u"[A]\nk=1\n[View]\nType= 1\n"},
                      Utf16Row{"textThatCodePage932Lacks", u"[A]\r\n", u"A", u"k", u"", u"나눔고딕",
                               u"[A]\r\nk=나눔고딕\r\n"}),
    RowName());

struct BrokenUtf16Row
{
    const char *name;
    QByteArray bytes;
};

class ProfileBrokenUtf16Test : public ::testing::TestWithParam<BrokenUtf16Row>
{
};

// Whatever is read as UTF-16 must be written back unit for unit, lone surrogates and all; a file
// with an odd byte cannot be, and is taken as bytes.
TEST_P(ProfileBrokenUtf16Test, brokenUtf16_keepsEveryByteWhenAnotherSectionIsWritten)
{
    const BrokenUtf16Row &row = GetParam();
    ProfileFile file = ProfileFile::fromBytes(row.bytes);
    EXPECT_EQ(file.bytes(), row.bytes);
    ASSERT_TRUE(file.setValue(u"New", u"k", u"v").ok);
    EXPECT_TRUE(file.bytes().startsWith(row.bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileBrokenUtf16Test,
    ::testing::Values(
        BrokenUtf16Row{"oddByte", utf16LeFile(QStringLiteral("[A]\r\nk=1\r\n")) + 'x'},
        BrokenUtf16Row{"loneHighSurrogate", utf16LeFile(QStringLiteral("[A]\r\nk=1")) + "\x3D\xD8"},
        BrokenUtf16Row{"loneLowSurrogate", utf16LeFile(QStringLiteral("[A]\r\nk=")) + "\x00\xDC=\x00"}),
    RowName());

struct Utf16CutRow
{
    const char *name;
    QString value;
    qsizetype expectedUnits;
};

class ProfileUtf16CutTest : public ::testing::TestWithParam<Utf16CutRow>
{
};

TEST_P(ProfileUtf16CutTest, value_longerThan1023Units_isCutBetweenCharacters)
{
    const Utf16CutRow &row = GetParam();
    const ProfileFile file = ProfileFile::fromBytes(utf16LeFile(QStringLiteral("[A]\r\nk=") + row.value));
    EXPECT_EQ(file.value(u"A", u"k"), row.value.first(row.expectedUnits));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileUtf16CutTest,
    ::testing::Values(Utf16CutRow{"ascii", QString(2000, QLatin1Char('a')), 1023},
                      Utf16CutRow{"threeByteCharactersCountOneUnit", text(u"あ").repeated(2000), 1023},
                      // 1 + 511 pairs fill 1023 units; with one more unit first, a pair would split.
                      Utf16CutRow{"pairsFit", QLatin1Char('a') + text(u"𠮷").repeated(600), 1023},
                      Utf16CutRow{"pairNotSplit", QStringLiteral("aa") + text(u"𠮷").repeated(600), 1022}),
    RowName());

// A line that is repeated a million times, chosen so that the line ends, keys or sections are many
// and the bytes for each are few.
struct HeldRow
{
    const char *name;
    QByteArray line; // repeated to fill the file
};

class ProfileHeldTest : public ::testing::TestWithParam<HeldRow>
{
};

// A file of a million short lines is held in at most ten times its size: as its bytes and an
// index of its sections and keys, not as an object for every line.
TEST_P(ProfileHeldTest, fileOfManyShortLines_isHeldInTenTimesItsSize)
{
    // The real key comes first, so the lookup below has a known answer in front of a million
    // filler lines. With "\n" as the filler the file has 1,000,021 bytes, which leaves about ten
    // bytes of memory for each line.
    const QByteArray bytes = "[Font]\r\nFontSize=40\r\n" + GetParam().line.repeated(1'000'000);
    const ProfileFile file = ProfileFile::fromBytes(bytes);
    EXPECT_LE(file.bytesHeld(), 10 * bytes.size());
    EXPECT_EQ(file.value(u"Font", u"FontSize"), QStringLiteral("40"));
    // The index must not cost fidelity: the bytes come back exactly, whatever was skipped or
    // indexed.
    EXPECT_EQ(file.bytes(), bytes);
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileHeldTest,
                         ::testing::Values(HeldRow{"lineFeeds", "\n"}, HeldRow{"carriageReturns", "\r"},
                                           HeldRow{"shortKeys", "a=b\n"}, HeldRow{"emptySections", "[]\n"},
                                           HeldRow{"emptyValues", "a=\r"},
                                           HeldRow{"utf8Names", QStringLiteral("é=\n").toUtf8()},
                                           HeldRow{"codePage932Names", "\x83\x41=\n"},
                                           HeldRow{"codePage932Sections", "[\x83\x5D]\n"}),
                         RowName());

// Stricter than the table above: a file without keys or sections may cost no more than 1024 bytes
// beyond its own size. Even one bit for each of the million lines would take 125,000 bytes.
TEST(ProfileHeldTest, fileOfOnlyLineEnds_isHeldAsItsBytesAlone)
{
    const QByteArray bytes = QByteArray("\r\n").repeated(1'000'000);
    const ProfileFile file = ProfileFile::fromBytes(bytes);
    EXPECT_LE(file.bytesHeld(), bytes.size() + 1024);
}

// An edit whose section, key or value can't be written as one ini line that reads back the same.
struct RefusedRow
{
    const char *name;
    const char16_t *section;
    const char16_t *key;
    const char16_t *value;
};

class ProfileRefusedTest : public ::testing::TestWithParam<RefusedRow>
{
};

// The checks have to come before the first change, since a refused edit must leave the bytes as
// they were and give a reason in error.
TEST_P(ProfileRefusedTest, setValue_textThatWouldBreakTheFile_isRefusedUnchanged)
{
    const RefusedRow &row = GetParam();
    const QByteArray before = "[Font]\r\nA=1\r\n";
    ProfileFile file = ProfileFile::fromBytes(before);
    const ProfileResult result = file.setValue(text(row.section), text(row.key), text(row.value));
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(file.bytes(), before);
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileRefusedTest,
                         ::testing::Values(RefusedRow{"emptySection", u"", u"A", u"1"},
                                           RefusedRow{"bracketInSection", u"a]b", u"A", u"1"},
                                           RefusedRow{"emptyKey", u"Font", u" ", u"1"},
                                           RefusedRow{"equalsInKey", u"Font", u"a=b", u"1"},
                                           RefusedRow{"commentKey", u"Font", u";a", u"1"},
                                           RefusedRow{"headerKey", u"Font", u"[a]", u"1"},
                                           RefusedRow{"lineBreakInValue", u"Font", u"A", u"1\r\nB=2"},
                                           RefusedRow{"lineFeedInSection", u"Fo\nnt", u"A", u"1"}),
                         RowName());

} // namespace
} // namespace glyfana
