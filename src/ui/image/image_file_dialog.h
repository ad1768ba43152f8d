#pragma once

#include "ui/platform/dialogs.h"

#include <QString>

namespace glyfana {

// The picture kinds every image-file dialog offers, in the common dialog's "description|pattern"
// form; the first pair is selected when a dialog opens.
QString imageFileFilter();

// The request every image-file dialog is shown with: the filter, default extension "bmp", flags 4.
FileDialogRequest imageFileRequest(const QString &fileName);

// The open dialogs' request: the image-file filter followed by the common formats Qt can read here.
FileDialogRequest imageOpenRequest();

// A filter with a pair for each common format Qt can read here after its own.
QString withCommonFormats(const QString &filter);

// Shows the save dialog; when it refuses the proposed name as no file name, shows it again
// proposing "無題".
DialogOutcome showPictureSaveDialog(QWidget *parent, Dialogs &dialogs, FileDialogRequest request);

// The name the save dialog proposes for a picture of this text: the text itself when it can be a
// plain file name here, otherwise "無題".
QString proposedSaveName(const QString &imageText);

// The name as typed, with the extension added when it has no extension of its own.
QString withExtension(const QString &path, const QString &extension);

// The name as typed, with ".bmp" added when it has no extension of its own. QFileDialog adds the
// default suffix itself; this covers dialogs that do not.
QString withBmpExtension(const QString &path);

} // namespace glyfana
