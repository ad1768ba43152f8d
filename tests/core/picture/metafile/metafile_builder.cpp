/*
 * Assembles metafiles in memory for the tests. Each record() call pads its body, puts size and
 * type in front and appends the result to records_; bytes() then writes a header whose totals come
 * from what has gathered, followed by the records and an end record. Since bytes() is const and
 * changes nothing, a builder can be extended and written out again.
 */
#include "core/picture/metafile/metafile_builder.h"

#include <QString>
#include <QtEndian>

#include <cmath>

namespace glyfana::testing {

QByteArray words16(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int value : values) {
        char field[2];
        // The cast keeps the low 16 bits, so -1 and 0xFFFF both give FF FF.
        qToLittleEndian<quint16>(static_cast<quint16>(value), field);
        bytes.append(field, 2);
    }
    return bytes;
}

// 64-bit input lets signed coordinates and unsigned values such as 0xFFFFFFFF share one list
// without a narrowing error.
QByteArray words32(std::initializer_list<std::int64_t> values)
{
    QByteArray bytes;
    for (const std::int64_t value : values) {
        char field[4];
        qToLittleEndian<quint32>(static_cast<quint32>(value), field);
        bytes.append(field, 4);
    }
    return bytes;
}

QByteArray utf16(const QString &text)
{
    QByteArray bytes;
    for (const QChar unit : text)
        bytes += words16({unit.unicode()});
    return bytes;
}

EmfBuilder::EmfBuilder(int widthPixels, int heightPixels) : width_(widthPixels), height_(heightPixels) {}

EmfBuilder &EmfBuilder::record(std::uint32_t type, const QByteArray &body)
{
    QByteArray padded = body;
    while (padded.size() % 4 != 0)
        padded += '\0';
    // The size counts the 8 bytes of type and size as well as the padding: a 5-byte body is stored
    // as 8 and gives 16.
    records_ += words32({type, padded.size() + 8}) + padded;
    ++count_;
    return *this;
}

EmfBuilder &EmfBuilder::record(std::uint32_t type, std::initializer_list<std::int64_t> fields)
{
    return record(type, words32(fields));
}

QByteArray EmfBuilder::bytes() const
{
    // 100 pixels become 2646 hundredths of a millimetre. The frame is built from two corners
    // because QRect's width form would make right() one less.
    const auto hundredths = [](int pixels) { return static_cast<int>(std::lround(pixels * 2540.0 / 96.0)); };
    return bytesWithFrame(QRect(QPoint(0, 0), QPoint(hundredths(width_), hundredths(height_))));
}

QByteArray EmfBuilder::bytesWithFrame(const QRect &frame) const
{
    constexpr int kHeaderSize = 108;
    const QByteArray end = words32({14, 20, 0, 16, 20});
    const std::int64_t total = kHeaderSize + records_.size() + end.size();
    // The fields here and below must add up to kHeaderSize: 56 + 4 + 48 = 108. The record count
    // includes the header and the end record, hence the 2.
    QByteArray header = words32({1, kHeaderSize, 0, 0, width_ - 1, height_ - 1, frame.left(), frame.top(),
                                 frame.right(), frame.bottom(), 0x464D4520, 0x10000, total, count_ + 2});
    header += words16({16, 0});
    // 960 pixels across 254 mm, which is 10 inches, make the 96 dots per inch.
    header += words32({0, 0, 0, 960, 960, 254, 254, 0, 0, 0, 254000, 254000});
    return header + records_ + end;
}

WmfBuilder::WmfBuilder(const QRect &box, int unitsPerInch)
    : placeable_(true), box_(box), unitsPerInch_(unitsPerInch)
{
}

WmfBuilder &WmfBuilder::record(std::uint16_t function, const QByteArray &params)
{
    QByteArray padded = params;
    if (padded.size() % 2 != 0)
        padded += '\0';
    // WMF sizes count 16-bit words, three of them for size and function: four parameters give 7.
    records_ += words32({3 + padded.size() / 2}) + words16({function}) + padded;
    return *this;
}

WmfBuilder &WmfBuilder::record(std::uint16_t function, std::initializer_list<int> params)
{
    return record(function, words16(params));
}

QByteArray WmfBuilder::bytes() const
{
    QByteArray file;
    if (placeable_) {
        file += words32({0x9AC6CDD7}) +
                words16({0, box_.left(), box_.top(), box_.right() + 1, box_.bottom() + 1, unitsPerInch_}) +
                words32({0}) + words16({0});
    }
    const QByteArray end = words32({3}) + words16({0});
    // Nine words of standard header; the placeable header isn't counted.
    const std::int64_t totalWords = 9 + (records_.size() + end.size()) / 2;
    file += words16({1, 9, 0x0300}) + words32({totalWords}) + words16({16}) + words32({64}) + words16({0});
    return file + records_ + end;
}

} // namespace glyfana::testing
