/*
 * Turns the window's controls into a Design and back, and builds undo and redo on that.
 * commitDesignStep compares the present design with committedDesign and pushes a step holding both
 * when they differ. Undoing or redoing a step calls restoreDesign, which puts a whole design back
 * and makes it the new point of comparison. Steps hold complete designs, so they need not know
 * which control was changed.
 */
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
    DesignStep(MainFrm &givenWindow, Design givenBefore, Design givenAfter)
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
    Design before;
    Design after;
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

// Effects have no control in the form and come from designEffects; the other values are read from
// the controls and the rounding action.
Design MainFrm::design() const
{
    Design design;
    design.FaceName = faceCombo->currentText();
    design.Size = fontSliders[SizeMeasure]->value();
    design.Aspect = fontSliders[WidthMeasure]->value();
    design.Escape = fontSliders[AngleMeasure]->value();
    for (size_t style = 0; style < kStyleMembers.size(); ++style)
        design.*kStyleMembers[style] = styleChecks[style]->isChecked();
    design.Bordering = strokeSliders[0]->value();
    design.Solid = strokeSliders[1]->value();
    design.Rounded = roundOutlines();
    design.Type = decorationType();
    design.colours = colours();
    design.effects = designEffects;
    return design;
}

// A slider sends no signal when its value stays the same. If it stands at 40 while its box holds a
// half-typed 4, restoring 40 would leave the 4, so typedNumbersGiveWay rewrites the box in any
// case.
void MainFrm::putDesign(const Design &design, bool typedNumbersGiveWay)
{
    // The type comes first: selecting it applies its preset, which the colours then replace.
    if (design.Type >= 0 && design.Type < kDecorationTypes)
        typeButton(design.Type)->setChecked(true);
    for (size_t slot = 0; slot < design.colours.size(); ++slot)
        colourButtons[slot]->setColour(design.colours[slot]);
    // A face that is not in the list leaves the current choice alone.
    if (const int entry = faceCombo->findText(design.FaceName, Qt::MatchExactly); entry >= 0)
        faceCombo->setCurrentIndex(entry);
    // Each font slider's own handler writes a new value into its number box.
    const int fontValues[kFontMeasures] = {design.Size, design.Aspect, design.Escape};
    for (size_t i = 0; i < fontSliders.size(); ++i) {
        fontSliders[i]->setValue(fontValues[i]);
        if (typedNumbersGiveWay)
            fontNumberBoxes[i]->setText(QString::number(fontSliders[i]->value()));
    }
    for (size_t style = 0; style < kStyleMembers.size(); ++style)
        styleChecks[style]->setChecked(design.*kStyleMembers[style]);
    strokeSliders[0]->setValue(design.Bordering);
    strokeSliders[1]->setValue(design.Solid);
    setRoundOutlines(design.Rounded);
}

void MainFrm::setDesign(const Design &design)
{
    putDesign(design, false);
    // Effects go last, because setEffects may commit a step and the controls must hold their new
    // values by then.
    setEffects(design.effects);
}

void MainFrm::restoreDesign(const Design &design)
{
    // The flag keeps commitDesignStep from recording the restored values as a new change while the
    // control handlers run.
    restoringDesign = true;
    beginPreviewBatch();
    putDesign(design, true);
    // Assigned directly, since setEffects would redraw and try to commit in the middle of the
    // restore.
    designEffects = design.effects;
    endPreviewBatch();
    restoringDesign = false;
    // Read back from the controls, not copied from the argument: a slider may have clamped a value
    // or the face may be missing, and the next comparison must start from what the window really
    // holds.
    committedDesign = this->design();
    redrawPreview();
    redrawLegend();
}

void MainFrm::clearUndoHistory()
{
    designSteps->clear();
    committedDesign = design();
}

void MainFrm::commitDesignStep()
{
    // Nothing is recorded inside a preview batch, during a restore, or before buildEditMenu has
    // made the stack.
    if (previewBatchDepth > 0 || restoringDesign || !designSteps)
        return;
    Design now = design();
    if (now == committedDesign)
        return;
    // The stack takes ownership of the step and calls its redo() at once. committedDesign is
    // copied in as the earlier state before the next line replaces it.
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
    // The stack reports only changes of canUndo, so the starting state of an empty stack is set by
    // hand.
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
