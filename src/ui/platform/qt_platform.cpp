#include "ui/platform/qt_platform.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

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

DialogOutcome runFileDialog(QWidget *parent, const FileDialogRequest &request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    // Neither dialog checks that the file exists nor asks before an existing file is replaced.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList filters = qtFilters(request.filter);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.first());
    dialog.setDefaultSuffix(request.defaultExt);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    DialogOutcome outcome;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        outcome.status = DialogOutcome::Status::Cancelled;
        outcome.errorNumber = DialogOutcome::kCancelError;
        return outcome;
    }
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

DialogOutcome QtDialogs::showColour(QWidget *parent)
{
    DialogOutcome outcome;
    const QColor colour = QColorDialog::getColor(Qt::white, parent);
    if (!colour.isValid()) {
        outcome.status = DialogOutcome::Status::Cancelled;
        outcome.errorNumber = DialogOutcome::kCancelError;
        return outcome;
    }
    outcome.status = DialogOutcome::Status::Ok;
    outcome.colour = colour;
    return outcome;
}

void QtMessageBoxes::show(QWidget *parent, const QString &text, const QString &title, Icon icon)
{
    QMessageBox box(parent);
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
