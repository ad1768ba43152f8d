/*
 * Checks how text records in metafiles are drawn and how 8-bit text is decoded by the font's
 * character set. The drawing tests build a metafile in memory, play it with renderMetafile and
 * look at whole images, single pixels or the bounds of the ink. Record order matters: font,
 * background mode and alignment act on the text records that follow them. Expected results are
 * stated as a second picture drawn here or as loose bounds, so no reference images are stored. The
 * decoding tests at the end call metafile::decodeAnsiText directly, without a picture.
 */
#include "core/picture/metafile/ansi_text.h"
#include "core/picture/metafile/metafile.h"
#include "core/picture/metafile/metafile_builder.h"
#include "core/picture/metafile/picture_difference.h"
#include "core/picture/metafile/record_numbers.h"

#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <ostream>

namespace glyfana {
namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

using namespace testing;

// An EXTCREATEFONTINDIRECTW body: the font record with its face, then the index is selected.
QByteArray fontRecord(int index, int height, int escapement, int charSet, const QString &face)
{
    // The escapement is written twice because the record has separate fields for the angle of the
    // line and the angle of the characters; both get the same value.
    QByteArray body = words32({index, height, 0, escapement, escapement, 400});
    body += QByteArray(1, '\0') + QByteArray(1, '\0') + QByteArray(1, '\0');
    body += static_cast<char>(charSet);
    body += QByteArray(4, '\0');
    QByteArray name = utf16(face);
    // The face field has a fixed size of 32 UTF-16 units, so shorter names are padded with zeros
    // and longer ones would be cut.
    name.resize(64, '\0');
    return body + name;
}

// An EXTTEXTOUTA or EXTTEXTOUTW body at the reference point, without advances.
QByteArray textRecord(QPoint reference, const QByteArray &text, int characters)
{
    // Offset of the text from the start of the record: 8 bytes of record type and size, then the
    // 17 words below, 8 + 17 * 4 = 76. Adding or removing a word means changing this number too.
    // The character count is in bytes for the A record and in UTF-16 units for the W record.
    constexpr int kFixedSize = 76;
    return words32({0, 0, 0, 0, 1, 0, 0, reference.x(), reference.y(), characters, kFixedSize, 0, 0, 0, -1,
                    -1, 0}) +
           text;
}

// Returns the builder rather than its bytes, so that a test can append its own text records after
// the shared state. The font is created under index 1 and selected by the same number. Background
// mode 1 is transparent, which keeps the text cell out of the picture.
EmfBuilder textPicture(int height, int escapement, int charSet, std::uint32_t align)
{
    EmfBuilder emf(200, 100);
    emf.record(EMR_EXTCREATEFONTINDIRECTW,
               fontRecord(1, height, escapement, charSet, QStringLiteral("IPAGothic")))
        .record(EMR_SELECTOBJECT, {1})
        .record(EMR_SETBKMODE, {1})
        .record(EMR_SETTEXTALIGN, {align});
    return emf;
}

QImage played(const QByteArray &bytes, const MetafileOptions &options = {})
{
    const MetafileResult result = renderMetafile(bytes, options);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. After a failure the test goes on with whatever image the result holds.
    EXPECT_TRUE(result.ok()) << result.error.text().toStdString();
    return result.image;
}

// The canvas is transparent where nothing was drawn, so the picture is put on white before the
// bounds are taken.
QRect ink(const QImage &picture)
{
    return inkBounds(onWhite(picture));
}

const QString kJapanese = QString::fromUtf16(u"文字");
// The same two characters as kJapanese, two bytes each: 95 B6 and 8E 9A. Text records that use
// them therefore count 4 characters, not 2.
const QByteArray kJapaneseInCodePage932("\x95\xb6\x8e\x9a", 4);

TEST(MetafileText, shiftJisAnsiText_drawsLikeTheSameUnicodeText)
{
    const QImage unicode = played(textPicture(-40, 0, 128, 0)
                                      .record(EMR_EXTTEXTOUTW, textRecord({10, 10}, utf16(kJapanese), 2))
                                      .bytes());
    const QImage ansi = played(textPicture(-40, 0, 128, 0)
                                   .record(EMR_EXTTEXTOUTA, textRecord({10, 10}, kJapaneseInCodePage932, 4))
                                   .bytes());
    // The control: the same bytes under character set 0 must look different. Without it the test
    // could not show that character set 128 had any effect.
    const QImage western =
        played(textPicture(-40, 0, 0, 0)
                   .record(EMR_EXTTEXTOUTA, textRecord({10, 10}, kJapaneseInCodePage932, 4))
                   .bytes());
    // Two blank pictures would also be equal, so the reference must hold some ink first.
    ASSERT_FALSE(ink(unicode).isEmpty());
    EXPECT_EQ(ansi, unicode);
    EXPECT_NE(western, unicode);
}

TEST(MetafileText, windowsMetafileShiftJisText_drawsLikeUnicodeText)
{
    // Five 16-bit words from height to weight, then eight single bytes, of which the fourth is the
    // character set, 0x80 = 128. The explicit length keeps the zero bytes.
    QByteArray font = words16({-40, 0, 0, 0, 400}) + QByteArray("\0\0\0\x80\0\0\0\0", 8);
    QByteArray face = QByteArray("IPAGothic");
    face.resize(32, '\0');
    // 200 x 100 units at 96 to the inch must play to the same image size as textPicture, or the
    // images could not be equal. Objects are numbered from 0 here, in order of creation, so the
    // font is selected as 0. The text record holds y, x, the byte count and the options; with
    // options 0 no rectangle comes before the text.
    const QByteArray wmf = WmfBuilder(QRect(0, 0, 200, 100), 96)
                               .record(META_CREATEFONTINDIRECT, font + face)
                               .record(META_SELECTOBJECT, {0})
                               .record(0x0102, {1})
                               .record(META_EXTTEXTOUT, words16({10, 10, 4, 0}) + kJapaneseInCodePage932)
                               .bytes();
    const QImage unicode = played(textPicture(-40, 0, 128, 0)
                                      .record(EMR_EXTTEXTOUTW, textRecord({10, 10}, utf16(kJapanese), 2))
                                      .bytes());
    EXPECT_EQ(played(wmf), unicode);
}

// A negative font height gives the em height and a positive one the whole cell, which includes the
// internal leading. The same number therefore yields smaller glyphs when positive. The lower bound
// of 0.6 catches a cell height that is scaled down far too much.
TEST(MetafileText, positiveHeight_isTheCellAndDrawsSmallerThanTheSameEmHeight)
{
    const QByteArray text = textRecord({10, 10}, utf16(kJapanese), 2);
    const QRect em = ink(played(textPicture(-60, 0, 128, 0).record(EMR_EXTTEXTOUTW, text).bytes()));
    const QRect cell = ink(played(textPicture(60, 0, 128, 0).record(EMR_EXTTEXTOUTW, text).bytes()));
    ASSERT_FALSE(em.isEmpty());
    EXPECT_LT(cell.height(), em.height());
    EXPECT_GT(cell.height(), em.height() * 0.6);
}

TEST(MetafileText, skippedText_leavesNothing)
{
    MetafileOptions options;
    options.skipText = true;
    const QImage picture = played(textPicture(-40, 0, 128, 0)
                                      .record(EMR_EXTTEXTOUTW, textRecord({10, 10}, utf16(kJapanese), 2))
                                      .bytes(),
                                  options);
    EXPECT_TRUE(ink(picture).isEmpty());
}

// Escapement counts tenths of a degree counterclockwise, so 900 is a quarter turn. Alignment 24
// puts the reference point (20, 90) on the baseline, and the turned line must rise from there. As
// y grows downwards, its ink may not reach below 90.
TEST(MetafileText, escapement_turnsTheBaselineUpwards)
{
    const QString text = QStringLiteral("ABCDEFGH");
    const QRect upright = ink(played(
        textPicture(-20, 0, 0, 24).record(EMR_EXTTEXTOUTW, textRecord({20, 90}, utf16(text), 8)).bytes()));
    const QRect turned = ink(played(
        textPicture(-20, 900, 0, 24).record(EMR_EXTTEXTOUTW, textRecord({20, 90}, utf16(text), 8)).bytes()));
    EXPECT_GT(upright.width(), upright.height());
    EXPECT_GT(turned.height(), turned.width());
    EXPECT_LE(turned.bottom(), 90);
}

TEST(MetafileText, opaqueBackground_fillsBehindTheText)
{
    EmfBuilder emf = textPicture(-40, 0, 0, 0);
    // This comes after the mode 1 that textPicture recorded and replaces it for the text that
    // follows.
    emf.record(EMR_SETBKMODE, {2})
        .record(EMR_EXTTEXTOUTW, textRecord({10, 10}, utf16(QStringLiteral("A")), 1));
    const QImage picture = played(emf.bytes());
    // The first point lies just inside the text cell, which starts at (10, 10), and must be opaque
    // white. The second is far from the letter and must stay fully transparent, so the fill may
    // not cover the whole canvas.
    EXPECT_EQ(picture.pixel(12, 12), 0xFFFFFFFFu);
    EXPECT_EQ(picture.pixel(150, 80), 0u);
}

struct AlignCase
{
    const char *name;
    std::uint32_t align;
    // What must hold between the ink and the reference point (100, 50).
    bool (*holds)(const QRect &ink);
};

class MetafileTextAlign : public ::testing::TestWithParam<AlignCase>
{
};

// "HH" has no descenders, so under baseline alignment its ink must end at the reference line,
// while under bottom alignment it must stay above it.
TEST_P(MetafileTextAlign, text_liesOnItsSideOfTheReferencePoint)
{
    const QImage picture =
        played(textPicture(-30, 0, 0, GetParam().align)
                   .record(EMR_EXTTEXTOUTW, textRecord({100, 50}, utf16(QStringLiteral("HH")), 2))
                   .bytes());
    const QRect bounds = ink(picture);
    ASSERT_FALSE(bounds.isEmpty());
    EXPECT_TRUE(GetParam().holds(bounds))
        << bounds.left() << "," << bounds.top() << " " << bounds.width() << "x" << bounds.height();
}

// The alignment values share bits: centre (6) contains right (2), and baseline (24) contains
// bottom (8). A test of single bits would confuse them, which these rows would show.
// QRect::right() and bottom() name the last pixel inside, hence the strict comparisons. The slack
// for the centre allows for side bearings and whole-pixel rounding.
INSTANTIATE_TEST_SUITE_P(
    Alignments, MetafileTextAlign,
    ::testing::Values(
        AlignCase{"leftTop", 0, [](const QRect &r) { return r.left() >= 100 && r.top() >= 50; }},
        AlignCase{"right", 2, [](const QRect &r) { return r.right() < 100 && r.left() > 50; }},
        AlignCase{"centre", 6, [](const QRect &r) { return std::abs(r.center().x() - 100) <= 2; }},
        AlignCase{"bottom", 8, [](const QRect &r) { return r.bottom() < 50 && r.top() > 20; }},
        AlignCase{"baseline", 24, [](const QRect &r) { return r.bottom() < 51 && r.bottom() > 46; }}),
    RowName());

struct FaceCase
{
    const char *name;
    const char16_t *windowsFace;
    const char *installedFace;
};

class MetafileFaceName : public ::testing::TestWithParam<FaceCase>
{
};

TEST_P(MetafileFaceName, windowsFace_drawsInItsInstalledStandIn)
{
    // Draws the same text with a given face, so that the two pictures can differ by nothing but
    // the face name. No alignment is recorded, which leaves the default, left and top.
    const auto picture = [](const QString &face) {
        EmfBuilder emf(200, 100);
        emf.record(EMR_EXTCREATEFONTINDIRECTW, fontRecord(1, -40, 0, 1, face))
            .record(EMR_SELECTOBJECT, {1})
            .record(EMR_SETBKMODE, {1})
            .record(EMR_EXTTEXTOUTW, textRecord({10, 10}, utf16(QStringLiteral("Aga")), 3));
        return played(emf.bytes());
    };
    const QImage standIn = picture(QString::fromLatin1(GetParam().installedFace));
    ASSERT_FALSE(ink(standIn).isEmpty());
    EXPECT_EQ(picture(QString::fromUtf16(GetParam().windowsFace)), standIn);
}

INSTANTIATE_TEST_SUITE_P(Faces, MetafileFaceName,
                         ::testing::Values(FaceCase{"msPGothic", u"ＭＳ Ｐゴシック", "IPAPGothic"},
                                           FaceCase{"arial", u"Arial", "Liberation Sans"},
                                           FaceCase{"timesNewRoman", u"Times New Roman", "Liberation Serif"}),
                         RowName());

struct CharsetCase
{
    const char *name;
    std::uint8_t charSet;
    QByteArray bytes;
    const char16_t *text;
};

class AnsiTextDecoding : public ::testing::TestWithParam<CharsetCase>
{
};

// Advances are left empty, as the text alone is compared here.
TEST_P(AnsiTextDecoding, bytes_decodeByTheFontsCodePage)
{
    EXPECT_EQ(metafile::decodeAnsiText(GetParam().bytes, {}, GetParam().charSet).text,
              QString::fromUtf16(GetParam().text));
}

// Explicit lengths keep the byte counts exact. In the first row "A" is a separate literal because
// it would otherwise be read as one more hex digit of \x9a. The second byte of a Big5 character
// can lie in the ASCII range, as 0x72 does here, so bytes cannot be told apart by their high bit
// alone. A lead byte with nothing after it becomes U+FFFD instead of being dropped.
INSTANTIATE_TEST_SUITE_P(
    CharSets, AnsiTextDecoding,
    ::testing::Values(CharsetCase{"shiftJis", 128,
                                  QByteArray("\x95\xb6\x8e\x9a"
                                             "A",
                                             5),
                                  u"文字A"},
                      CharsetCase{"gb2312", 134, QByteArray("\xce\xc4\xd7\xd6", 4), u"文字"},
                      CharsetCase{"hangul", 129, QByteArray("\xc7\xd1", 2), u"한"},
                      CharsetCase{"big5", 136, QByteArray("\xa4\xe5\xa6\x72", 4), u"文字"},
                      CharsetCase{"ansi", 0, QByteArray("\x80\xe9", 2), u"€é"},
                      CharsetCase{"defaultIsWestern", 1, QByteArray("\xe9", 1), u"é"},
                      CharsetCase{"cyrillic", 204, QByteArray("\xc0", 1), u"А"},
                      CharsetCase{"leadByteAtTheEnd", 128, QByteArray("A\x95", 2), u"A\uFFFD"}),
    RowName());

// Advances come in per byte and must go out per character, or later characters would take the
// wrong widths. The two bytes of the first character add up, 10 + 12 = 22, and "A" keeps its 7.
TEST(AnsiTextDecoding, doubleByteCharacter_advancesByBothBytes)
{
    const metafile::DecodedText decoded = metafile::decodeAnsiText(QByteArray("\x95\xb6"
                                                                              "A",
                                                                              3),
                                                                   {10.0, 12.0, 7.0}, 128);
    EXPECT_EQ(decoded.text, QString::fromUtf16(u"文A"));
    EXPECT_EQ(decoded.advances, (QList<double>{22.0, 7.0}));
}

} // namespace
} // namespace glyfana
