// How long the costliest pictures the readers accept take to decode: the largest BMPs whose
// files hold their pixels, metafiles that run their drawing budget out, icons of broken entries.
#include "core/picture/metafile/metafile.h"
#include "core/picture/picture_loader.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace glyfana;

namespace {

void append16(QByteArray &out, int value)
{
    char field[2];
    qToLittleEndian<quint16>(static_cast<quint16>(value), field);
    out.append(field, 2);
}

// The 64-bit parameter takes byte counts and constants above the int range without a narrowing at
// the call; the low 32 bits are what reaches the file.
void append32(QByteArray &out, std::int64_t value)
{
    char field[4];
    qToLittleEndian<quint32>(static_cast<quint32>(value), field);
    out.append(field, 4);
}

// A BMP file of the given size and depth whose pixels are all present, written to a file.
QString writeBmp(const QTemporaryDir &folder, int width, int height, int bits)
{
    // Rows are padded to whole 32-bit words: 16384 pixels of 1 bit give (16384 + 31) / 32 * 4 =
    // 2048 bytes. The 64-bit arithmetic keeps stride * height from overflowing an int for larger
    // sizes.
    const std::int64_t stride = (std::int64_t{width} * bits + 31) / 32 * 4;
    // Four bytes per colour, 2^bits colours: 8 bytes at 1 bit, so the pixels then start at 54 + 8
    // = 62. Depths above 8 bits have no table.
    const int tableBytes = bits <= 8 ? (4 << bits) : 0;
    QByteArray header("BM");
    append32(header, 54 + tableBytes + stride * height);
    append32(header, 0);
    append32(header, 54 + tableBytes);
    for (const std::int64_t field : {40, width, height})
        append32(header, field);
    append16(header, 1);
    append16(header, bits);
    for (int i = 0; i < 6; ++i)
        append32(header, 0);
    for (int i = 0; i < tableBytes / 4; ++i)
        append32(header, i % 2 ? 0x00FFFFFF : 0x00203040);
    const QString path =
        folder.filePath(QStringLiteral("picture-%1x%2x%3.bmp").arg(width).arg(height).arg(bits));
    // The destructor closes the file on return, so its buffered rows are on disk before the caller
    // opens the path.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(header);
    const QByteArray row(static_cast<qsizetype>(stride), '\x5A');
    for (int y = 0; y < height; ++y)
        file.write(row);
    return path;
}

// Arguments are width, height and bits per pixel. The file is written before the timed loop, while
// opening and reading it are part of the time.
void heldBmp(benchmark::State &state)
{
    // Must outlive the loop: its destructor deletes the folder and the picture in it.
    const QTemporaryDir folder;
    const QString path = writeBmp(folder, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                  static_cast<int>(state.range(2)));
    for (auto _ : state) {
        const PictureLoadResult loaded = loadPicture(path);
        // A refusal is reported as an error, since a quick rejection would otherwise pass for a
        // fast decode.
        if (!loaded.ok())
            state.SkipWithError("refused");
        benchmark::DoNotOptimize(loaded.image.constBits());
    }
}

QByteArray placeableWmf(int side, const QByteArray &records)
{
    QByteArray file;
    append32(file, 0x9AC6CDD7);
    for (const int field : {0, 0, 0, side, side, 96})
        append16(file, field);
    append32(file, 0);
    append16(file, 0);
    // Length in 16-bit words of the 18-byte header, the records and the 6-byte closing record,
    // without the placeable header before them: 16 bytes of records give 9 + 22 / 2 = 20.
    const std::int64_t words = 9 + (records.size() + 6) / 2;
    for (const int field : {1, 9, 0x0300})
        append16(file, field);
    append32(file, words);
    append16(file, 16);
    append32(file, 64);
    append16(file, 0);
    file += records;
    append32(file, 3);
    append16(file, 0);
    return file;
}

// The size counts 16-bit words and includes the record's own 6 bytes of size and function: 8 bytes
// of params give 3 + 4 = 7. The params must have an even length, or the next record would start
// off its place.
QByteArray wmfRecord(int function, const QByteArray &params)
{
    QByteArray record;
    append32(record, 3 + params.size() / 2);
    append16(record, function);
    return record + params;
}

// A filled star of count points on a side-by-side picture, every edge crossing nearly all others.
QByteArray starWmf(int count, int side)
{
    QByteArray brush;
    append16(brush, 0);
    append32(brush, 0x000000FF);
    append16(brush, 0);
    QByteArray points;
    append16(points, count);
    // Just under half a turn per edge: 1000 points give step 499, about 179.6 degrees. For a count
    // divisible by 4 the step is odd and shares no factor with the count, so one closed path
    // visits every point; 6 points with step 2 would retrace a triangle.
    const int step = count / 2 - 1;
    for (int i = 0; i < count; ++i) {
        const double angle = 2.0 * M_PI * i * step / count;
        // The radius stops one short of half the side, so with side 1000 the coordinates stay
        // within 1 to 999.
        append16(points, static_cast<int>(side / 2 + (side / 2 - 1) * std::cos(angle)));
        append16(points, static_cast<int>(side / 2 + (side / 2 - 1) * std::sin(angle)));
    }
    // Index 0 is the brush, the first object created, so its record has to come before this one.
    QByteArray select;
    append16(select, 0);
    return placeableWmf(side,
                        wmfRecord(0x02FC, brush) + wmfRecord(0x012D, select) + wmfRecord(0x0324, points));
}

// records smooth full-page stretches of a two-by-two bitmap.
QByteArray stretchedBitmapsWmf(int side, int records)
{
    QByteArray mode;
    append16(mode, 4);
    QByteArray stretch;
    append32(stretch, 0x00CC0020);
    for (const int field : {0, 2, 2, 0, 0, side, side, 0, 0})
        append16(stretch, field);
    for (const std::int64_t field : {40, 2, 2})
        append32(stretch, field);
    append16(stretch, 1);
    append16(stretch, 24);
    for (int i = 0; i < 6; ++i)
        append32(stretch, 0);
    // Two rows of two 24-bit pixels: 6 bytes each, padded to 8.
    stretch += QByteArray(16, '\x40');
    QByteArray all = wmfRecord(0x0107, mode);
    // Each record takes 84 bytes, so 20000 of them make a file of about 1.7 MB that asks for 20000
    // full pages of drawing.
    for (int i = 0; i < records; ++i)
        all += wmfRecord(0x0F43, stretch);
    return placeableWmf(side, all);
}

// The file arrives built, so the loop times playing alone. The cutShort counter shows whether the
// player stopped before the end, which tells a budget-bound row from a complete one.
void metafile(benchmark::State &state, const QByteArray &file)
{
    for (auto _ : state) {
        const MetafileResult played = renderMetafile(file);
        state.counters["cutShort"] = played.cutShort ? 1 : 0;
        benchmark::DoNotOptimize(played.image.constBits());
    }
}

void brokenIcon(benchmark::State &state)
{
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    // The explicit length is needed because the literal holds zero bytes: 4 of length, 4 of type,
    // 13 of data and 4 of checksum. Filler follows where the next chunk should be.
    png += QByteArray("\0\0\0\x0DIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0\x1F\xF3\xFF\x61", 25);
    png += QByteArray(40, 'x');
    QByteArray icon;
    // The largest count a 16-bit field can hold.
    const int count = 65535;
    for (const int field : {0, 1, count})
        append16(icon, field);
    for (int i = 0; i < count; ++i) {
        append32(icon, 0x00001010);
        append32(icon, 0x00200001);
        append32(icon, png.size());
        // Every entry points at the same picture, just past the directory, so 65535 entries cost
        // 16 bytes each and the file stays near 1 MB.
        append32(icon, 6 + 16 * count);
    }
    icon += png;
    for (auto _ : state)
        benchmark::DoNotOptimize(loadPictureFromBytes(icon).error);
}

// The length counts the data alone, while the checksum covers type and data together; both are
// big-endian, unlike the icon's fields.
void appendChunk(QByteArray &png, const QByteArray &type, const QByteArray &data)
{
    char field[4];
    qToBigEndian<quint32>(static_cast<quint32>(data.size()), field);
    png.append(field, 4);
    const QByteArray body = type + data;
    png += body;
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : body) {
        crc ^= static_cast<uchar>(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    qToBigEndian<quint32>(crc ^ 0xFFFFFFFFu, field);
    png.append(field, 4);
}

// Sixteen PNG entries of 4096 x 4096 RGBA rows of zeros (about 64 KB each, 64 MB inflated)
// whose last row has a filter that does not exist.
void iconOfLargeBrokenPngs(benchmark::State &state)
{
    constexpr int side = 4096;
    QByteArray rows;
    // A row is one filter byte and 4 bytes per pixel. With the bad filter in the last row, a
    // decoder going row by row meets it only after all the others.
    for (int y = 0; y < side; ++y)
        rows += (y == side - 1 ? '\6' : '\0') + QByteArray(side * 4, '\0');
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(side, header.data());
    qToBigEndian<quint32>(side, header.data() + 4);
    header[8] = 8;
    header[9] = 6;
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    appendChunk(png, "IHDR", header);
    // qCompress puts a 4-byte length before the zlib stream; a PNG holds the stream alone, so
    // those bytes are dropped.
    appendChunk(png, "IDAT", qCompress(rows).mid(4));
    appendChunk(png, "IEND", {});
    const int count = 16;
    QByteArray icon;
    for (const int field : {0, 1, count})
        append16(icon, field);
    for (int i = 0; i < count; ++i) {
        append32(icon, 0);
        append32(icon, 0x00200001);
        append32(icon, png.size());
        // Here each entry has its own copy: the first starts at 6 + 16 * 16 = 262, the next one
        // png.size() later.
        append32(icon, 6 + 16 * count + i * png.size());
    }
    for (int i = 0; i < count; ++i)
        icon += png;
    state.counters["fileBytes"] = static_cast<double>(icon.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(loadPictureFromBytes(icon).error);
}

} // namespace

// Three fixed iterations bound the run: the pixels alone take 243 MB at 9000 x 9000 x 24 and 512
// MiB at 16384 x 8192 x 32.
BENCHMARK(heldBmp)
    ->Args({9000, 9000, 24})
    ->Args({16384, 8192, 1})
    ->Args({16384, 8192, 32})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(metafile, starOfThousandPoints, starWmf(1000, 1000))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(metafile, starOfHundredTwentyPoints, starWmf(120, 1000))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(metafile, starOfSixteenThousandPoints, starWmf(16380, 2000))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(metafile, smoothBitmapsPastTheBudget, stretchedBitmapsWmf(1000, 20000))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(brokenIcon)->Unit(benchmark::kMillisecond);
BENCHMARK(iconOfLargeBrokenPngs)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Must be set before the application object is made, which is when Qt chooses its platform
    // plugin; no display is then needed.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
