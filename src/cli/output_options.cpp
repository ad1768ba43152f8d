#include "cli/output_options.h"

#include "cli/lettering_output.h"

namespace glyfana {

std::optional<OptionError> checkOutputOptions(const RenderOptions &options)
{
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
    } else {
        if (!options.textGiven && options.picture.isEmpty())
            return OptionError{QStringLiteral("--text: the text to draw is required")};
        if (options.output.isEmpty())
            return OptionError{QStringLiteral("-o: the output file is required")};
        if (options.transparent && !isPngPath(options.output))
            return OptionError{
                QStringLiteral("--transparent: writes PNG only; give -o a name ending in .png")};
    }
    if (options.cropMargin && !options.picture.isEmpty())
        return OptionError{QStringLiteral("--crop: crops lettering and cannot be used with --picture")};
    return std::nullopt;
}

} // namespace glyfana
