// Arbitrary bytes as a picture file: the bitmap, run-length, icon and cursor readers must never
// crash, and must keep the promises image windows rely on.
#include "core/picture/metafile/metafile.h"
#include "core/picture/picture_limits.h"
#include "core/picture/picture_loader.h"
#include "core/picture/picture_view.h"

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

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // PNG entries in icons go through Qt's image readers, which expect an application.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // Metafiles are played by a slower reader with a target of its own.
    if (looksLikeMetafile(bytes))
        return 0;
    const PictureLoadResult loaded = loadPictureFromBytes(bytes);
    // Either a picture or a reason, never both and never neither.
    check(loaded.ok() == loaded.error.isEmpty());
    if (!loaded.ok())
        return 0;
    check(loaded.image.format() == QImage::Format_ARGB32);
    check(heldPictureSizeAllowed(loaded.image.width(), loaded.image.height()));
    // Pixels that change the ground come as a picture of the same size, or not at all.
    check(loaded.groundXor.isNull() || loaded.groundXor.size() == loaded.image.size());
    const QImage shown = composeOnGround(loaded.image, rgbColour(130, 130, 255), loaded.groundXor);
    check(shown.size() == loaded.image.size() && !shown.hasAlphaChannel());
    check(withGroundChangesShown(loaded.image, loaded.groundXor).size() == loaded.image.size());
    return 0;
}
