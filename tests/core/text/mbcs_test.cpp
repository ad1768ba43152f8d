/*
 * Checks conversion between QString and code page 932: byte counts, which characters take two
 * bytes, cutting at a byte limit, and the round trip. A character the code page lacks becomes a
 * single "?", and the tables count it as one byte accordingly. The last test repeats conversions,
 * from several threads and over many characters, to show that answers kept from earlier calls do
 * not change the result.
 */
#include "core/text/mbcs.h"

#include "core/text/qstring_printer.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace glyfana {
namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

struct LengthCase
{
    const char *name;
    const char16_t *text;
    int bytes;
};

class LenMbcsTable : public ::testing::TestWithParam<LengthCase>
{
};

TEST_P(LenMbcsTable, text_countsCodePage932Bytes)
{
    EXPECT_EQ(LenMbcs(QString::fromUtf16(GetParam().text)), GetParam().bytes);
}

// Bytes are counted per character, not per UTF-16 unit: the emoji takes two units but one byte, so
// "あ😀い" is 2 + 1 + 2 = 5. Half-width katakana take one byte, full-width letters two.
INSTANTIATE_TEST_SUITE_P(Texts, LenMbcsTable,
                         ::testing::Values(LengthCase{"hiraganaAndLetter", u"あA", 3},
                                           LengthCase{"kanji", u"色", 2}, LengthCase{"circledOne", u"①", 2},
                                           LengthCase{"windowsFaceName", u"ＭＳ Ｐゴシック", 15},
                                           LengthCase{"empty", u"", 0},
                                           LengthCase{"halfWidthKatakana", u"ｱｲｳ", 3},
                                           LengthCase{"fullWidthTilde", u"～", 2},
                                           LengthCase{"emoji", u"😀", 1}, LengthCase{"hangul", u"한", 1},
                                           LengthCase{"emojiBetweenKana", u"あ😀い", 5},
                                           LengthCase{"kanjiOutsideCodePage", u"𠮷", 1}),
                         RowName());

struct WidthCase
{
    const char *name;
    char32_t codePoint;
    bool doubleByte;
};

class DoubleByteTable : public ::testing::TestWithParam<WidthCase>
{
};

TEST_P(DoubleByteTable, character_isDoubleByteOnlyInCodePage932Pairs)
{
    EXPECT_EQ(isDoubleByte(GetParam().codePoint), GetParam().doubleByte);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, DoubleByteTable,
    ::testing::Values(WidthCase{"hiragana", U'あ', true}, WidthCase{"letter", U'A', false},
                      WidthCase{"halfWidthKatakana", U'ｱ', false}, WidthCase{"ideographicComma", U'、', true},
                      WidthCase{"longVowelMark", U'ー', true}, WidthCase{"necCircledOne", U'①', true},
                      WidthCase{"emoji", U'😀', false}, WidthCase{"questionMark", U'?', false}),
    RowName());

struct CutCase
{
    const char *name;
    const char16_t *text;
    // Upper limit for the result in bytes; the result may be shorter when the next character does
    // not fit whole.
    qsizetype mostBytes;
    const char *bytes;
};

class CodePage932Cut : public ::testing::TestWithParam<CutCase>
{
};

TEST_P(CodePage932Cut, text_isCutBeforeTheFirstCharacterThatWouldPassTheLimit)
{
    // The expected array is built from a C string and ends at the first zero byte, so a row cannot
    // expect a zero byte in its result.
    EXPECT_EQ(toCodePage932(QString::fromUtf16(GetParam().text), GetParam().mostBytes),
              QByteArray(GetParam().bytes));
}

// With a limit of 5, two kana take 4 bytes and the third would reach 6, so 4 come back. The emoji
// counts as its one-byte replacement: 2 + 1 = 3 fits exactly.
INSTANTIATE_TEST_SUITE_P(
    Limits, CodePage932Cut,
    ::testing::Values(CutCase{"insideADoubleByteCharacter", u"あいう", 5, "\x82\xA0\x82\xA2"},
                      CutCase{"exactFit", u"あいう", 6, "\x82\xA0\x82\xA2\x82\xA4"},
                      CutCase{"singleByteAfterDoubleBytes", u"ＭＳ P", 5, "\x82\x6C\x82\x72\x20"},
                      CutCase{"unmappableFitsAsOneByte", u"あ😀い", 3, "\x82\xA0?"},
                      CutCase{"nothingFits", u"あ", 1, ""}, CutCase{"noLimitReached", u"A", 31, "A"}),
    RowName());

TEST(CodePage932, windowsFaceName_encodesFifteenBytes)
{
    const QByteArray bytes = toCodePage932(QString::fromUtf16(u"ＭＳ Ｐゴシック"));
    EXPECT_EQ(bytes, QByteArray("\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E"));
    EXPECT_EQ(fromCodePage932(bytes), QString::fromUtf16(u"ＭＳ Ｐゴシック"));
}

TEST(CodePage932, characterOutsideCodePage_becomesOneQuestionMark)
{
    EXPECT_EQ(toCodePage932(QString::fromUtf16(u"あ😀A")), QByteArray("\x82\xA0?A"));
}

TEST(CodePage932, answersKept_agreeWithTheFirstAndAcrossThreads)
{
    // Unmappable, double-byte and single-byte characters, asked for again and again.
    const QString text = QString::fromUtf16(u"ＭＳ Ｐゴシック😀ｱ①A");
    const QByteArray first = toCodePage932(text);
    // The last "A" is a literal of its own because a hexadecimal escape takes in all hex digits
    // that follow, and "\x40A" would be read as one escape.
    EXPECT_EQ(first, QByteArray("\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E?\xB1\x87\x40"
                                "A"));
    // Sized before the threads start and not resized after, so each thread can write its own
    // element without a lock.
    std::vector<QByteArray> seen(6);
    std::vector<std::thread> threads;
    for (std::size_t index = 0; index < seen.size(); ++index) {
        threads.emplace_back([&, index] {
            for (int round = 0; round < 50; ++round)
                seen[index] = toCodePage932(text);
        });
    }
    // Joining comes before the results are read, so no thread is still writing to them.
    for (std::thread &thread : threads)
        thread.join();
    for (const QByteArray &bytes : seen)
        EXPECT_EQ(bytes, first);
    EXPECT_EQ(toCodePage932(text), first);
    // More distinct characters than are kept: the answers stay right after the store is emptied.
    QString many;
    for (char32_t codePoint = 0x4E00; codePoint < 0x4E00 + 5000; ++codePoint)
        many += QString::fromUcs4(&codePoint, 1);
    const QByteArray manyBytes = toCodePage932(many);
    EXPECT_EQ(toCodePage932(many), manyBytes);
    // Compares lengths and not text, since characters outside the code page come back as "?". Each
    // of the 5000 is one UTF-16 unit, and so is its replacement.
    EXPECT_EQ(fromCodePage932(manyBytes).size(), many.size());
    EXPECT_EQ(toCodePage932(text), first);
}

} // namespace
} // namespace glyfana
