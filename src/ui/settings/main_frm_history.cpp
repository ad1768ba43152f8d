#include "ui/settings/main_frm.h"

#include "ui/settings/colour_button.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSlider>
#include <QUndoStack>

#include <utility>

namespace glyfana {

namespace {

// One finished change of the design. It is pushed once the change is made, so its first redo has
// nothing left to do.
class DesignStep : public QUndoCommand
{
public:
    DesignStep(MainFrm &givenWindow, WindowDesign givenBefore, WindowDesign givenAfter)
        : window(givenWindow), before(std::move(givenBefore)), after(std::move(givenAfter))
    {
    }

    void undo() override { window.restoreDesign(before); }

    void redo() override
    {
        if (pushed) {
            pushed = false;
            return;
        }
        window.restoreDesign(after);
    }

private:
    MainFrm &window;
    WindowDesign before;
    WindowDesign after;
    bool pushed = true;
};

} // namespace

bool MainFrm::roundOutlines() const
{
    return roundOutlinesAction->isChecked();
}

void MainFrm::setRoundOutlines(bool rounded)
{
    roundOutlinesAction->setChecked(rounded);
}

WindowDesign MainFrm::windowDesign() const
{
    WindowDesign design;
    SettingsDesign &settings = design.settings;
    settings.FaceName = faceCombo->currentText();
    settings.Size = fontSliders[0]->value();
    settings.Aspect = fontSliders[1]->value();
    settings.Escape = fontSliders[2]->value();
    for (size_t style = 0; style < kStyleMembers.size(); ++style)
        settings.*kStyleMembers[style] = styleChecks[style]->isChecked();
    settings.Bordering = strokeSliders[0]->value();
    settings.Solid = strokeSliders[1]->value();
    settings.Type = decorationType();
    settings.colours = colours();
    design.settings.Rounded = roundOutlines();
    design.settings.effects = designEffects;
    return design;
}

void MainFrm::restoreDesign(const WindowDesign &design)
{
    const SettingsDesign &settings = design.settings;
    restoringDesign = true;
    beginPreviewBatch();
    // The type comes first: its preset would otherwise overwrite the colours being restored.
    if (QRadioButton *option = typeButton(settings.Type))
        option->setChecked(true);
    for (size_t slot = 0; slot < settings.colours.size(); ++slot)
        colourButtons[slot]->setColour(settings.colours[slot]);
    if (const int entry = faceCombo->findText(settings.FaceName, Qt::MatchExactly); entry >= 0)
        faceCombo->setCurrentIndex(entry);
    const int fontValues[3] = {settings.Size, settings.Aspect, settings.Escape};
    for (size_t i = 0; i < fontSliders.size(); ++i) {
        fontSliders[i]->setValue(fontValues[i]);
        // A number typed and not confirmed gives way to the value restored.
        fontNumberBoxes[i]->setText(QString::number(fontSliders[i]->value()));
    }
    for (size_t style = 0; style < kStyleMembers.size(); ++style)
        styleChecks[style]->setChecked(settings.*kStyleMembers[style]);
    strokeSliders[0]->setValue(settings.Bordering);
    strokeSliders[1]->setValue(settings.Solid);
    setRoundOutlines(design.settings.Rounded);
    designEffects = design.settings.effects;
    endPreviewBatch();
    restoringDesign = false;
    committedDesign = windowDesign();
    redrawPreview();
    redrawLegend();
}

void MainFrm::clearUndoHistory()
{
    designSteps->clear();
    committedDesign = windowDesign();
}

void MainFrm::commitDesignStep()
{
    if (previewBatchDepth > 0 || restoringDesign || !designSteps)
        return;
    WindowDesign now = windowDesign();
    if (now == committedDesign)
        return;
    designSteps->push(new DesignStep(*this, committedDesign, now));
    committedDesign = std::move(now);
}

void MainFrm::buildEditMenu()
{
    designSteps = new QUndoStack(this);
    designSteps->setObjectName(QStringLiteral("undoStack"));

    // No access key: Alt+E belongs to the angle box's label 角度(&E).
    QMenu *edit = new QMenu(tr("編集"), this);
    edit->setObjectName(QStringLiteral("editMenu"));
    edit->menuAction()->setObjectName(QStringLiteral("editMenu"));

    QAction *undo = edit->addAction(tr("元に戻す(&U)"));
    undo->setObjectName(QStringLiteral("undoAction"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    undo->setEnabled(false);
    connect(undo, &QAction::triggered, designSteps, &QUndoStack::undo);
    connect(designSteps, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);

    QAction *redo = edit->addAction(tr("やり直し(&R)"));
    redo->setObjectName(QStringLiteral("redoAction"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redo->setEnabled(false);
    connect(redo, &QAction::triggered, designSteps, &QUndoStack::redo);
    connect(designSteps, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);

    windowMenus << edit;
}

} // namespace glyfana
