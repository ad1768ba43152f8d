#pragma once

#include "cli/render_options.h"
#include "core/picture/safe_file.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <variant>

namespace glyfana {

// How one text is drawn: on which canvas, with the reference point placed by which picture
// offset, and which part of it is kept; cut tells that the lettering runs past the canvas, unless
// the drawing tells it (a picture of a fixed canvas, found from the same raster).
struct PicturePlan
{
    QSize canvas;
    QPoint pictureOffsetTwips = kImagePictureOffsetTwips;
    QRect kept;
    bool cut = false;
    bool cutToldByDrawing = false;
};

// The plan for a text, or the refusal (exit status 2) when --crop finds no lettering to keep or
// --canvas fit would need a picture over the size limit.
std::variant<PicturePlan, OptionError> planPicture(const RenderOptions &options, const QString &text);

// The text drawn as the options ask (on colour ① or on transparency) and cut to the plan, and
// whether the lettering runs past the canvas.
PrintedPicture drawLettering(const RenderOptions &options, const QString &text, const PicturePlan &plan);

// The warning for lettering cut by the canvas, with what it names (empty for a single picture).
QString cutWarning(const RenderOptions &options, const QString &name);

// The warning for characters of the text that no installed font can draw, naming each, or
// nothing when every character is drawn.
std::optional<QString> undrawnWarning(const RenderOptions &options, const QString &text, const QString &name);

// Writes the picture in the options' format by the rule (hand it over: it may be converted in place).
PreparedFile preparePicture(QImage image, const QString &path, const RenderOptions &options, SaveRule rule);

// Draws the text by the plan and writes it by the rule: a picture in a picture format, outlines
// in SVG or PDF; cut is set to whether the lettering runs past the canvas.
PreparedFile prepareLettering(const RenderOptions &options, const QString &text, const PicturePlan &plan,
                              const QString &path, SaveRule rule, bool &cut);

// The picture encoded in the options' format, in memory, or why it could not be encoded: a batch's
// workers run ahead this way, while files are put in place in line order.
struct EncodedPicture
{
    QByteArray bytes;
    QString error;
    bool outOfMemory = false; // there was not memory enough to draw it
    bool cut = false;         // the lettering runs past the canvas
};

// What a run says when a picture needs more memory than it could have.
inline const QString kOutOfMemory = QStringLiteral("not enough memory to draw the picture");
EncodedPicture encodePicture(QImage image, const RenderOptions &options);

// The lettering drawn by the plan and encoded in the options' format, in memory: a picture, or
// outlines in SVG or PDF.
EncodedPicture encodeLettering(const RenderOptions &options, const QString &text, const PicturePlan &plan);

} // namespace glyfana
