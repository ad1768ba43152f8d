#include "ui/settings/settings_file_commands.h"

#include "core/ini/settings_design.h"
#include "core/ini/settings_effects.h"
#include "core/text/face_names.h"
#include "ui/settings/colour_button.h"
#include "ui/settings/effects_dialog.h"
#include "ui/settings/main_frm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

namespace glyfana {

namespace {

// A slider takes only values inside its own range; anything else leaves it where it is.
void setSlider(QSlider *slider, const std::optional<std::int32_t> &value)
{
    if (value && *value >= slider->minimum() && *value <= slider->maximum())
        slider->setValue(*value);
}

QStringList entriesOf(const QComboBox *list)
{
    QStringList entries;
    entries.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    return entries;
}

} // namespace

FileDialogRequest settingsFileRequest(const QString &fileName)
{
    return fileDialogRequest(fileName,
                             QCoreApplication::translate("SettingsFileCommands", "設定ファイル(*.ini)|*.ini"),
                             QStringLiteral("ini"));
}

SettingsControls settingsControlsOf(const MainFrm &window)
{
    SettingsControls controls;
    controls.FontName = window.faceList()->currentText();
    controls.FontSize = window.sizeBox()->text();
    controls.FontAspect = window.widthBox()->text();
    controls.FontEscape = window.angleBox()->text();
    for (size_t style = 0; style < controls.styles.size(); ++style)
        controls.styles[style] = window.styleCheck(static_cast<int>(style))->isChecked();
    controls.Bordering = window.outlineWidthSlider()->value();
    controls.Solid = window.depthSlider()->value();
    controls.Rounded = window.roundOutlines();
    controls.Type = window.decorationType();
    controls.colours = window.colours();
    return controls;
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
    if (outcome.cancelled())
        return;
    if (outcome.status == DialogOutcome::Status::Failed) {
        platform.messages.show(&window, outcome.description, saveSettingsTitle(),
                               MessageBoxes::Icon::Exclamation);
        return;
    }
    const ProfileResult written =
        writeSettingsFile(outcome.path, settingsLines(settingsControlsOf(window)) +
                                            effectsLines(window.effects(), outcome.path));
    if (written.ok)
        window.recordRecentFile(outcome.path);
    else
        platform.messages.show(&window, written.error.text(), saveSettingsTitle(),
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
        platform.messages.show(&window, outcome.description, openSettingsTitle(),
                               MessageBoxes::Icon::Exclamation);
    window.endPreviewBatch();
    window.redrawPreview();
    if (read) {
        window.redrawLegend();
        window.recordRecentFile(outcome.path);
    }
}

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

bool SettingsFileCommands::ReadSettingsFile(const QString &path)
{
    const SettingsRead read = readSettingsValues(path);
    if (read.refused()) {
        platform.messages.show(&window, read.description.text(), openSettingsTitle(),
                               MessageBoxes::Icon::Exclamation);
        return false;
    }
    const StoredDesign &stored = read.values;

    if (stored.FontName) {
        QComboBox *faces = window.faceList();
        const QString listed = resolveFaceName(*stored.FontName, entriesOf(faces));
        if (const int entry = listed.isEmpty() ? -1 : faces->findText(listed, Qt::MatchExactly); entry >= 0)
            faces->setCurrentIndex(entry);
    }
    // Each font slider's own handler writes the new value into its number box.
    setSlider(window.sizeSlider(), stored.FontSize);
    setSlider(window.widthSlider(), stored.FontAspect);
    setSlider(window.angleSlider(), stored.FontEscape);
    for (size_t style = 0; style < stored.styles.size(); ++style) {
        const std::optional<std::int16_t> &state = stored.styles[style];
        if (state && kCheckStateRange.contains(*state))
            window.styleCheck(static_cast<int>(style))->setChecked(*state != 0);
    }
    setSlider(window.outlineWidthSlider(), stored.Bordering);
    setSlider(window.depthSlider(), stored.Solid);
    // Files from before round outlines have no such key and draw as they always did.
    if (const int rounded = stored.Rounded.value_or(0); kCheckStateRange.contains(rounded))
        window.setRoundOutlines(rounded != 0);

    // A file without a readable type selects the first type; one outside the buttons keeps it.
    // Selecting a new type applies its colour preset, which the stored colours then replace.
    if (const int type = stored.Type.value_or(0); kTypeRange.contains(type))
        window.typeButton(type)->setChecked(true);
    for (size_t slot = 0; slot < stored.colours.size(); ++slot) {
        const std::optional<std::int32_t> &colour = stored.colours[slot];
        if (colour && kColourRange.contains(*colour))
            window.setColour(static_cast<int>(slot), static_cast<Colour>(*colour));
    }
    // A file without effects has none; a ground picture it keeps is read now.
    LetteringEffects effects = stored.effects;
    readGroundPictureOf(effects, &window, platform);
    window.setEffects(effects);
    return true;
}

} // namespace glyfana
