#pragma once

#include "cli/option_table.h"
#include "core/picture/image_formats.h"
#include "core/render/print_font.h"
#include "core/render/ring_engine.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace glyfana {

constexpr int kMaxCanvasSide = 16384;
constexpr int kDefaultFitMargin = 8;

// Everything one run of glyfana-render is asked to do.
struct RenderOptions
{
    ImageDesign design;
    int type = 1;
    QSize canvas{317, 109};
    int dpi = 96;
    QString output;
    // A picture file to convert instead of drawing the text.
    QString picture;
    bool textGiven = false;
    RingEngine engine = RingEngine::Fast;
    // A PNG picture with a transparent ground instead of colour ①.
    bool transparent = false;
    // Keep only the lettering's bounds plus this many pixels.
    std::optional<int> cropMargin;
    // One picture per line of this file, into outputFolder, instead of -o.
    QString batch;
    QString outputFolder;
    // The picture fitted to the lettering plus this margin instead of a fixed canvas.
    std::optional<int> fitMargin;
    // --format as given, and the format the pictures are written in (settled once parsed).
    std::optional<PictureFormat> formatGiven;
    PictureFormat format = PictureFormat::Bmp;
    std::optional<int> quality;
    // Pictures of a batch drawn at once; 0 lets the batch choose.
    int jobs = 0;
    // No warnings and no progress; errors are still told.
    bool quiet = false;
};

// "-" for a path: standard input or output.
inline bool isStandardStream(const QString &path)
{
    return path == QStringLiteral("-");
}

// A refused command line: the message names the option; exit status 2 for bad arguments, 1 for
// a file that cannot be read.
struct OptionError
{
    QString message;
    int exitStatus = 2;
};

// Parses the arguments (without the program name). Face names resolve against fontList.
std::optional<OptionError> parseRenderOptions(const QStringList &arguments, const QStringList &fontList,
                                              RenderOptions &options);

QString renderUsage();

// What an option asks to be told instead of drawing.
enum class Information
{
    None,
    Usage,
    Version,
    Faces,
    WindowsFaces,
};

// The first request for information among the arguments: options only, so neither an option's
// value nor anything after "--" counts.
Information informationAsked(const QStringList &arguments);

// A usage error as told on stderr: the message and the pointer to --help.
QString usageErrorLine(const QString &message);

} // namespace glyfana
