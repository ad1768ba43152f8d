#pragma once

#include "core/render/presets.h"
#include "core/render/print_font.h"
#include "core/text/face_names.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace glyfana::bench {

struct BenchDesign
{
    const char16_t *text;
    float size;
    int bordering;
    int solid;
    int type;
    QSize picture;
};

inline ImageDesign imageDesign(const BenchDesign &bench, bool rounded = false)
{
    ImageDesign design;
    design.ImageSpec.FaceName = resolveFaceName(QString::fromUtf16(u"ＭＳ Ｐゴシック"), screenFontFamilies());
    design.ImageSpec.Size = bench.size;
    design.ImageSpec.Aspect = 100;
    design.ImageText = QString::fromUtf16(bench.text);
    design.Bordering = bench.bordering;
    design.Solid = bench.solid;
    design.Rounded = rounded;
    design.colours = applyPreset(bench.type, applyPreset(1, {}));
    return design;
}

// The image window's first picture with the program's default design.
inline const BenchDesign kDefaultDesign{u"文字列", 50, 5, 5, 1, {317, 109}};
// The most rings any design draws: 20 extrusion steps of outlines 18, 12 and 6 at size 100.
inline const BenchDesign kWorstCase{u"装飾文字ABCあいう", 100, 10, 20, 0, {1200, 300}};

// Runs the registered benchmarks with the program's face substitutions in place, off screen.
inline int runLetteringBenchmarks(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);
    installFaceSubstitutions();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace glyfana::bench
