#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstdint>
#include <cstring>

namespace glyfana::metafile {

// Little-endian fields of a metafile record. A read past the end gives zero, so a record that is
// shorter than its kind needs reads as if the missing fields were zero; counts taken from a
// record are checked against fits() before they drive a loop.
class ByteReader
{
public:
    ByteReader() = default;
    ByteReader(const char *data, std::int64_t size) : data_(data), size_(size < 0 ? 0 : size) {}
    explicit ByteReader(const QByteArray &bytes) : ByteReader(bytes.constData(), bytes.size()) {}

    std::int64_t size() const { return size_; }
    const char *data() const { return data_; }

    bool fits(std::int64_t offset, std::int64_t count) const
    {
        return offset >= 0 && count >= 0 && offset <= size_ && count <= size_ - offset;
    }

    // How many items of itemSize bytes lie from offset to the end.
    std::int64_t countFrom(std::int64_t offset, std::int64_t itemSize) const
    {
        if (offset < 0 || offset >= size_ || itemSize <= 0)
            return 0;
        return (size_ - offset) / itemSize;
    }

    quint8 u8(std::int64_t offset) const { return fits(offset, 1) ? static_cast<quint8>(data_[offset]) : 0; }
    quint16 u16(std::int64_t offset) const
    {
        return fits(offset, 2) ? qFromLittleEndian<quint16>(data_ + offset) : 0;
    }
    qint16 s16(std::int64_t offset) const { return static_cast<qint16>(u16(offset)); }
    quint32 u32(std::int64_t offset) const
    {
        return fits(offset, 4) ? qFromLittleEndian<quint32>(data_ + offset) : 0;
    }
    qint32 s32(std::int64_t offset) const { return static_cast<qint32>(u32(offset)); }
    float f32(std::int64_t offset) const
    {
        const quint32 bits = u32(offset);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // The bytes from offset on, at most count of them; shorter or empty where the data ends.
    ByteReader part(std::int64_t offset, std::int64_t count) const
    {
        if (offset < 0 || offset >= size_ || count <= 0)
            return {};
        const std::int64_t available = size_ - offset;
        return {data_ + offset, count < available ? count : available};
    }

    QByteArray bytes(std::int64_t offset, std::int64_t count) const
    {
        const ByteReader piece = part(offset, count);
        return QByteArray(piece.data_, static_cast<qsizetype>(piece.size_));
    }

private:
    const char *data_ = nullptr;
    std::int64_t size_ = 0;
};

} // namespace glyfana::metafile
