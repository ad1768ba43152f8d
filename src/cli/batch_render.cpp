#include "cli/batch_render.h"

#include "cli/address_space.h"
#include "cli/batch_plans.h"
#include "cli/batch_progress.h"
#include "cli/batch_texts.h"
#include "cli/lettering_output.h"
#include "cli/ordered_work.h"
#include "cli/shown_names.h"
#include "cli/target_check.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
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

// The folders of the path that do not exist yet, the innermost first.
QStringList missingFolders(const QString &path)
{
    QStringList missing;
    for (QFileInfo folder(QFileInfo(path).absoluteFilePath()); !folder.exists() && !folder.isRoot();
         folder = QFileInfo(folder.absolutePath()))
        missing << folder.absoluteFilePath();
    return missing;
}

void removeEmptyFolders(const QStringList &innermostFirst)
{
    for (const QString &folder : innermostFirst)
        QDir().rmdir(folder);
}

// How many encoded pictures may wait in memory ahead of the one being written: a few per worker,
// as long as they take no more than an eighth of the memory (at four bytes a pixel, as a BMP).
std::size_t picturesAhead(int workers, qint64 largestPicturePixels)
{
    const std::size_t most = resultsAhead(workers);
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return most;
    qint64 budget = qint64(pages) * pageSize / 8;
    if (const std::optional<qint64> left = addressSpaceLeft())
        budget = std::min(budget, *left / 8);
    const qint64 fits = budget / std::max<qint64>(1, largestPicturePixels * 4);
    return static_cast<std::size_t>(
        std::clamp<qint64>(fits, std::max(workers, 1), static_cast<qint64>(most)));
}

} // namespace

int jobsFor(int asked, qint64 largestPicturePixels, std::size_t pictures)
{
    // A picture in the making holds its pixels, the layers' coverages and its text raster: about
    // this many bytes per pixel at the deepest decoration.
    constexpr qint64 kBytesPerPixel = 16;
    const qint64 perPicture = std::max<qint64>(1, largestPicturePixels * kBytesPerPixel);
    int jobs = asked;
    if (asked <= 0) {
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        jobs = std::max(1, QThread::idealThreadCount());
        if (pages > 0 && pageSize > 0)
            jobs = static_cast<int>(std::clamp<qint64>(qint64(pages) * pageSize / 4 / perPicture, 1, jobs));
    }
    jobs = std::min({jobs, kMaxJobs, static_cast<int>(std::max<std::size_t>(1, pictures))});
    // Asked for or not, workers never take more address space than the process may have.
    return jobsWithinAddressSpace(jobs, perPicture);
}

