#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace glyfana {

// How a common dialog ended. A failure carries the dialog's error number and description.
struct DialogOutcome
{
    enum class Status
    {
        Ok,
        Cancelled,
        Failed,
    };
    Status status = Status::Cancelled;
    QString path;  // the chosen file, for file dialogs that end Ok
    QColor colour; // the confirmed colour, for the colour dialog
    int errorNumber = 0;
    QString description;

    static constexpr int kCancelError = 32755;
    static constexpr int kInvalidFileNameError = 20477;

    // Cancelled by the user, however the dialog reported it: the one outcome that shows nothing.
    bool cancelled() const
    {
        return status == Status::Cancelled || (status == Status::Failed && errorNumber == kCancelError);
    }
};

// The kinds of file whose dialogs each remember the folder they were last used in.
enum class FileKind
{
    Pictures,
    Settings,
};

// What a file dialog is asked to show, in the common dialog's own terms.
struct FileDialogRequest
{
    QString fileName;   // initial name
    QString filter;     // "description|pattern|description|pattern…"
    QString defaultExt; // appended to a name typed without an extension
    int flags = 4;
    FileKind kind = FileKind::Pictures;
    QString folder; // where the dialog opens; empty leaves it to the dialog
};

// A request with the given name, filter and default extension, and flags 4 (no read-only check
// box, no check that the file exists, no question before a file is replaced). Dialogs that add
// ".ini" are the settings files' (the settings toolbar's combined open among them).
inline FileDialogRequest fileDialogRequest(const QString &fileName, const QString &filter,
                                           const QString &defaultExt)
{
    FileDialogRequest request;
    request.fileName = fileName;
    request.filter = filter;
    request.defaultExt = defaultExt;
    request.kind = defaultExt.compare(QLatin1String("ini"), Qt::CaseInsensitive) == 0 ? FileKind::Settings
                                                                                      : FileKind::Pictures;
    return request;
}

// The file and colour dialogs; windows get one in their constructor so tests can script it.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    virtual DialogOutcome showOpen(QWidget *parent, const FileDialogRequest &request) = 0;
    virtual DialogOutcome showSave(QWidget *parent, const FileDialogRequest &request) = 0;
    // Opens at the colour being replaced.
    virtual DialogOutcome showColour(QWidget *parent, const QColor &initial) = 0;
};

// The common dialog's filter "desc|pat|desc|pat" as Qt's "desc (pat1 pat2);;…" list.
QStringList qtFilters(const QString &filter);

} // namespace glyfana
