#include "cli/batch_render.h"

#include "cli/batch_texts.h"
#include "cli/lettering_output.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>
#include <vector>

namespace glyfana {

namespace {

int refuse(const QString &message, int exitStatus)
{
    std::fputs((QStringLiteral("glyfana-render: ") + message).toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
    return exitStatus;
}

} // namespace

int renderBatch(const RenderOptions &options)
{
    const BatchTexts read = readBatchTexts(options.batch);
    if (!read.error.isEmpty())
        return refuse(
            QStringLiteral("--batch: cannot read ") + options.batch + QStringLiteral(": ") + read.error, 1);
    if (read.texts.isEmpty())
        return refuse(QStringLiteral("--batch: ") + options.batch + QStringLiteral(" has no line to draw"),
                      2);

    std::vector<QRect> areas;
    areas.reserve(static_cast<size_t>(read.texts.size()));
    for (qsizetype line = 0; line < read.texts.size(); ++line) {
        const std::optional<QRect> area = keptArea(options, read.texts[line]);
        if (!area)
            return refuse(QStringLiteral("--crop: the text \"") + read.texts[line] +
                              QStringLiteral("\" draws nothing to crop to"),
                          2);
        areas.push_back(*area);
    }

    const QFileInfo folder(options.outputFolder);
    if (folder.exists() && !folder.isDir())
        return refuse(
            QStringLiteral("--out-dir: ") + options.outputFolder + QStringLiteral(" is not a folder"), 1);
    if (!QDir().mkpath(options.outputFolder))
        return refuse(QStringLiteral("--out-dir: cannot make the folder ") + options.outputFolder, 1);

    const bool showProgress = isatty(fileno(stderr)) != 0;
    const QDir target(options.outputFolder);
    BatchFileNames names(options.transparent ? QStringLiteral(".png") : QStringLiteral(".bmp"));
    const QString count = QString::number(read.texts.size());
    for (qsizetype line = 0; line < read.texts.size(); ++line) {
        const QString name = names.next(read.texts[line]);
        const QString path = target.filePath(name);
        if (showProgress) {
            std::fputs((QString::number(line + 1) + QLatin1Char('/') + count + QLatin1Char(' ') + name +
                        QLatin1Char('\n'))
                           .toUtf8()
                           .constData(),
                       stderr);
        }
        const WriteResult written =
            writePicture(drawLettering(options, read.texts[line], areas[static_cast<size_t>(line)]), path);
        if (!written.ok)
            return refuse(
                QStringLiteral("--out-dir: cannot write ") + path + QStringLiteral(": ") + written.error, 1);
    }
    return 0;
}

} // namespace glyfana
