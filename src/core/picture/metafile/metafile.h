#pragma once

#include "core/text/user_message.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace glyfana {

// Ways to play a metafile wrongly on purpose, so that picture comparisons can show that their
// threshold notices a missing feature.
struct MetafileOptions
{
    bool skipText = false;
    bool thinPens = false; // every pen one pixel wide
};

// A played metafile: the picture, or why there is none.
struct MetafileResult
{
    // Format_ARGB32 at the natural size (96 dots per inch), transparent where nothing is drawn.
    QImage image;
    // Empty on success; otherwise why, for the caller to show the user.
    UserMessage error;
    // Whether playback stopped at the drawing budget, the picture holding what was drawn by then.
    bool cutShort = false;

    bool ok() const { return !image.isNull(); }
};

// Whether the bytes start like a Windows metafile (with or without the placeable header) or an
// enhanced metafile.
bool looksLikeMetafile(const QByteArray &bytes);

// Plays a Windows metafile or an enhanced metafile into an image of its natural size. A file whose
// picture would exceed the picture bounds is refused; a damaged one is drawn as far as it reads.
MetafileResult renderMetafile(const QByteArray &bytes, const MetafileOptions &options = {});

} // namespace glyfana