int renderBatch(const RenderOptions &options)
{
    const QString source =
        isStandardStream(options.batch) ? QStringLiteral("standard input") : shownName(options.batch);
    const BatchTexts read = readBatchTexts(options.batch);
    if (!read.error.isEmpty())
        return refuse(QStringLiteral("--batch: cannot read ") + source + QStringLiteral(": ") + read.error,
                      1);
    if (read.texts.isEmpty())
        return refuse(QStringLiteral("--batch: ") + source + QStringLiteral(" has no line to draw"), 2);
    const std::size_t count = static_cast<std::size_t>(read.texts.size());
    const auto textOf = [&](std::size_t index) { return read.texts[static_cast<qsizetype>(index)]; };

    // Planning and drawing share the threads, so that each loads its fonts once.
    const qint64 canvasPixels = qint64(options.canvas.width()) * options.canvas.height();
    const int planJobs = jobsFor(options.jobs, canvasPixels, count);
    std::optional<WorkerTeam> team;
    const auto makeTeam = [&](int size) {
        team.emplace(size);
        if (team->size() == 0)
            team.reset();
    };
    if (planJobs > 1)
        makeTeam(planJobs);
    BatchPlans plans(options, read.texts);
    const auto planEveryLine = [&] {
        if (!team) {
            plans.makeAll();
            return;
        }
        const std::function<void(int)> makeAll = [&](int) { plans.makeAll(); };
        team->start(makeAll);
        team->finish();
    };
    const auto refusedLine = [&]() -> std::optional<int> {
        const auto refused = plans.firstRefusal();
        if (!refused)
            return std::nullopt;
        return refuse(QStringLiteral("--batch: ") + lineLabel(refused->first) + QStringLiteral(": ") +
                          refused->second.message,
                      refused->second.exitStatus);
    };

    // Every refusal comes before the first picture is written, a refused line before a refused
    // folder, as when the lines were read one after the other.
    const QDir target(options.outputFolder);
    BatchFileNames names(formatExtension(options.format));
    QStringList files;
    std::optional<QString> folderRefusal;
    if (const QFileInfo folder(options.outputFolder); folder.exists() && !folder.isDir())
        folderRefusal = shownName(options.outputFolder) + QStringLiteral(" is not a folder");
    for (std::size_t index = 0; index < count && !folderRefusal; ++index) {
        files << names.next(nameTextOf(textOf(index)));
        const QString path = target.filePath(files.last());
        if (const std::optional<QString> refused = batchTargetRefusal(path))
            folderRefusal = shownName(path) + QLatin1Char(' ') + *refused;
    }
    const QStringList madeFolders = missingFolders(options.outputFolder);
    if (!folderRefusal && !QDir().mkpath(options.outputFolder))
        folderRefusal = QStringLiteral("cannot make the folder ") + shownName(options.outputFolder);
    if (folderRefusal) {
        removeEmptyFolders(madeFolders);
        planEveryLine();
        if (const std::optional<int> status = refusedLine())
            return *status;
        return refuse(QStringLiteral("--out-dir: ") + *folderRefusal, 1);
    }

    // Pictures of the fixed canvas are drawn while later lines are still being planned; fitted
    // pictures are all planned first, since their sizes decide how many may be drawn at once.
    if (options.fitMargin)
        planEveryLine();
    const int writeJobs =
        jobsFor(options.jobs, options.fitMargin ? plans.largestPicturePixels() : canvasPixels, count);
    if (writeJobs > (team ? team->size() : 1))
        makeTeam(writeJobs);
    const std::unique_ptr<BatchProgress> progress =
        batchProgress(count, stderr, isatty(fileno(stderr)) != 0, options.quiet);
    std::optional<int> status;
    bool lineRefused = false;
    // Committed files are let go of by the workers between pictures: for a file that replaced
    // another, that frees the old one's blocks, work the committing thread would do one by one.
    std::mutex committedLock;
    std::vector<PreparedFile> committed;
    const auto letGoOfCommitted = [&] {
        std::vector<PreparedFile> done;
        const std::lock_guard<std::mutex> guard(committedLock);
        done.swap(committed);
    };
    // Workers draw and encode ahead in memory; each file is written and put in place in line order
    // on this thread, so a full disk or any other failure stops the batch at the line where one
    // worker would have stopped, and the pictures before it are the same whatever the workers.
    runInOrder<EncodedPicture>(
        team ? &*team : nullptr, writeJobs, count,
        [&](std::size_t index) {
            letGoOfCommitted();
            plans.makeAll();
            const PicturePlan *plan = plans.waitFor(index);
            if (plan == nullptr)
                return EncodedPicture();
            try {
                return encodeLettering(options, textOf(index), *plan);
            } catch (const std::bad_alloc &) {
                return EncodedPicture{{}, QString(), true};
            }
        },
        [&](std::size_t index, EncodedPicture &encoded) {
            if (index == 0 && (status = refusedLine())) {
                lineRefused = true;
                return false;
            }
            if (encoded.outOfMemory) {
                progress->interrupted();
                status = refuse(
                    QStringLiteral("--batch: ") + lineLabel(index) + QStringLiteral(": ") + kOutOfMemory, 1);
                return false;
            }
            const QString &name = files[static_cast<qsizetype>(index)];
            PreparedFile file =
                prepareFile(target.filePath(name), SaveRule::NewOrRegularOnly, [&](QIODevice &out) {
                    out.write(encoded.bytes);
                    return encoded.error;
                });
            encoded.bytes = QByteArray();
            const WriteResult written = file.commit();
            if (!written.ok) {
                progress->interrupted();
                status = refuse(QStringLiteral("--out-dir: cannot write ") +
                                    shownName(target.filePath(name)) + QStringLiteral(" (") +
                                    lineLabel(index) + QStringLiteral("): ") + written.error.text(),
                                1);
                return false;
            }
            if (const std::optional<QString> warning = undrawnWarning(options, textOf(index), name))
                progress->warning(*warning);
            if (encoded.cut)
                progress->warning(cutWarning(options, name));
            progress->written(index + 1);
            const std::lock_guard<std::mutex> guard(committedLock);
            committed.push_back(std::move(file));
            return true;
        },
        picturesAhead(writeJobs, options.fitMargin ? plans.largestPicturePixels() : canvasPixels));
    // The pictures drawn ahead of a refused line are gone with their temporary files by now.
    if (lineRefused)
        removeEmptyFolders(madeFolders);
    if (!status)
        progress->finished();
    return status.value_or(0);
}

} // namespace glyfana
