/*
 * Recognises five picture formats by their leading bytes or file extension and reads them through
 * Qt. One table drives the extension test, the dialog filter and the choice of reader, and each of
 * these asks Qt at run time whether it has that reader. Detection by content does not ask, so a
 * recognised format can still be refused when it is read.
 */
#include "core/picture/common_formats.h"

#include "core/picture/embedded_picture.h"
#include "core/picture/picture_limits.h"

#include <QFileInfo>
#include <QImageReader>
#include <QtGlobal>

#include <array>
#include <cstring>

namespace glyfana {

namespace {

struct FormatEntry
{
    CommonFormat format;
    const char *readerName;
    const char *shownName;
    const char *filterPair;
    // A format with one extension leaves the second slot null, so loops must test for it.
    std::array<const char *, 2> extensions;
};

// Rows must keep the order of CommonFormat, because entryOf uses the enum value as the index.
constexpr std::array<FormatEntry, 5> kFormats{{
    {CommonFormat::Png, "png", "PNG", "PNG(*.png)|*.png", {"png", nullptr}},
    {CommonFormat::Jpeg, "jpeg", "JPEG", "JPEG(*.jpg;*.jpeg)|*.jpg;*.jpeg", {"jpg", "jpeg"}},
    {CommonFormat::Gif, "gif", "GIF", "GIF(*.gif)|*.gif", {"gif", nullptr}},
    {CommonFormat::Webp, "webp", "WebP", "WebP(*.webp)|*.webp", {"webp", nullptr}},
    {CommonFormat::Tiff, "tiff", "TIFF", "TIFF(*.tif;*.tiff)|*.tif;*.tiff", {"tif", "tiff"}},
}};

const FormatEntry &entryOf(CommonFormat format)
{
    return kFormats[static_cast<size_t>(format)];
}

// The length comes from strlen, so a signature holding a zero byte would be cut short there; the
// TIFF tests check their zero bytes separately.
bool startsWith(ByteView bytes, std::int64_t offset, const char *signature)
{
    const auto length = static_cast<std::int64_t>(std::strlen(signature));
    return bytes.holds(offset, length) && std::memcmp(bytes.data() + offset, signature, length) == 0;
}

} // namespace

std::optional<CommonFormat> commonFormatOf(ByteView bytes)
{
    if (startsWith(bytes, 0, "\x89PNG\r\n\x1a\n"))
        return CommonFormat::Png;
    if (startsWith(bytes, 0, "\xff\xd8\xff"))
        return CommonFormat::Jpeg;
    if (startsWith(bytes, 0, "GIF87a") || startsWith(bytes, 0, "GIF89a"))
        return CommonFormat::Gif;
    // Bytes 4 to 7 lie between the two tags and are not compared.
    if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WEBP"))
        return CommonFormat::Webp;
    if (startsWith(bytes, 0, "II*") && bytes.holds(3, 1) && bytes.byteAt(3) == 0)
        return CommonFormat::Tiff;
    if (startsWith(bytes, 0, "MM") && bytes.holds(2, 2) && bytes.byteAt(2) == 0 && bytes.byteAt(3) == '*')
        return CommonFormat::Tiff;
    return std::nullopt;
}

bool commonFormatReadable(CommonFormat format)
{
    return QImageReader::supportedImageFormats().contains(QByteArray(entryOf(format).readerName));
}

QString readableCommonFormatsFilter()
{
    QStringList pairs;
    for (const FormatEntry &entry : kFormats) {
        if (commonFormatReadable(entry.format))
            pairs << QLatin1String(entry.filterPair);
    }
    return pairs.join(QLatin1Char('|'));
}

bool isReadableCommonFormatName(const QString &path)
{
    // Only the part after the last dot counts: "a.png.tif" gives "tif".
    const QString suffix = QFileInfo(path).suffix();
    for (const FormatEntry &entry : kFormats) {
        for (const char *extension : entry.extensions) {
            if (extension && suffix.compare(QLatin1String(extension), Qt::CaseInsensitive) == 0)
                return commonFormatReadable(entry.format);
        }
    }
    return false;
}

PictureLoadResult readCommonFormat(ByteView bytes, CommonFormat format)
{
    if (!commonFormatReadable(format)) {
        return {QImage(),
                {"PictureMessages",
                 QT_TRANSLATE_NOOP("PictureMessages", "%1 形式の画像を読むには %2 パッケージが必要です。"),
                 {QString(QLatin1String(entryOf(format).shownName)),
                  QStringLiteral("qt6-image-formats-plugins")}}};
    }
    // readEmbeddedPicture checks chunks itself only for the name "PNG"; the table's name is
    // lower-case, so the check is made here.
    if (format == CommonFormat::Png && !pngChunksSound(bytes))
        return {QImage(), notAPictureMessage()};
    PictureLoadResult read = readEmbeddedPicture(bytes, entryOf(format).readerName);
    if (read.ok() && read.image.format() != QImage::Format_ARGB32)
        read.image = read.image.convertToFormat(QImage::Format_ARGB32);
    return read;
}

} // namespace glyfana
