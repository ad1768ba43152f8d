#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QMimeData;
class QWidget;

namespace glyfana {

// The local files among the dropped addresses, in their order.
QStringList droppedLocalFiles(const QMimeData *data);

// Settings files by their ".ini" extension in any case.
bool isSettingsFileName(const QString &path);

// The picture kinds the image-file dialogs offer, by extension in any case (the common formats
// where Qt can read them here).
bool isPictureFileName(const QString &path);

// Lets a window take files dropped on it. A drop is taken when any of its local files is one the
// window wants; those files are opened once the drop is over, so that a message about one does
// not keep the program they came from waiting. Any other drop goes on to the control under the
// pointer as before (text dropped on a text box, for instance).
class FileDropHandler : public QObject
{
public:
    using Wants = std::function<bool(const QString &path)>;
    // The wanted files of one drop, in their order.
    using Open = std::function<void(const QStringList &paths)>;

    // Watches target and those of its controls that take drops of their own; owned by target.
    FileDropHandler(QWidget &target, Wants wants, Open open);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &target;
    Wants wants;
    Open open;
};

} // namespace glyfana
