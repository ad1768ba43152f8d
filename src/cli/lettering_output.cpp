/*
 * Takes one text from the render options to a finished picture or outline document. planPicture()
 * settles the canvas, the offset and the part to keep, and the drawing functions must get that
 * plan with the same options and text. Pictures go through drawLettering(), SVG and PDF through
 * vectorLetteringOf(); the result is either prepared as a file or encoded in memory. Whether the
 * canvas cuts the lettering is known from the plan or, for a plain picture on a fixed canvas, only
 * after drawing.
 */
#include "cli/lettering_output.h"

#include "cli/shown_names.h"
#include "core/render/lettering_fit.h"
#include "core/render/transparent_picture.h"
#include "core/text/undrawn_characters.h"
#include "core/vector/pdf_writer.h"
#include "core/vector/svg_writer.h"
#include "core/vector/vector_lettering.h"

#include <QBuffer>

namespace glyfana {

namespace {

ImageDesign designWithText(const RenderOptions &options, const QString &text)
{
    // The design is copied because the options are shared by all texts of a run and must keep
    // their own.
    ImageDesign design = options.design;
    design.ImageText = text;
    return design;
}

// A text as a one-line message quotes it: its start, with line breaks and control characters
// escaped.
QString quotedText(const QString &text)
{
    constexpr qsizetype kQuoted = 40;
    // The text is shortened before it is escaped, so no escape sequence is split, though the
    // quoted result can be longer than 40 characters.
    return text.size() <= kQuoted ? shownName(text) : shownName(text.left(kQuoted)) + QStringLiteral("…");
}

OptionError nothingToKeep(const RenderOptions &options, const QString &text)
{
    // Fit is asked about first, as in planPicture(), where a fit margin settles the plan before
    // any crop is considered.
    const QString option = options.fitMargin ? QStringLiteral("--canvas fit") : QStringLiteral("--crop");
    return OptionError{option + QStringLiteral(": the text \"") + quotedText(text) +
                       QStringLiteral("\" draws nothing to ") +
                       (options.fitMargin ? QStringLiteral("fit to") : QStringLiteral("crop to"))};
}

} // namespace

std::variant<PicturePlan, OptionError> planPicture(const RenderOptions &options, const QString &text)
{
    const ImageDesign design = designWithText(options, text);
    if (options.fitMargin) {
        const auto tooLarge = [](QSize size, const QString &about) {
            return OptionError{QStringLiteral("--canvas fit: the lettering needs a picture of ") + about +
                               QString::number(size.width()) + QLatin1Char('x') +
                               QString::number(size.height()) +
                               QStringLiteral(" pixels; at most 16384 on each side can be written")};
        };
        const auto overLimit = [](QSize size) {
            return size.width() > kMaxCanvasSide || size.height() > kMaxCanvasSide;
        };
        // Lettering far over the limit is refused from its measures, before anything is drawn.
        const std::optional<MeasuredBox> measured = measuredLetteringBox(design, options.type);
        // No measured box means that the text has nothing to draw, so there is no size to fit.
        if (!measured)
            return nothingToKeep(options, text);
        const int margin = *options.fitMargin;
        // The margin goes on both sides: a box of 100x50 with margin 10 needs 120x70.
        const QSize expected = measured->box.size() + QSize(2 * margin, 2 * margin);
        // The measures may be off by the tolerance on each side, so only a size over the limit
        // even after taking that off is refused here. With a tolerance of 4, a width 5 over the
        // limit goes on to the exact fit, while one 9 over is refused.
        if (overLimit(expected - QSize(2 * measured->tolerance, 2 * measured->tolerance)))
            return tooLarge(expected, QStringLiteral("about "));
        const std::optional<FittedPicture> fitted =
            fitPictureSize(design, options.type, margin, options.engine);
        if (!fitted)
            return nothingToKeep(options, text);
        // This size comes from the fit itself, so it is stated without "about"; an incomplete fit
        // gives only a lower bound, hence "more than".
        if (overLimit(fitted->picture))
            return tooLarge(fitted->picture, fitted->complete ? QString() : QStringLiteral("more than "));
        const QSize size = fitted->picture;
        // The offset belongs to this size and must be used with it, or the lettering would land
        // elsewhere on the canvas. The margin is already in the picture, so all of it is kept and
        // nothing counts as cut.
        return PicturePlan{size, fitted->pictureOffsetTwips, QRect(QPoint(0, 0), size), false};
    }
    PicturePlan plan{options.canvas, kImagePictureOffsetTwips, QRect(QPoint(0, 0), options.canvas), false};
    // A picture tells the cut from the raster it is drawn from; outlines and a crop need it first.
    if (!options.cropMargin && !formatIsVector(options.format)) {
        // This saves a separate drawing just to find the cut. plan.cut stays false and says
        // nothing yet, so callers must take the answer from the drawn result.
        plan.cutToldByDrawing = true;
        return plan;
    }
    // The cut is judged against the whole canvas, before any crop narrows what is kept.
    plan.cut =
        letteringCutByPicture(design, options.type, plan.canvas, plan.pictureOffsetTwips, options.engine);
    if (!options.cropMargin)
        return plan;
    const QRect bounds =
        letteringBounds(design, options.type, plan.canvas, plan.pictureOffsetTwips, options.engine);
    // Blank text, for example, leaves no bounds to crop to.
    if (bounds.isEmpty())
        return nothingToKeep(options, text);
    plan.kept = cropRectangle(bounds, *options.cropMargin, options.canvas);
    return plan;
}

PrintedPicture drawLettering(const RenderOptions &options, const QString &text, const PicturePlan &plan)
{
    const ImageDesign design = designWithText(options, text);
    if (plan.cutToldByDrawing) {
        PrintedPicture printed = printFontTellingCut(
            design, options.type, plan.canvas, plan.pictureOffsetTwips, options.engine, options.transparent);
        // Copying is skipped when the whole picture is kept, which spares a second picture in
        // memory.
        if (plan.kept != printed.picture.rect())
            printed.picture = printed.picture.copy(plan.kept);
        return printed;
    }
    const QImage picture =
        options.transparent
            ? PrintFontTransparent(design, options.type, plan.canvas, plan.pictureOffsetTwips, options.engine)
            : PrintFont(design, options.type, plan.canvas, plan.pictureOffsetTwips, options.engine);
    // The whole canvas is drawn even for a crop, because the offset and the kept rectangle are
    // both relative to it; the cut found while planning is passed on.
    return {plan.kept == picture.rect() ? picture : picture.copy(plan.kept), plan.cut};
}

QString cutWarning(const RenderOptions &options, const QString &name)
{
    // The options' canvas is the right size to name, since a fitted plan never reports a cut.
    return QStringLiteral("glyfana-render: warning: ") +
           (name.isEmpty() ? QString() : name + QStringLiteral(": ")) +
           QStringLiteral("the lettering is cut by the ") + QString::number(options.canvas.width()) +
           QLatin1Char('x') + QString::number(options.canvas.height()) +
           QStringLiteral(" canvas (try --canvas fit)");
}

std::optional<QString> undrawnWarning(const RenderOptions &options, const QString &text, const QString &name)
{
    // The check needs only the design's font and the text, not a plan, so it can run before
    // planning and also explain a text that draws nothing.
    const QList<char32_t> undrawn =
        undrawnCharacters(letteringFont(designWithText(options, text)).font, text);
    if (undrawn.isEmpty())
        return std::nullopt;
    return QStringLiteral("glyfana-render: warning: ") +
           (name.isEmpty() ? QString() : name + QStringLiteral(": ")) +
           QStringLiteral("no installed font can draw ") + undrawnCharacterList(undrawn);
}

namespace {

// The image writers take straight alpha; converted in place, the picture is not held twice.
void straightenForWriting(QImage &image, PictureFormat format)
{
    // A format without alpha gets its picture unchanged, as does a picture that is not
    // premultiplied.
    if (image.format() == QImage::Format_ARGB32_Premultiplied && formatHasAlpha(format))
        image.convertTo(QImage::Format_ARGB32);
}

} // namespace

// The caller still has to commit the returned file and check the result of that.
PreparedFile preparePicture(QImage image, const QString &path, const RenderOptions &options, SaveRule rule)
{
    const int quality = options.quality.value_or(kDefaultQuality);
    const PictureFormat format = options.format;
    // This must come before the writer runs, which reads the same image by reference.
    straightenForWriting(image, format);
    return prepareFile(
        path, rule, [&](QIODevice &out) { return writePicture(image, format, quality, out); },
        format == PictureFormat::Tiff);
}

namespace {

VectorLettering vectorLetteringOf(const RenderOptions &options, const QString &text, const PicturePlan &plan)
{
    // Kept goes into the building of the outlines, so a crop needs no later step like the pixel
    // copy in drawLettering().
    return vectorLettering(designWithText(options, text), options.type, plan.canvas, plan.pictureOffsetTwips,
                           plan.kept, options.transparent);
}

} // namespace

PreparedFile prepareLettering(const RenderOptions &options, const QString &text, const PicturePlan &plan,
                              const QString &path, SaveRule rule, bool &cut)
{
    // Holds for outlines; for pictures the drawn result replaces it below, as the plan may have
    // left the question open.
    cut = plan.cut;
    if (!formatIsVector(options.format)) {
        PrintedPicture drawn = drawLettering(options, text, plan);
        cut = drawn.cut;
        return preparePicture(std::move(drawn.picture), path, options, rule);
    }
    const VectorLettering lettering = vectorLetteringOf(options, text, plan);
    if (options.format == PictureFormat::Pdf)
        return prepareFile(
            path, rule, [&](QIODevice &out) { return writePdf(lettering, out); }, true);
    return prepareFile(path, rule, [&](QIODevice &out) {
        const QByteArray document = svgDocument(lettering);
        // An empty string means success to prepareFile, so a short write has to return the
        // device's reason.
        return out.write(document) == document.size() ? QString() : out.errorString();
    });
}

EncodedPicture encodePicture(QImage image, const RenderOptions &options)
{
    straightenForWriting(image, options.format);
    EncodedPicture encoded;
    QBuffer buffer(&encoded.bytes);
    buffer.open(QIODevice::WriteOnly);
    encoded.error = writePicture(image, options.format, options.quality.value_or(kDefaultQuality), buffer);
    // A writer that fails midway may leave part of a picture in the buffer; dropping it keeps
    // bytes empty whenever error is set.
    if (!encoded.error.isEmpty())
        encoded.bytes = QByteArray();
    return encoded;
}

// outOfMemory is not set here or in encodePicture(); a std::bad_alloc passes through to the
// caller.
EncodedPicture encodeLettering(const RenderOptions &options, const QString &text, const PicturePlan &plan)
{
    if (!formatIsVector(options.format)) {
        PrintedPicture drawn = drawLettering(options, text, plan);
        EncodedPicture encoded = encodePicture(std::move(drawn.picture), options);
        // encodePicture() sees only pixels and leaves cut false, so it is filled in afterwards.
        encoded.cut = drawn.cut;
        return encoded;
    }
    const VectorLettering lettering = vectorLetteringOf(options, text, plan);
    EncodedPicture encoded;
    encoded.cut = plan.cut;
    // The SVG document is built whole in memory, so it needs no buffer and has no write error to
    // report.
    if (options.format == PictureFormat::Svg) {
        encoded.bytes = svgDocument(lettering);
        return encoded;
    }
    QBuffer buffer(&encoded.bytes);
    buffer.open(QIODevice::WriteOnly);
    encoded.error = writePdf(lettering, buffer);
    if (!encoded.error.isEmpty())
        encoded.bytes = QByteArray();
    return encoded;
}

} // namespace glyfana
