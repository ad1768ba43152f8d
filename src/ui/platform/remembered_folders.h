#pragma once

#include "ui/platform/dialogs.h"

#include <QString>

namespace glyfana {

// The folder each kind of file dialog was last used in, kept across runs in a small INI file of
// the program's own in the user's configuration folder (never in a settings file).
class RememberedFolders
{
public:
    // folders.ini in the program's configuration folder.
    static QString defaultFile();

    explicit RememberedFolders(QString file = defaultFile());

    // The folder last used for the kind while it still exists; otherwise the user's Pictures or
    // Documents folder, or the home folder where that is missing. Never the working directory.
    QString folderFor(FileKind kind) const;

    // Remembers the folder that holds a chosen file.
    void remember(FileKind kind, const QString &chosenPath);

private:
    QString file;
};

// Dialogs that open in the remembered folder of their kind and remember where a file was chosen,
// around the dialogs that show them.
class RememberingDialogs : public Dialogs
{
public:
    RememberingDialogs(Dialogs &shown, RememberedFolders &folders);

    DialogOutcome showOpen(QWidget *parent, const FileDialogRequest &request) override;
    DialogOutcome showSave(QWidget *parent, const FileDialogRequest &request) override;
    DialogOutcome showColour(QWidget *parent, const QColor &initial) override;

private:
    FileDialogRequest inRememberedFolder(FileDialogRequest request) const;
    DialogOutcome remembered(const FileDialogRequest &request, DialogOutcome outcome);

    Dialogs &shown;
    RememberedFolders &folders;
};

} // namespace glyfana
