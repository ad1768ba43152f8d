// Draws the program's desktop icon with its own lettering renderer: the character 文 in red with a
// white and a blue outline, as the frame window's icon shows it, on a transparent square.
// Usage: glyfana-icon SIZE FILE.png

#include "core/picture/png_writer.h"
#include "core/render/transparent_picture.h"
#include "core/text/face_names.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace glyfana;

namespace {

// The icon is drawn at this size or more and then scaled down, so that small icons still show
// both outlines, about a pixel each, smoothly.
constexpr int kDrawnSide = 256;

ImageDesign iconDesign(int bordering, float size)
{
    ImageDesign design;
    design.ImageSpec.FaceName = resolveFaceName(QString::fromUtf16(u"ＭＳ Ｐゴシック"), screenFontFamilies());
    design.ImageSpec.Size = size;
    design.ImageSpec.Aspect = 100;
    design.ImageSpec.Bold = true;
    design.ImageText = QString::fromUtf16(u"文");
    design.Bordering = bordering;
    design.colours = {rgbColour(0, 0, 0), rgbColour(0, 0, 255), rgbColour(255, 255, 255),
                      rgbColour(255, 0, 0), rgbColour(0, 0, 0)};
    return design;
}

// The white band is the narrow ring less the face's own ring of 1: about side / 50 pixels of the
// final icon, but never under one.
int borderingFor(int side, int drawnSide)
{
    const double band = std::max(1.0, side / 50.0) * drawnSide / side;
    return std::max(10, static_cast<int>(std::lround((band + 1) / 0.6)));
}

// The two-outline lettering drawn roomily, and where it lies.
struct Drawn
{
    QImage picture;
    QRect bounds;
};

Drawn drawRoomily(int drawnSide, int bordering, float size)
{
    constexpr int kTwoOutlines = 2;
    const QSize canvas(2 * drawnSide, 2 * drawnSide);
    const QImage picture =
        PrintFontTransparent(iconDesign(bordering, size), kTwoOutlines, canvas, QPoint(0, 0));
    return {picture, letteringBounds(picture)};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);
    installFaceSubstitutions();
    const QStringList arguments = QCoreApplication::arguments();
    const int side = arguments.size() == 3 ? arguments[1].toInt() : 0;
    if (side < 16 || side > 1024) {
        std::fputs("usage: glyfana-icon SIZE FILE.png (SIZE 16-1024)\n", stderr);
        return 2;
    }
    if (iconDesign(1, 10).ImageSpec.FaceName.isEmpty()) {
        std::fputs("glyfana-icon: no Japanese Gothic face is installed\n", stderr);
        return 1;
    }

    // Outlines keep their width while the character grows, so the size is found by narrowing in.
    const int drawnSide = std::max(side, kDrawnSide);
    const int bordering = borderingFor(side, drawnSide);
    const int room = drawnSide - 2 * (drawnSide / 32);
    float low = 1;
    float high = static_cast<float>(drawnSide);
    for (int step = 0; step < 16; ++step) {
        const float middle = (low + high) / 2;
        const QRect bounds = drawRoomily(drawnSide, bordering, middle).bounds;
        if (std::max(bounds.width(), bounds.height()) <= room)
            low = middle;
        else
            high = middle;
    }
    const Drawn drawn = drawRoomily(drawnSide, bordering, low);
    const QImage square = drawn.picture.copy(drawn.bounds.left() - (drawnSide - drawn.bounds.width()) / 2,
                                             drawn.bounds.top() - (drawnSide - drawn.bounds.height()) / 2,
                                             drawnSide, drawnSide);
    const QImage icon = square.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const WriteResult written = savePng(icon, arguments[2]);
    if (!written.ok) {
        std::fprintf(stderr, "glyfana-icon: cannot write %s: %s\n", arguments[2].toLocal8Bit().constData(),
                     written.error.text().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
