#include "cli/batch_render.h"
#include "cli/english_messages.h"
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

// The faces --font takes, or the usual Windows names with the face each resolves to.
void printFaces(Information asked)
{
    const QStringList faces = screenFontFamilies();
    if (asked == Information::Faces) {
        for (const QString &face : faces)
            printLine(stdout, face);
        return;
    }
    for (const QString &windowsFace : usualWindowsFaces()) {
        const QString resolved = resolveFaceName(windowsFace, faces);
        printLine(stdout, windowsFace + QStringLiteral(" -> ") +
                              (resolved.isEmpty() ? QStringLiteral("(no installed stand-in)") : resolved));
    }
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
    QStringList givenArguments;
    for (int i = 1; i < argc; ++i)
        givenArguments << QString::fromLocal8Bit(argv[i]);
    const Information asked = informationAsked(givenArguments);
    // The usage and the version need neither the platform nor the font database.
    if (asked == Information::Usage) {
        std::fputs(renderUsage().toUtf8().constData(), stdout);
        return 0;
    }
    if (asked == Information::Version) {
        std::fputs("glyfana-render " GLYFANA_VERSION "\n", stdout);
        return 0;
    }
    // The renderer needs fonts but no windows: run on the offscreen platform unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    qInstallMessageHandler(quietMessages);
    QGuiApplication app(argc, argv);
    useEnglishMessages(app);
    installFaceSubstitutions();

    if (asked == Information::Faces || asked == Information::WindowsFaces) {
        printFaces(asked);
        return 0;
    }

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    RenderOptions options;
    const std::optional<OptionError> error = parseRenderOptions(arguments, screenFontFamilies(), options);
    if (error)
        return refuse(error->exitStatus == 2 ? usageErrorLine(error->message) : error->message,
                      error->exitStatus);
    if (const std::optional<QString> refusal = terminalOutputRefusal(options.output))
        return refuse(QStringLiteral("-o: ") + *refusal, 2);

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

    bool cut = false;
    PreparedFile file;
    if (!options.picture.isEmpty()) {
        PictureLoadResult loaded = loadPicture(options.picture);
        if (!loaded.ok())
            return refuse(QStringLiteral("--picture: cannot read ") + shownName(options.picture) +
                              QStringLiteral(": ") + loaded.error.text(),
                          1);
        QImage picture =
            options.transparent
                ? withGroundChangesShown(std::move(loaded.image), loaded.groundXor)
                : composeOnGround(std::move(loaded.image), options.design.colours[0], loaded.groundXor);
        file = preparePicture(std::move(picture), options.output, options, SaveRule::StreamsAndDevices);
    } else {
        // Said first, since it also explains a text that then draws nothing.
        if (const std::optional<QString> warning = undrawnWarning(options, options.design.ImageText, {});
            warning && !options.quiet)
            printLine(stderr, *warning);
        const auto planned = planPicture(options, options.design.ImageText);
        if (const auto *refused = std::get_if<OptionError>(&planned))
            return refuse(refused->message, refused->exitStatus);
        const PicturePlan &plan = std::get<PicturePlan>(planned);
        file = prepareLettering(options, options.design.ImageText, plan, options.output,
                                SaveRule::StreamsAndDevices, cut);
    }
    const WriteResult written = file.commit();
    if (!written.ok)
        return refuse(QStringLiteral("-o: cannot write ") + shownName(options.output) + QStringLiteral(": ") +
                          written.error.text(),
                      1);
    if (cut && !options.quiet)
        printLine(stderr, cutWarning(options, {}));
    return 0;
}

} // namespace
