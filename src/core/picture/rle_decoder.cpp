/*
 * Walks the stream two bytes at a time, a count and a value, moving a cursor (x, y) whose rows
 * count from the bottom. A non-zero count repeats the value; a zero count makes the value an
 * escape or the length of a literal run. Both kinds of run write through put, which stores palette
 * colours as 32-bit pixels.
 */
#include "core/picture/rle_decoder.h"

namespace glyfana {

namespace {

enum Escape : quint8
{
    EndOfLine = 0,
    EndOfBitmap = 1,
    Delta = 2
};

} // namespace

void decodeRunLength(ByteView stream, int bitsPerPixel, const Palette &palette, QImage &image)
{
    const std::int64_t width = image.width();
    const std::int64_t height = image.height();
    const bool fourBit = bitsPerPixel == 4;
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t at = 0;
    uchar *const pixels = image.bits();
    const std::int64_t bytesPerLine = image.bytesPerLine();

    const auto put = [&](std::int64_t column, quint8 index) {
        // Only the column needs a test: the outer loop keeps y below height during a run. With
        // height 10, y 0 lands in row 9.
        if (column < width)
            reinterpret_cast<QRgb *>(pixels + (height - 1 - y) * bytesPerLine)[column] = palette[index];
    };
    // In four-bit runs the high nibble comes first.
    const auto pixelOf = [fourBit](quint8 byte, int position) -> quint8 {
        if (!fourBit)
            return byte;
        return (position & 1) ? (byte & 0x0F) : (byte >> 4);
    };

    while (y < height && stream.holds(at, 2)) {
        const int count = stream.byteAt(at);
        const quint8 value = stream.byteAt(at + 1);
        at += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i, ++x)
                put(x, pixelOf(value, i));
            continue;
        }
        if (value == EndOfLine) {
            x = 0;
            ++y;
        } else if (value == EndOfBitmap) {
            return;
        } else if (value == Delta) {
            if (!stream.holds(at, 2))
                return;
            x += stream.byteAt(at);
            // May carry y past height, which ends the loop.
            y += stream.byteAt(at + 1);
            at += 2;
        } else {
            // An absolute run of `value` pixels, its bytes padded to a whole 16-bit word.
            const std::int64_t bytes = fourBit ? (value + 1) / 2 : value;
            for (int i = 0; i < value; ++i, ++x) {
                const std::int64_t byteAt = at + (fourBit ? i / 2 : i);
                if (!stream.holds(byteAt, 1))
                    return;
                put(x, pixelOf(stream.byteAt(byteAt), i));
            }
            // Five four-bit pixels take 3 bytes, so at moves on by 4.
            at += bytes + (bytes & 1);
        }
    }
}

} // namespace glyfana
