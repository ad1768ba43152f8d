// How long the windows take to open many pictures at once, as files given at start or dropped:
// each picture gets a window of its own, so the work should grow with their number and no faster.
#include "ui/app/application.h"
#include "ui/platform/scripted_platform.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace glyfana;

namespace {

// Small BMP files, made once for every run.
const QStringList &pictures(int count)
{
    static QTemporaryDir folder;
    static QStringList made;
    while (made.size() < count) {
        QImage picture(24, 16, QImage::Format_RGB32);
        picture.fill(qRgb(40, 80, static_cast<int>(made.size() % 256)));
        const QString path = folder.filePath(QStringLiteral("p%1.bmp").arg(made.size()));
        picture.save(path, "BMP");
        made << path;
    }
    static QStringList first;
    first = made.mid(0, count);
    return first;
}

void picturesGivenAtStart(benchmark::State &state)
{
    const QStringList files = pictures(static_cast<int>(state.range(0)));
    ScriptedDialogs dialogs;
    RecordingMessageBoxes messages;
    ScriptedLinkLauncher links;
    Platform platform{dialogs, messages, links};
    for (auto _ : state) {
        Application program(platform);
        program.Main();
        program.openStartFiles({}, files);
        QCoreApplication::processEvents();
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(picturesGivenAtStart)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
