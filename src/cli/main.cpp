#include "cli/batch_render.h"
#include "cli/lettering_output.h"
#include "cli/render_options.h"

#include "core/picture/bmp_writer.h"
#include "core/picture/picture_loader.h"
#include "core/picture/picture_view.h"
#include "core/render/print_font.h"
#include "core/text/face_names.h"
#include "core/text/units.h"

#include <QGuiApplication>

#include <cstdio>

using namespace glyfana;

namespace {

// Errors go to stderr as one line each; the platform's note about a missing runtime folder (the
// offscreen platform needs none) would only add noise there.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || message.startsWith(QStringLiteral("QStandardPaths:")))
        return;
    std::fputs(message.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

void printLine(FILE *stream, const QString &text)
{
    std::fputs(text.toUtf8().constData(), stream);
    std::fputc('\n', stream);
}

} // namespace

int main(int argc, char **argv)
{
    // The renderer needs fonts but no windows: run on the offscreen platform unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    qInstallMessageHandler(quietMessages);
    QGuiApplication app(argc, argv);
    installFaceSubstitutions();

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    RenderOptions options;
    if (const auto error = parseRenderOptions(arguments, screenFontFamilies(), options)) {
        if (!options.help) {
            printLine(stderr, QStringLiteral("glyfana-render: ") + error->message);
            return error->exitStatus;
        }
    }
    if (options.help) {
        std::fputs(renderUsage().toUtf8().constData(), stdout);
        return 0;
    }

    setLogicalDpi(options.dpi);
    if (!options.batch.isEmpty())
        return renderBatch(options);
    QImage picture;
    if (!options.picture.isEmpty()) {
        PictureLoadResult loaded = loadPicture(options.picture);
        if (!loaded.ok()) {
            printLine(stderr, QStringLiteral("glyfana-render: --picture: cannot read ") + options.picture +
                                  QStringLiteral(": ") + loaded.error);
            return 1;
        }
        picture = options.transparent ? loaded.image
                                      : composeOnGround(std::move(loaded.image), options.design.colours[0]);
    } else {
        const std::optional<QRect> area = keptArea(options, options.design.ImageText);
        if (!area) {
            printLine(stderr, QStringLiteral("glyfana-render: --crop: the text draws nothing to crop to"));
            return 2;
        }
        picture = drawLettering(options, options.design.ImageText, *area);
    }
    const WriteResult written = writePicture(picture, options.output);
    if (!written.ok) {
        printLine(stderr, QStringLiteral("glyfana-render: -o: cannot write ") + options.output +
                              QStringLiteral(": ") + written.error);
        return 1;
    }
    return 0;
}
