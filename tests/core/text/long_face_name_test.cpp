/*
 * Checks that a face whose name does not fit the LOGFONT record is still drawn in its own
 * outlines. No installed font can be relied on for this, so the suite copies the tables of
 * Liberation Sans into a new font file under a long family name and registers it with Qt. The test
 * then compares the amount of ink with that of Liberation Sans and of the face a cut name would
 * select. Registration must come before the test and is undone after the suite.
 */
#include "core/text/drawn_text.h"
#include "core/text/face_names.h"
#include "core/text/make_font.h"
#include "core/text/mbcs.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

namespace glyfana {
namespace {

// Big-endian, as font files require; bits above the lower 16 are dropped.
void put16(QByteArray &bytes, quint32 value)
{
    bytes.append(static_cast<char>((value >> 8) & 0xFF));
    bytes.append(static_cast<char>(value & 0xFF));
}

void put32(QByteArray &bytes, quint32 value)
{
    put16(bytes, value >> 16);
    put16(bytes, value & 0xFFFF);
}

// Family, style, full and PostScript names, in Windows US English.
QByteArray nameTable(const QString &family)
{
    const QString full = family + QStringLiteral(" Regular");
    QString postScript = family;
    // PostScript names may not contain blanks.
    postScript.remove(QLatin1Char(' '));
    const std::vector<std::pair<quint16, QString>> records{
        {1, family}, {2, QStringLiteral("Regular")}, {4, full}, {6, postScript}};
    QByteArray table;
    QByteArray strings;
    put16(table, 0);
    put16(table, static_cast<quint32>(records.size()));
    put16(table, static_cast<quint32>(6 + 12 * records.size()));
    for (const auto &[nameId, text] : records) {
        QByteArray utf16;
        for (const QChar c : text)
            put16(utf16, c.unicode());
        // The six fields of a name record: platform, encoding, language, name ID, length, and
        // offset into the strings. The offset is the size of the strings so far, so the text is
        // appended afterwards.
        for (const quint32 field : {3u, 1u, 0x0409u, quint32{nameId}, static_cast<quint32>(utf16.size()),
                                    static_cast<quint32>(strings.size())})
            put16(table, field);
        strings += utf16;
    }
    return table + strings;
}

// The tables of an installed face put together again with a new 'name' table: the same outlines
// under another family name.
QByteArray renamedFace(const QString &installed, const QString &family)
{
    QFont font;
    font.setFamilies({installed});
    const QRawFont raw = QRawFont::fromFont(font);
    std::map<QByteArray, QByteArray> tables;
    for (const char *tag : {"OS/2", "cmap", "cvt ", "fpgm", "gasp", "glyf", "head", "hhea", "hmtx", "kern",
                            "loca", "maxp", "post", "prep", "GDEF", "GPOS", "GSUB"}) {
        const QByteArray table = raw.fontTable(tag);
        // Tables the font lacks come back empty and are left out, so the count in the header
        // covers just those written.
        if (!table.isEmpty())
            tables[QByteArray(tag)] = table;
    }
    tables[QByteArrayLiteral("name")] = nameTable(family);

    QByteArray font16;
    const auto count = static_cast<quint32>(tables.size());
    quint32 power = 1;
    quint32 log2 = 0;
    // Finds the largest power of two not above the count, for the search fields of the header.
    // With 18 tables it is 16 and log2 is 4, so the fields become 256, 4 and 32.
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    put32(font16, 0x00010000);
    put16(font16, count);
    put16(font16, power * 16);
    put16(font16, log2);
    put16(font16, count * 16 - power * 16);
    // Table data starts after the header of 12 bytes and a directory entry of 16 for each table,
    // at 300 for 18 tables.
    quint32 offset = 12 + 16 * count;
    QByteArray data;
    // The map iterates in byte order of the tags, which is the order the directory must have.
    for (const auto &[tag, table] : tables) {
        // Padding to four bytes keeps the next table aligned and lets the checksum read whole
        // words. It is done on a copy, because the directory records the length without padding.
        QByteArray padded = table;
        while (padded.size() % 4 != 0)
            padded.append('\0');
        // The checksum is the sum of the big-endian words; overflow of the unsigned type wraps, as
        // the format intends.
        quint32 sum = 0;
        for (qsizetype at = 0; at < padded.size(); at += 4)
            sum += (quint32{static_cast<quint8>(padded[at])} << 24) |
                   (quint32{static_cast<quint8>(padded[at + 1])} << 16) |
                   (quint32{static_cast<quint8>(padded[at + 2])} << 8) |
                   quint32{static_cast<quint8>(padded[at + 3])};
        font16.append(tag);
        put32(font16, sum);
        put32(font16, offset + static_cast<quint32>(data.size()));
        put32(font16, static_cast<quint32>(table.size()));
        data += padded;
    }
    return font16 + data;
}

// 40 bytes: longer than the record's field holds.
const QString kLongFamily = QStringLiteral("Glyfana Lettering Test Face Long Named");

class LongFaceName : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("long-named.ttf"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(renamedFace(QStringLiteral("Liberation Sans"), kLongFamily));
        // Closing writes out buffered bytes, so the file is complete when Qt opens it by path.
        file.close();
        fontId = QFontDatabase::addApplicationFont(path);
        ASSERT_NE(fontId, -1);
    }
    static void TearDownTestSuite() { QFontDatabase::removeApplicationFont(fontId); }

