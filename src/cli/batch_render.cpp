#include "cli/batch_render.h"

#include "cli/batch_texts.h"
#include "cli/lettering_output.h"
#include "cli/ordered_work.h"
#include "cli/target_check.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <variant>
#include <vector>

namespace glyfana {

namespace {

void printLine(const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stderr);
}

int refuse(const QString &message, int exitStatus)
{
    printLine(QStringLiteral("glyfana-render: ") + message);
    return exitStatus;
}

QString lineLabel(std::size_t index)
{
    return QStringLiteral("line ") + QString::number(index + 1);
}

} // namespace

int jobsFor(int asked, qint64 largestPicturePixels, std::size_t pictures)
{
    if (asked > 0)
        return asked;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    int jobs = std::max(1, QThread::idealThreadCount());
    if (pages > 0 && pageSize > 0) {
        // A picture in the making holds its pixels, the layers' coverages and its text raster:
        // about this many bytes per pixel at the deepest decoration.
        constexpr qint64 kBytesPerPixel = 16;
        const qint64 quarter = qint64(pages) * pageSize / 4;
        const qint64 perPicture = std::max<qint64>(1, largestPicturePixels * kBytesPerPixel);
        jobs = static_cast<int>(std::clamp<qint64>(quarter / perPicture, 1, jobs));
    }
    return std::min({jobs, kMaxJobs, static_cast<int>(std::max<std::size_t>(1, pictures))});
}

int renderBatch(const RenderOptions &options)
{
    const QString source = isStandardStream(options.batch) ? QStringLiteral("standard input") : options.batch;
    const BatchTexts read = readBatchTexts(options.batch);
    if (!read.error.isEmpty())
        return refuse(QStringLiteral("--batch: cannot read ") + source + QStringLiteral(": ") + read.error,
                      1);
    if (read.texts.isEmpty())
        return refuse(QStringLiteral("--batch: ") + source + QStringLiteral(" has no line to draw"), 2);
    const std::size_t count = static_cast<std::size_t>(read.texts.size());
    const auto textOf = [&](std::size_t index) { return read.texts[static_cast<qsizetype>(index)]; };

    // Every refusal comes before the first picture is written.
    const qint64 canvasPixels = qint64(options.canvas.width()) * options.canvas.height();
    std::vector<PicturePlan> plans(count);
    // Both passes share the threads, so that each loads its fonts once.
    const int planJobs = jobsFor(options.jobs, canvasPixels, count);
    std::optional<WorkerTeam> team;
    if (planJobs > 1)
        team.emplace(planJobs);
    std::vector<std::optional<OptionError>> refusals(count);
    visitAll(team ? &*team : nullptr, planJobs, count, [&](std::size_t index) {
        std::variant<PicturePlan, OptionError> planned = planPicture(options, textOf(index));
        if (auto *refused = std::get_if<OptionError>(&planned)) {
            refusals[index] = std::move(*refused);
            return false;
        }
        plans[index] = std::get<PicturePlan>(planned);
        return true;
    });
    const auto firstRefusal = std::find_if(refusals.begin(), refusals.end(),
                                           [](const auto &refused) { return refused.has_value(); });
    if (firstRefusal != refusals.end()) {
        const std::size_t index = static_cast<std::size_t>(firstRefusal - refusals.begin());
        return refuse(QStringLiteral("--batch: ") + lineLabel(index) + QStringLiteral(": ") +
                          (*firstRefusal)->message,
                      (*firstRefusal)->exitStatus);
    }

    const QFileInfo folder(options.outputFolder);
    if (folder.exists() && !folder.isDir())
        return refuse(
            QStringLiteral("--out-dir: ") + options.outputFolder + QStringLiteral(" is not a folder"), 1);
    const QDir target(options.outputFolder);
    BatchFileNames names(formatExtension(options.format));
    QStringList files;
    for (std::size_t index = 0; index < count; ++index) {
        files << names.next(nameTextOf(textOf(index)));
        const QString path = target.filePath(files.last());
        if (const std::optional<QString> refused = batchTargetRefusal(path))
            return refuse(QStringLiteral("--out-dir: ") + path + QLatin1Char(' ') + *refused, 1);
    }
    if (!QDir().mkpath(options.outputFolder))
        return refuse(QStringLiteral("--out-dir: cannot make the folder ") + options.outputFolder, 1);

    qint64 largest = 1;
    for (const PicturePlan &plan : plans)
        largest = std::max(largest, qint64(plan.canvas.width()) * plan.canvas.height());
    const bool showProgress = isatty(fileno(stderr)) != 0;
    const QString total = QString::number(count);
    int status = 0;
    const int writeJobs = jobsFor(options.jobs, largest, count);
    if (writeJobs > (team ? team->size() : 1))
        team.emplace(writeJobs);
    runInOrder<PreparedFile>(
        team ? &*team : nullptr, writeJobs, count,
        [&](std::size_t index) {
            QImage picture = drawLettering(options, textOf(index), plans[index]);
            return preparePicture(std::move(picture), target.filePath(files[static_cast<qsizetype>(index)]),
                                  options, SaveRule::NewOrRegularOnly);
        },
        [&](std::size_t index, PreparedFile &file) {
            const QString &name = files[static_cast<qsizetype>(index)];
            if (showProgress)
                printLine(QString::number(index + 1) + QLatin1Char('/') + total + QLatin1Char(' ') + name);
            const WriteResult written = file.commit();
            if (!written.ok) {
                status = refuse(QStringLiteral("--out-dir: cannot write ") + target.filePath(name) +
                                    QStringLiteral(" (") + lineLabel(index) + QStringLiteral("): ") +
                                    written.error,
                                1);
                return false;
            }
            if (plans[index].cut)
                printLine(cutWarning(options, name));
            return true;
        });
    return status;
}

} // namespace glyfana
