/*
 * Sorts dropped files by extension and hands those a window wants to a callback. The constructor
 * puts one event filter on the window and on its drop-taking controls. The filter narrows each
 * drag or drop to the wanted local files, settles the action as copy or link, and on the drop
 * itself queues the callback. Events with no wanted file go on to the watched widget.
 */
#include "ui/common/file_drop.h"

#include "core/picture/common_formats.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <initializer_list>

namespace glyfana {

namespace {

bool hasSuffix(const QString &path, std::initializer_list<const char *> suffixes)
{
    const QString suffix = QFileInfo(path).suffix();
    for (const char *candidate : suffixes) {
        if (suffix.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// A file is only read, so the drop is taken as a copy (or a link); a move would let the program
// it came from delete the file.
bool acceptAsCopy(QDropEvent *event)
{
    for (const Qt::DropAction action : {Qt::CopyAction, Qt::LinkAction}) {
        if (event->possibleActions().testFlag(action)) {
            event->setDropAction(action);
            event->accept();
            return true;
        }
    }
    return false;
}

} // namespace

QStringList droppedLocalFiles(const QMimeData *data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

bool isSettingsFileName(const QString &path)
{
    return hasSuffix(path, {"ini"});
}

bool isPictureFileName(const QString &path)
{
    return hasSuffix(path, {"bmp", "rle", "ico", "cur", "wmf", "emf"}) || isReadableCommonFormatName(path);
}

FileDropHandler::FileDropHandler(QWidget &givenTarget, Wants givenWants, Open givenOpen)
    : QObject(&givenTarget), target(givenTarget), wants(std::move(givenWants)), open(std::move(givenOpen))
{
    target.installEventFilter(this);
    // This search runs once, so a control must exist and accept drops before the handler is made
    // in order to be watched.
    for (QWidget *control : target.findChildren<QWidget *>()) {
        if (control->acceptDrops())
            control->installEventFilter(this);
    }
    target.setAcceptDrops(true);
}

bool FileDropHandler::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    // Qt derives the drag enter and drag move events from QDropEvent, so one cast serves all three
    // types.
    auto *drop = static_cast<QDropEvent *>(event);
    QStringList wanted = droppedLocalFiles(drop->mimeData());
    wanted.removeIf([this](const QString &path) { return !wants(path); });
    if (wanted.isEmpty())
        return QObject::eventFilter(watched, event);
    // Returning true after the refusal also keeps the event from the control under the pointer.
    if (!acceptAsCopy(drop)) {
        drop->ignore();
        return true;
    }
    // The lambda copies the callback and the list, as the event is gone when it runs; with target
    // as context, Qt skips the call if the window dies first.
    if (type == QEvent::Drop)
        QTimer::singleShot(0, &target, [open = open, wanted] { open(wanted); });
    return true;
}

} // namespace glyfana
