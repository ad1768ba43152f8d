/*
 * Recognises the two kinds of metafile and plays either into a fresh image. Rendering first asks
 * the matching reader for a layout, which gives the picture size, the device space and the
 * starting state, then runs the records through one canvas over the image. A refusal is returned
 * as a message with a null image.
 */
#include "core/picture/metafile/metafile.h"

#include "core/picture/metafile/playback.h"
#include "core/picture/picture_limits.h"

namespace glyfana {

using namespace metafile;

bool looksLikeMetafile(const QByteArray &bytes)
{
    const ByteReader file(bytes);
    return looksLikeEmf(file) || looksLikeWmf(file);
}

MetafileResult renderMetafile(const QByteArray &bytes, const MetafileOptions &options)
{
    const ByteReader file(bytes);
    const bool enhanced = looksLikeEmf(file);
    const std::optional<PlaybackLayout> layout = enhanced             ? emfLayout(file)
                                                 : looksLikeWmf(file) ? wmfLayout(file)
                                                                      : std::nullopt;
    if (!layout)
        return {{}, notAPictureMessage()};
    if (!pictureSizeAllowed(layout->width, layout->height))
        return {{}, pictureTooLargeMessage()};

    // The casts to int and the allocation rely on the size check above, so it has to stay ahead of
    // them.
    QImage image(static_cast<int>(layout->width), static_cast<int>(layout->height),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {{}, pictureTooLargeMessage()};
    image.fill(Qt::transparent);
    // Text sizes are given in pixels, but fonts still read the device's resolution.
    constexpr int kDotsPerMetre = 3780;
    image.setDotsPerMeterX(kDotsPerMetre);
    image.setDotsPerMeterY(kDotsPerMetre);
    bool cutShort = false;
    {
        // The canvas owns the painter on this image, so its scope has to end before the format is
        // converted below.
        GdiCanvas canvas(&image, layout->device, options);
        canvas.state() = layout->initial;
        if (enhanced)
            playEmf(file, canvas);
        else
            playWmf(file, canvas);
        cutShort = canvas.budgetSpent();
    }
    // In place, so that a picture at the size limit is never held twice.
    image.convertTo(QImage::Format_ARGB32);
    return {std::move(image), {}, cutShort};
}

} // namespace glyfana
