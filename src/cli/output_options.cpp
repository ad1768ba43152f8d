/*
 * Judges a fully read command line as a whole and settles the format the output is written in. The
 * batch and single-picture branches each refuse what does not belong to them and then set
 * options.format, the one member changed here. The tests after the branches read that format, so
 * they cannot move ahead of them. The first contradiction found is returned, and an empty result
 * means the options fit together.
 */
#include "cli/output_options.h"

#include "core/picture/safe_file.h"

namespace glyfana {

namespace {

QString formatList()
{
    return QStringLiteral(".bmp, .png, .jpg, .jpeg, .webp, .tif, .tiff, .svg or .pdf");
}

// The format of a single picture's -o, or why none can be taken.
std::optional<OptionError> settleSingleFormat(RenderOptions &options)
{
    const QString &output = options.output;
    // The extension decides, and --format may only repeat it: -o a.png with --format jpg is
    // refused rather than one of them winning.
    if (hasExtension(output) && !isStandardStream(output)) {
        const std::optional<PictureFormat> named = formatOfExtension(output);
        if (!named)
            return OptionError{QStringLiteral("-o: ") + output +
                               QStringLiteral(": not a picture format this program writes (use ") +
                               formatList() + QStringLiteral(")")};
        if (options.formatGiven && *options.formatGiven != *named)
            return OptionError{QStringLiteral("--format: ") + formatName(*options.formatGiven) +
                               QStringLiteral(" does not match -o ") + output};
        options.format = *named;
        return std::nullopt;
    }
    if (options.formatGiven) {
        options.format = *options.formatGiven;
        return std::nullopt;
    }
    // Reached with neither extension nor --format. A regular file is refused, since nothing says
    // what to write; only a target written where it is, such as a device, gets the PNG default.
    if (!writtenInPlace(entryKind(output)))
        return OptionError{QStringLiteral("-o: ") + output + QStringLiteral(" names no format; end it in ") +
                           formatList() + QStringLiteral(" or give --format")};
    options.format = PictureFormat::Png;
    return std::nullopt;
}

} // namespace

bool isBlankText(const QString &text)
{
    // Blanks and line ends alone count, so " \n" is blank while a tab is not. An empty text passes
    // the loop untouched and is blank too.
    for (const QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            return false;
    }
    return true;
}

std::optional<OptionError> checkOutputOptions(RenderOptions &options)
{
    // An empty path can stand for "not given" because takeOutputOption() refuses an empty value
    // for --batch and --out-dir.
    const bool batch = !options.batch.isEmpty();
    if (!options.outputFolder.isEmpty() && !batch)
        return OptionError{QStringLiteral("--out-dir: only used with --batch FILE")};
    if (batch) {
        if (options.outputFolder.isEmpty())
            return OptionError{QStringLiteral("--batch: needs --out-dir DIR for the pictures")};
        if (!options.output.isEmpty())
            return OptionError{QStringLiteral("-o: not used with --batch; the pictures go into --out-dir")};
        if (options.textGiven)
            return OptionError{QStringLiteral("--batch: takes its texts from the file; leave out --text")};
        if (!options.picture.isEmpty())
            return OptionError{QStringLiteral("--batch: draws texts and cannot convert a --picture")};
        // The default turns to PNG with --transparent because BMP is not among the formats with
        // transparency, and the test further down would refuse it.
        options.format =
            options.formatGiven.value_or(options.transparent ? PictureFormat::Png : PictureFormat::Bmp);
    } else {
        if (!options.textGiven && options.picture.isEmpty())
            return OptionError{QStringLiteral("--text: the text to draw is required")};
        if (options.textGiven && !options.picture.isEmpty())
            return OptionError{QStringLiteral("--picture: converts a picture and draws no --text")};
        // The two tests before leave exactly one of text and picture. A text from standard input
        // has been read by now, so it is judged like one typed on the command line.
        if (options.textGiven && isBlankText(options.design.ImageText))
            return OptionError{QStringLiteral("--text: the text is empty (or only blanks)")};
        if (options.output.isEmpty())
            return OptionError{QStringLiteral("-o: the output file is required")};
        if (const auto error = settleSingleFormat(options))
            return error;
    }
    if (!formatInstalled(options.format))
        return OptionError{
            QStringLiteral("--format: the ") + formatName(options.format) +
            QStringLiteral(" format is not installed (Qt's image format plug-ins, Debian package "
                           "qt6-image-formats-plugins)")};
    if (options.quality && !formatHasQuality(options.format))
        return OptionError{QStringLiteral("--quality: the ") + formatName(options.format) +
                           QStringLiteral(" format has no quality setting (jpg and webp have)")};
    if (options.transparent && !formatHasAlpha(options.format))
        return OptionError{
            QStringLiteral("--transparent: needs a format with transparency (png, webp, tiff, svg or "
                           "pdf), not ") +
            formatName(options.format)};
    if (formatIsVector(options.format) && !options.picture.isEmpty())
        return OptionError{QStringLiteral("--picture: a picture has no outlines to write as ") +
                           formatName(options.format) + QStringLiteral("; use a picture format")};
    if (options.cropMargin && !options.picture.isEmpty())
        return OptionError{QStringLiteral("--crop: crops lettering and cannot be used with --picture")};
    if (options.fitMargin && !options.picture.isEmpty())
        return OptionError{QStringLiteral("--canvas: fit sizes lettering and cannot be used with --picture")};
    // fitMargin is empty unless the last --canvas asked for fit, so fit:0 still counts as fit, and
    // a later WxH lifts this conflict.
    if (options.fitMargin && options.cropMargin)
        return OptionError{QStringLiteral(
            "--crop: cuts within a canvas, and --canvas fit has none; give the margin as fit:MARGIN")};
    // The parser takes no --jobs below 1, so a value of 0 means the option was not given.
    if (options.jobs > 0 && !batch)
        return OptionError{QStringLiteral("--jobs: only used with --batch FILE")};
    return std::nullopt;
}

} // namespace glyfana
