#include "ui/platform/qt_platform.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

#include <memory>

namespace glyfana {

QStringList qtFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

namespace {

// A modal box lives on the heap and is deleted only if it outlives its run: a window that deletes
// itself on close while its box runs takes the box with it, and a box on the stack would then be
// freed twice.
template <typename Box> struct ModalBox
{
    explicit ModalBox(QWidget *parent) : box(new Box(parent)) {}
    ~ModalBox() { delete box.data(); }
    ModalBox(const ModalBox &) = delete;
    ModalBox &operator=(const ModalBox &) = delete;
    QPointer<Box> box;
};

DialogOutcome cancelledOutcome()
{
    DialogOutcome outcome;
    outcome.status = DialogOutcome::Status::Cancelled;
    outcome.errorNumber = DialogOutcome::kCancelError;
    return outcome;
}

DialogOutcome runFileDialog(QWidget *parent, const FileDialogRequest &request, QFileDialog::AcceptMode mode)
{
    ModalBox<QFileDialog> modal(parent);
    QFileDialog &dialog = *modal.box;
    // Qt's own dialog speaks the windows' language and shows the filters' descriptions as written;
    // a desktop's native one does neither.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setAcceptMode(mode);
    // Neither dialog checks that the file exists nor asks before an existing file is replaced.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList filters = qtFilters(request.filter);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.first());
    dialog.setDefaultSuffix(request.defaultExt);
    if (!request.folder.isEmpty())
        dialog.setDirectory(request.folder);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || !modal.box || dialog.selectedFiles().isEmpty())
        return cancelledOutcome();
    DialogOutcome outcome;
    outcome.status = DialogOutcome::Status::Ok;
    outcome.path = dialog.selectedFiles().first();
    return outcome;
}

} // namespace

DialogOutcome QtDialogs::showOpen(QWidget *parent, const FileDialogRequest &request)
{
    return runFileDialog(parent, request, QFileDialog::AcceptOpen);
}

DialogOutcome QtDialogs::showSave(QWidget *parent, const FileDialogRequest &request)
{
    return runFileDialog(parent, request, QFileDialog::AcceptSave);
}

DialogOutcome QtDialogs::showColour(QWidget *parent, const QColor &initial)
{
    ModalBox<QColorDialog> modal(parent);
    QColorDialog &dialog = *modal.box;
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    dialog.setCurrentColor(initial);
    if (dialog.exec() != QDialog::Accepted || !modal.box || !dialog.selectedColor().isValid())
        return cancelledOutcome();
    DialogOutcome outcome;
    outcome.status = DialogOutcome::Status::Ok;
    outcome.colour = dialog.selectedColor();
    return outcome;
}

void QtMessageBoxes::show(QWidget *parent, const QString &text, const QString &title, Icon icon)
{
    ModalBox<QMessageBox> modal(parent);
    QMessageBox &box = *modal.box;
    box.setWindowTitle(title);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    switch (icon) {
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Stop:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    box.exec();
}

} // namespace glyfana
