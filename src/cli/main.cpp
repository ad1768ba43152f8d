#include "cli/batch_render.h"
#include "cli/lettering_output.h"
#include "cli/render_options.h"
#include "cli/shown_names.h"
#include "cli/target_check.h"

#include "core/picture/image_formats.h"
#include "core/picture/picture_loader.h"
#include "core/picture/picture_view.h"
#include "core/picture/safe_file.h"
#include "core/render/print_font.h"
#include "core/text/face_names.h"
#include "core/text/units.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <variant>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace glyfana;

namespace {

// Errors go to stderr as one line each, the program's own. The platform's note about a missing
// runtime folder (the offscreen platform needs none) and the image libraries' words about a failed
// write (the program names the reason itself) would only add noise there.
void quietMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || message.startsWith(QStringLiteral("QStandardPaths:")) ||
        (context.category != nullptr && std::strncmp(context.category, "qt.gui.imageio", 14) == 0) ||
        message.startsWith(QStringLiteral("libpng ")) || message.startsWith(QStringLiteral("libtiff ")))
        return;
    std::fputs(message.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

void printLine(FILE *stream, const QString &text)
{
    std::fputs(text.toUtf8().constData(), stream);
    std::fputc('\n', stream);
}

int refuse(const QString &message, int exitStatus)
{
    printLine(stderr, QStringLiteral("glyfana-render: ") + message);
    return exitStatus;
}

// Draws and writes the picture, or the batch, the options ask for; the exit status.
int render(const RenderOptions &options);

} // namespace

int main(int argc, char **argv)
{
#ifdef __GLIBC__
    // Each picture allocates and frees a few large blocks. Kept in the heap instead of being
    // mapped and unmapped every time, they cost no page faults, and no unmapping that stops
    // every other thread of a batch to flush its address cache.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
    noteInheritedDescriptors();
    removeTemporaryFilesOnSignals();
    // The usage and the version need neither the platform nor the font database.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(renderUsage().toUtf8().constData(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("glyfana-render " GLYFANA_VERSION "\n", stdout);
            return 0;
        }
    }
    // The renderer needs fonts but no windows: run on the offscreen platform unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    qInstallMessageHandler(quietMessages);
    QGuiApplication app(argc, argv);
    installFaceSubstitutions();

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    RenderOptions options;
    const std::optional<OptionError> error = parseRenderOptions(arguments, screenFontFamilies(), options);
    if (error)
        return refuse(error->message, error->exitStatus);

    setLogicalDpi(options.dpi);
    // Qt asks every image plug-in whether it would rather write a picture, loading them all and
    // their libraries on the first write, while every other thread that writes waits. Drawn
    // lettering written as BMP or PNG needs none of them.
    if (options.picture.isEmpty() && formatWrittenWithoutPlugins(options.format))
        QCoreApplication::setLibraryPaths({});
    try {
        return render(options);
    } catch (const std::bad_alloc &) {
        return refuse(kOutOfMemory, 1);
    }
}

namespace {

int render(const RenderOptions &options)
{
    if (!options.batch.isEmpty())
        return renderBatch(options);
    if (const std::optional<QString> refusal = singleTargetRefusal(options.output))
        return refuse(QStringLiteral("-o: ") + shownName(options.output) + QStringLiteral(" ") + *refusal, 1);

    QImage picture;
    bool cut = false;
    if (!options.picture.isEmpty()) {
        PictureLoadResult loaded = loadPicture(options.picture);
        if (!loaded.ok())
            return refuse(QStringLiteral("--picture: cannot read ") + shownName(options.picture) +
                              QStringLiteral(": ") + loaded.error,
                          1);
        picture = options.transparent ? loaded.image
                                      : composeOnGround(std::move(loaded.image), options.design.colours[0]);
    } else {
        const auto planned = planPicture(options, options.design.ImageText);
        if (const auto *refused = std::get_if<OptionError>(&planned))
            return refuse(refused->message, refused->exitStatus);
        const PicturePlan &plan = std::get<PicturePlan>(planned);
        picture = drawLettering(options, options.design.ImageText, plan);
        cut = plan.cut;
    }
    PreparedFile file =
        preparePicture(std::move(picture), options.output, options, SaveRule::StreamsAndDevices);
    const WriteResult written = file.commit();
    if (!written.ok)
        return refuse(QStringLiteral("-o: cannot write ") + shownName(options.output) + QStringLiteral(": ") +
                          written.error,
                      1);
    if (cut)
        printLine(stderr, cutWarning(options, {}));
    return 0;
}

} // namespace
