#pragma once

#include <QByteArray>
#include <QRect>

#include <cstdint>
#include <initializer_list>

namespace glyfana::testing {

// Little-endian fields for record bodies.
QByteArray words16(std::initializer_list<int> values);
QByteArray words32(std::initializer_list<std::int64_t> values);
QByteArray utf16(const QString &text);

// Builds an enhanced metafile whose reference device is 96 dots per inch, so that one device
// unit is one output pixel and the natural size is widthPixels by heightPixels.
class EmfBuilder
{
public:
    EmfBuilder(int widthPixels, int heightPixels);

    EmfBuilder &record(std::uint32_t type, const QByteArray &body);
    EmfBuilder &record(std::uint32_t type, std::initializer_list<std::int64_t> fields);
    // The file with its header and end record; the header's frame can be replaced.
    QByteArray bytes() const;
    QByteArray bytesWithFrame(const QRect &frameHundredthsOfMillimetre) const;

private:
    int width_;
    int height_;
    QByteArray records_;
    int count_ = 0;
};

// Builds a Windows metafile, with the placeable header when a box is given.
class WmfBuilder
{
public:
    WmfBuilder() = default;
    WmfBuilder(const QRect &box, int unitsPerInch);

    WmfBuilder &record(std::uint16_t function, const QByteArray &params);
    WmfBuilder &record(std::uint16_t function, std::initializer_list<int> params);
    QByteArray bytes() const;

private:
    bool placeable_ = false;
    QRect box_;
    int unitsPerInch_ = 0;
    QByteArray records_;
};

} // namespace glyfana::testing
