#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QMimeData;
class QWidget;

namespace glyfana {

// The file a window takes from a drop: the first local file among the dropped addresses, or an
// empty text when none is local. Further files of the same drop are left alone.
QString firstDroppedLocalFile(const QMimeData *data);

// Settings files by their ".ini" extension in any case.
bool isSettingsFileName(const QString &path);

// The picture kinds the image-file dialogs offer, by extension in any case.
bool isPictureFileName(const QString &path);

// Lets a window take files dropped on it. A drop is taken when the first local file is one the
// window wants; it is opened once the drop is over, so that a message about it does not keep the
// program the file came from waiting. Any other drop goes on to the control under the pointer
// as before (text dropped on a text box, for instance).
class FileDropHandler : public QObject
{
public:
    using Wants = std::function<bool(const QString &path)>;
    using Open = std::function<void(const QString &path)>;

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