    static QTemporaryDir folder;
    static int fontId;
};

QTemporaryDir LongFaceName::folder;
int LongFaceName::fontId = -1;

TEST_F(LongFaceName, listedFaceLongerThanTheRecord_drawsInItself)
{
    ASSERT_TRUE(screenFontFamilies().contains(kLongFamily));
    // A column puts "@" before the name in the record, which leaves one byte less for the family
    // itself.
    for (const bool vertical : {false, true}) {
        FontSpec fontSpec;
        fontSpec.FaceName = kLongFamily;
        fontSpec.Size = 50.0f;
        fontSpec.UpToDown = vertical;
        LOGFONT record;
        float pixelsPerPoint = 0.0f;
        const TextFont font = MakeFont(fontSpec, record, pixelsPerPoint);

        // Reads up to the terminating null, so the comparison below also shows that the cut name
        // is terminated within its field.
        const QByteArray kept(record.lfFaceName.data());
        const QByteArray name = toCodePage932((vertical ? QStringLiteral("@") : QString()) + kLongFamily);
        EXPECT_EQ(kept, name.left(LF_FACESIZE - 1)) << "the record keeps the name cut to its field";
        EXPECT_EQ(QFontInfo(font.font).family(), kLongFamily);

        // The same outlines as the face it was made from, unlike the face a cut name would give.
        const QString text = QStringLiteral("Rag");
        const auto drawn = [&](const QString &face) {
            return drawnText(madeFont(face, 50.0f, [vertical](FontSpec &s) { s.UpToDown = vertical; }), text,
                             QSize(300, 300), QPoint(150, 150));
        };
        const QImage chosen = drawnText(font, text, QSize(300, 300), QPoint(150, 150));
        EXPECT_NEAR(measureInk(chosen).total, measureInk(drawn(QStringLiteral("Liberation Sans"))).total,
                    1.0);
        // Takes off the "@" again to get the bare cut name, the one a lookup through the record
        // alone would use.
        const QString cut = QString::fromLatin1(kept).mid(vertical ? 1 : 0);
        // Guards the test itself: if the cut name gave about the same ink, the match with
        // Liberation Sans above would prove nothing.
        EXPECT_GT(std::abs(measureInk(chosen).total - measureInk(drawn(cut)).total), 50.0);
    }
}

} // namespace
} // namespace glyfana
