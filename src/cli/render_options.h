#pragma once

#include "core/render/print_font.h"
#include "core/render/ring_engine.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace glyfana {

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
    bool help = false;
    RingEngine engine = RingEngine::Fast;
    // A PNG picture with a transparent ground instead of colour ①.
    bool transparent = false;
    // Keep only the lettering's bounds plus this many pixels.
    std::optional<int> cropMargin;
    // One picture per line of this file, into outputFolder, instead of -o.
    QString batch;
    QString outputFolder;
};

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

} // namespace glyfana
