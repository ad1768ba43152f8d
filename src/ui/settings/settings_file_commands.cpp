/*
 * Saves the window's design to a settings file and loads one back, with the dialogs and messages
 * around both. The two ways of loading wrap ReadSettingsFile in beginPreviewBatch and
 * endPreviewBatch, then redraw the preview once. The legend is redrawn and the file recorded as
 * recent only when reading succeeded.
 */
#include "ui/settings/settings_file_commands.h"

#include "core/ini/settings_effects.h"
#include "ui/settings/effects_dialog.h"
#include "ui/settings/main_frm.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

namespace glyfana {

FileDialogRequest settingsFileRequest(const QString &fileName)
{
    return fileDialogRequest(fileName,
                             QCoreApplication::translate("SettingsFileCommands", "設定ファイル(*.ini)|*.ini"),
                             QStringLiteral("ini"));
}

// The three number boxes are passed as text beside the design, because a box may hold something
// its slider does not.
QList<SettingsEntry> settingsLinesOf(const MainFrm &window, const QString &settingsPath)
{
    return settingsLines(window.design(), settingsPath,
                         {{"FontSize", window.sizeBox()->text()},
                          {"FontAspect", window.widthBox()->text()},
                          {"FontEscape", window.angleBox()->text()}});
}

SettingsFileCommands::SettingsFileCommands(MainFrm &givenWindow, Platform &givenPlatform)
    : window(givenWindow), platform(givenPlatform)
{
}

void SettingsFileCommands::saveSettings()
{
    const DialogOutcome outcome = platform.dialogs.showSave(
        &window, settingsFileRequest(QCoreApplication::translate("SettingsFileCommands", "無題")));
    // The parts of the window the dialog covered repaint before the controls are read.
    QCoreApplication::processEvents();
    // Cancelling ends quietly; a dialog that failed is reported below.
    if (outcome.cancelled())
        return;
    if (outcome.status == DialogOutcome::Status::Failed) {
        platform.messages.show(&window, outcome.description, saveSettingsTitle().text(),
                               MessageBoxes::Icon::Exclamation);
        return;
    }
    // A file is recorded as recent only once it has been written; otherwise the error is shown.
    const ProfileResult written = writeSettingsFile(outcome.path, settingsLinesOf(window, outcome.path));
    if (written.ok)
        window.recordRecentFile(outcome.path);
    else
        platform.messages.show(&window, written.error.text(), saveSettingsTitle().text(),
                               MessageBoxes::Icon::Exclamation);
}

void SettingsFileCommands::openSettings()
{
    // The preview is held back from before the dialog, so that nothing half-loaded reaches it.
    window.beginPreviewBatch();
    const DialogOutcome outcome = platform.dialogs.showOpen(&window, settingsFileRequest(QString()));
    QCoreApplication::processEvents();
    bool read = false;
    if (outcome.status == DialogOutcome::Status::Ok)
        read = ReadSettingsFile(outcome.path);
    else if (!outcome.cancelled())
        platform.messages.show(&window, outcome.description, openSettingsTitle().text(),
                               MessageBoxes::Icon::Exclamation);
    // Reached on every outcome, cancelling included, so that each begin has its matching end. A
    // batch left open would also stop commitDesignStep from recording changes.
    window.endPreviewBatch();
    window.redrawPreview();
    if (read) {
        window.redrawLegend();
        window.recordRecentFile(outcome.path);
    }
}

// Takes the same steps as openSettings for a path that is already known, so no dialog is shown.
void SettingsFileCommands::loadSettingsFile(const QString &path)
{
    window.beginPreviewBatch();
    const bool read = ReadSettingsFile(path);
    window.endPreviewBatch();
    window.redrawPreview();
    if (read) {
        window.redrawLegend();
        window.recordRecentFile(path);
    }
}

// Holds back no preview itself; both callers here do that around it.
bool SettingsFileCommands::ReadSettingsFile(const QString &path)
{
    const SettingsRead read = readSettingsValues(path);
    // Checked before any control is touched, which is why a refused file leaves the window as it
    // was.
    if (read.refused()) {
        platform.messages.show(&window, read.description.text(), openSettingsTitle().text(),
                               MessageBoxes::Icon::Exclamation);
        return false;
    }
    // The new design is worked out in full from the file's values, the window's present design and
    // its list of faces, and reaches the controls in one setDesign call.
    Design design = applySettings(read.values, window.design(), window.faceNames());
    // A ground picture the file keeps is read now.
    readGroundPictureOf(design.effects, &window, platform);
    window.setDesign(design);
    return true;
}

} // namespace glyfana
