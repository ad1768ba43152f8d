#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstdint>

namespace glyfana {

// Read-only bytes of a picture file with bounds-checked offsets. Offsets are 64-bit so that
// sums of values read from a file cannot wrap.
class ByteView
{
public:
    ByteView() = default;
    ByteView(const uchar *data, std::int64_t size) : data_(data), size_(size) {}
    explicit ByteView(const QByteArray &bytes)
        : data_(reinterpret_cast<const uchar *>(bytes.constData())), size_(bytes.size())
    {
    }

    std::int64_t size() const { return size_; }
    const uchar *data() const { return data_; }

    bool holds(std::int64_t offset, std::int64_t count) const
    {
        return offset >= 0 && count >= 0 && offset <= size_ && count <= size_ - offset;
    }

    // The readers below expect holds(offset, width) to be true.
    quint8 byteAt(std::int64_t offset) const { return data_[offset]; }
    quint16 little16(std::int64_t offset) const { return qFromLittleEndian<quint16>(data_ + offset); }
    quint32 little32(std::int64_t offset) const { return qFromLittleEndian<quint32>(data_ + offset); }
    qint32 littleSigned32(std::int64_t offset) const { return qFromLittleEndian<qint32>(data_ + offset); }
    quint32 big32(std::int64_t offset) const { return qFromBigEndian<quint32>(data_ + offset); }

    // The bytes from offset to the end; empty when offset lies outside.
    ByteView from(std::int64_t offset) const
    {
        if (offset < 0 || offset >= size_)
            return {};
        return {data_ + offset, size_ - offset};
    }

private:
    const uchar *data_ = nullptr;
    std::int64_t size_ = 0;
};

} // namespace glyfana
