/*
 * Offers the effects dialog from a menu and carries its result into the design. While the dialog
 * is open, each edit is kept in effectsBeingEdited and the pictures are redrawn, with
 * designEffects untouched. An accepted change goes through setEffects, which stores it, redraws
 * and commits an undo step.
 */
#include "ui/settings/effects_dialog.h"
#include "ui/settings/main_frm.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace glyfana {

void MainFrm::buildEffectsMenuItem(QMenu *run)
{
    effectsAction = run->addAction(tr("効果(&E)..."));
    effectsAction->setObjectName(QStringLiteral("effectsAction"));
    connect(effectsAction, &QAction::triggered, this, [this] { showEffectsDialog(); });
    runEffectsDialog = [](EffectsDialog &dialog) { return dialog.exec() == QDialog::Accepted; };
}

void MainFrm::setEffects(const LetteringEffects &effects)
{
    if (effects == designEffects)
        return;
    designEffects = effects;
    redrawPreview();
    redrawLegend();
    commitDesignStep();
}

void MainFrm::showEffectsDialog()
{
    EffectsDialog dialog(platform, designEffects, this);
    connect(&dialog, &EffectsDialog::effectsEdited, this, [this, &dialog] {
        effectsBeingEdited = dialog.effects();
        redrawPreview();
        redrawLegend();
    });
    const bool accepted = runEffectsDialog(dialog);
    const bool edited = effectsBeingEdited.has_value();
    // Cleared before the redraws below, so after a cancelled dialog they run with no trial value
    // held and designEffects as it was.
    effectsBeingEdited.reset();
    if (accepted && dialog.effects() != designEffects) {
        setEffects(dialog.effects());
    } else if (edited) {
        redrawPreview();
        redrawLegend();
    }
    textEdit->setFocus(Qt::OtherFocusReason);
}

} // namespace glyfana
