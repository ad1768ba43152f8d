// Arbitrary bytes as a Windows metafile or enhanced metafile: the player must never crash, hang
// or run out of memory, and a picture it returns must be one an image window can show.
#include "core/picture/metafile/metafile.h"
#include "core/picture/picture_limits.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

using namespace glyfana;

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

// Fontconfig keeps the patterns of the fonts it matches for as long as the process runs.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Text needs the font database, and bitmaps Qt's image readers; both want an application.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (!looksLikeMetafile(bytes))
        return 0;
    const MetafileResult result = renderMetafile(bytes);
    if (result.ok()) {
        check(result.error.isEmpty());
        check(pictureSizeAllowed(result.image.width(), result.image.height()));
        check(result.image.format() == QImage::Format_ARGB32);
    } else {
        check(!result.error.isEmpty());
    }
    return 0;
}
