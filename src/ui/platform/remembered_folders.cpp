/*
 * Picks the folder a file dialog opens in and stores the folder of each accepted file, one entry
 * per kind of file. A request goes through inRememberedFolder, then to the wrapped dialogs, and
 * the outcome through remembered, which stores a folder only after an Ok. RememberedFolders holds
 * just the path of its store, so every lookup and every change goes through StoreFile.
 */
#include "ui/platform/remembered_folders.h"

#include "ui/common/store_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace glyfana {

namespace {

QString keyOf(FileKind kind)
{
    return kind == FileKind::Settings ? QStringLiteral("Folders/Settings")
                                      : QStringLiteral("Folders/Pictures");
}

QString firstTimeFolder(FileKind kind)
{
    const QString usual = QStandardPaths::writableLocation(
        kind == FileKind::Settings ? QStandardPaths::DocumentsLocation : QStandardPaths::PicturesLocation);
    // writableLocation may return an empty string or name a folder that was never created, so both
    // are ruled out before the home folder steps in.
    if (!usual.isEmpty() && QFileInfo(usual).isDir())
        return usual;
    return QDir::homePath();
}

} // namespace

QString RememberedFolders::defaultFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/folders.ini");
}

RememberedFolders::RememberedFolders(QString givenFile) : file(std::move(givenFile)) {}

QString RememberedFolders::folderFor(FileKind kind) const
{
    const QString last = StoreFile::entries(file).value(keyOf(kind));
    // A relative entry would be resolved against the working directory, so it is refused even if
    // such a folder exists there. A folder deleted since the last run fails isDir.
    if (!last.isEmpty() && QDir::isAbsolutePath(last) && QFileInfo(last).isDir())
        return last;
    return firstTimeFolder(kind);
}

void RememberedFolders::remember(FileKind kind, const QString &chosenPath)
{
    // The file itself need not exist, only its folder: /home/u/a.png gives /home/u.
    const QString folder = QFileInfo(chosenPath).absolutePath();
    if (chosenPath.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // The whole store is read and written back, so the other kind's entry survives. An unchanged
    // folder causes no write.
    StoreFile::Entries entries = StoreFile::entries(file);
    if (entries.value(keyOf(kind)) == folder)
        return;
    entries.insert(keyOf(kind), folder);
    StoreFile::write(file, entries);
}

RememberingDialogs::RememberingDialogs(Dialogs &givenShown, RememberedFolders &givenFolders)
    : shown(givenShown), folders(givenFolders)
{
}

FileDialogRequest RememberingDialogs::inRememberedFolder(FileDialogRequest request) const
{
    // A folder the caller has set wins over the remembered one.
    if (request.folder.isEmpty())
        request.folder = folders.folderFor(request.kind);
    return request;
}

DialogOutcome RememberingDialogs::remembered(const FileDialogRequest &request, DialogOutcome outcome)
{
    if (outcome.status == DialogOutcome::Status::Ok)
        folders.remember(request.kind, outcome.path);
    return outcome;
}

DialogOutcome RememberingDialogs::showOpen(QWidget *parent, const FileDialogRequest &request)
{
    const FileDialogRequest placed = inRememberedFolder(request);
    return remembered(placed, shown.showOpen(parent, placed));
}

DialogOutcome RememberingDialogs::showSave(QWidget *parent, const FileDialogRequest &request)
{
    const FileDialogRequest placed = inRememberedFolder(request);
    return remembered(placed, shown.showSave(parent, placed));
}

DialogOutcome RememberingDialogs::showColour(QWidget *parent, const QColor &initial)
{
    return shown.showColour(parent, initial);
}

} // namespace glyfana
