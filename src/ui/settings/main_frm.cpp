#include "ui/settings/main_frm.h"

#include "core/design/drawn_design.h"
#include "core/render/presets.h"
#include "core/text/face_names.h"
#include "core/text/leading_number.h"
#include "core/text/rounding.h"
#include "core/text/units.h"
#include "ui/common/screen_picture.h"
#include "ui/settings/accessible_caption.h"
#include "ui/settings/colour_button.h"
#include "ui/settings/picture_view.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

namespace glyfana {

namespace {

template <typename Control, size_t count> Control *at(const std::array<Control *, count> &controls, int index)
{
    Q_ASSERT(index >= 0 && index < static_cast<int>(count));
    return controls[static_cast<size_t>(index)];
}

} // namespace

MainFrm::MainFrm(Platform &givenPlatform, QWidget *parent) : QMdiSubWindow(parent), platform(givenPlatform)
{
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(tr("設定"));
    // A fixed window without control box: nothing on its title bar closes, shrinks or widens it.
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setSystemMenu(nullptr);
    buildControls();
    buildMenus();
    connectControls();
    load();
}

QLineEdit *MainFrm::fontNumberBox(int measure) const
{
    return at(fontNumberBoxes, measure);
}

QSlider *MainFrm::fontSlider(int measure) const
{
    return at(fontSliders, measure);
}

QCheckBox *MainFrm::styleCheck(int style) const
{
    return at(styleChecks, style);
}

QRadioButton *MainFrm::typeButton(int type) const
{
    return at(typeButtons, type);
}

ColourButton *MainFrm::colourButton(int slot) const
{
    return at(colourButtons, slot);
}

QLabel *MainFrm::slotLabel(int slot) const
{
    return at(slotLabels, slot);
}

void MainFrm::connectControls()
{
    for (size_t i = 0; i < fontSliders.size(); ++i) {
        // valueChanged comes both when code sets the value and at every step of a drag.
        connect(fontSliders[i], &QSlider::valueChanged, this, [this, i](int value) {
            fontNumberBoxes[i]->setText(QString::number(value));
            redrawPreview();
            if (!sliderHeld(fontSliders[i]))
                commitDesignStep();
        });
    }
    for (QSlider *slider : strokeSliders) {
        connect(slider, &QSlider::valueChanged, this, [this, slider] {
            redrawPreview();
            if (!sliderHeld(slider))
                commitDesignStep();
        });
    }
    // A drag is one step from the press of the thumb to its release, and so are the steps a
    // button held on the groove repeats.
    for (QSlider *slider : fontSliders)
        connect(slider, &QSlider::sliderReleased, this, [this] { commitDesignStep(); });
    for (QSlider *slider : strokeSliders)
        connect(slider, &QSlider::sliderReleased, this, [this] { commitDesignStep(); });
    for (QSlider *slider : fontSliders)
        slider->installEventFilter(this);
    for (QSlider *slider : strokeSliders)
        slider->installEventFilter(this);
    for (QCheckBox *check : styleChecks) {
        connect(check, &QCheckBox::toggled, this, [this] {
            redrawPreview();
            commitDesignStep();
        });
    }
    connect(faceCombo, &QComboBox::currentIndexChanged, this, [this] {
        redrawPreview();
        commitDesignStep();
    });
    previewBox->setBeforePaint([this] { refreshPreviewBeforePaint(); });
    legendBox->setBeforePaint([this] { refreshLegendBeforePaint(); });
    for (size_t i = 0; i < colourButtons.size(); ++i)
        connect(colourButtons[i], &QPushButton::clicked, this,
                [this, i] { colourButtonClick(static_cast<int>(i)); });
    for (size_t i = 0; i < typeButtons.size(); ++i) {
        connect(typeButtons[i], &QRadioButton::toggled, this, [this, i](bool checked) {
            if (checked)
                selectDecorationType(static_cast<int>(i));
        });
    }
}

void MainFrm::load()
{
    setFixedSize(twipsToPixels(6990), twipsToPixels(4600));
    typeButtons[1]->setChecked(true);
    clearUndoHistory();
}

ColourSet MainFrm::colours() const
{
    ColourSet set{};
    for (size_t slot = 0; slot < set.size(); ++slot)
        set[slot] = colourButtons[slot]->colour();
    return set;
}

void MainFrm::setColour(int slot, Colour colour)
{
    colourButton(slot)->setColour(colour);
}

int MainFrm::decorationType() const
{
    for (size_t i = 0; i < typeButtons.size(); ++i) {
        if (typeButtons[i]->isChecked())
            return static_cast<int>(i);
    }
    return kDecorationTypes;
}

PreviewInputs MainFrm::previewInputs() const
{
    Design shown = design();
    shown.effects = shownEffects();
    return previewInputsOf(shown, sizeBox()->text(), widthBox()->text(), angleBox()->text());
}

LegendInputs MainFrm::legendInputs() const
{
    LegendInputs inputs;
    inputs.colours = colours();
    inputs.decorationType = decorationType();
    inputs.solid = strokeSliders[1]->value();
    inputs.windowColour = fromQColor(form->palette().color(QPalette::Window));
    inputs.numberFont = legendBox->font();
    inputs.rounded = roundOutlines();
    inputs.gradients = shownEffects().gradients;
    return inputs;
}

void MainFrm::drawPreviewFrom(const PreviewInputs &inputs)
{
    const QSize size = previewBox->innerSize();
    const qreal ratio = previewBox->devicePixelRatioF();
    previewBox->picture() = pictureForScreen(
        size, ratio, [&](int scale) { return previewPicture(inputs, size, previewRaster, scale); });
    previewDrawnFrom = DrawnFrom<PreviewInputs>{inputs, size, ratio};
}

void MainFrm::drawLegendFrom(const LegendInputs &inputs)
{
    const QSize size = legendBox->innerSize();
    const qreal ratio = legendBox->devicePixelRatioF();
    legendBox->picture() = pictureForScreen(
        size, ratio, [&](int scale) { return legendPicture(inputs, size, RingEngine::Fast, scale); });
    legendDrawnFrom = DrawnFrom<LegendInputs>{inputs, size, ratio};
    for (const LegendRow &row : legendRows(inputs.decorationType)) {
        QLabel *slotLabel = slotLabels[static_cast<size_t>(row.slot)];
        QPalette recoloured = slotLabel->palette();
        recoloured.setColor(QPalette::WindowText, toQColor(inputs.colours[static_cast<size_t>(row.slot)]));
        slotLabel->setPalette(recoloured);
    }
}

void MainFrm::redrawPreview()
{
    if (previewBatchDepth > 0)
        return;
    drawPreviewFrom(previewInputs());
    previewBox->update();
    emit previewDrawn();
}

void MainFrm::redrawLegend()
{
    drawLegendFrom(legendInputs());
    legendBox->update();
    emit legendDrawn();
}

void MainFrm::refreshPreviewBeforePaint()
{
    // While a batch is open the box shows its off-screen drawing, as the batch's owner intends.
    if (previewBatchDepth > 0)
        return;
    const PreviewInputs inputs = previewInputs();
    if (!previewDrawnFrom || previewDrawnFrom->inputs != inputs ||
        previewDrawnFrom->size != previewBox->innerSize() ||
        previewDrawnFrom->ratio != previewBox->devicePixelRatioF())
        drawPreviewFrom(inputs);
}

void MainFrm::refreshLegendBeforePaint()
{
    const LegendInputs inputs = legendInputs();
    if (!legendDrawnFrom || legendDrawnFrom->inputs != inputs ||
        legendDrawnFrom->size != legendBox->innerSize() ||
        legendDrawnFrom->ratio != legendBox->devicePixelRatioF())
        drawLegendFrom(inputs);
}

void MainFrm::selectDecorationType(int index)
{
    if (index >= 0 && index < kDecorationTypes) {
        const ColourSet preset = applyPreset(index, colours());
        for (size_t slot = 0; slot < preset.size(); ++slot)
            colourButtons[slot]->setColour(preset[slot]);

        const TypeControls shown = typeControls(index);
        const bool slotShown[3] = {shown.slot3, shown.slot4, shown.slot5};
        for (size_t slot = 2; slot < 5; ++slot) {
            colourButtons[slot]->setVisible(slotShown[slot - 2]);
            slotLabels[slot]->setVisible(slotShown[slot - 2]);
        }
        strokeSliders[0]->setVisible(shown.bordering);
        strokeLabels[0]->setVisible(shown.bordering);
        strokeSliders[1]->setVisible(shown.solid);
        strokeLabels[1]->setVisible(shown.solid);
        if (!shown.solidCaption.isEmpty()) {
            const QString caption = shown.solidCaption.text();
            strokeLabels[1]->setText(caption);
            strokeLabels[1]->adjustSize();
            strokeSliders[1]->setAccessibleName(accessibleCaption(caption));
        }
    }
    redrawPreview();
    redrawLegend();
    commitDesignStep();
}

void MainFrm::restoreDefaults()
{
    beginPreviewBatch();
    // The type and the colours stay; selecting the type again applies its preset to them.
    Design defaults = defaultDesign(faceNames());
    defaults.Type = decorationType();
    defaults.colours = colours();
    putDesign(defaults, true);
    designEffects = defaults.effects;
    selectDecorationType(defaults.Type < kDecorationTypes ? defaults.Type : 0);
    endPreviewBatch();
    redrawPreview();
}

QStringList MainFrm::faceNames() const
{
    QStringList faces;
    faces.reserve(faceCombo->count());
    for (int i = 0; i < faceCombo->count(); ++i)
        faces << faceCombo->itemText(i);
    return faces;
}

void MainFrm::addFontNames(const QStringList &faces)
{
    // Appending names is no choice of a face: the list raises no selection for it.
    const QSignalBlocker quiet(faceCombo);
    faceCombo->addItems(faces);
}

void MainFrm::beginPreviewBatch()
{
    ++previewBatchDepth;
}

void MainFrm::endPreviewBatch()
{
    if (previewBatchDepth > 0)
        --previewBatchDepth;
    // Whatever the batch changed is one step of the history.
    commitDesignStep();
}

void MainFrm::numberBoxCheck(int index)
{
    QLineEdit *box = fontNumberBox(index);
    QSlider *slider = fontSlider(index);
    const LeadingNumber number = readLeadingNumber(box->text());
    // The range is tested before rounding, so a value that passes always rounds into the range.
    // A text that is more than its leading number (trailing letters, nothing at all) is no entry.
    if (number.wholeText && number.value >= slider->minimum() && number.value <= slider->maximum())
        slider->setValue(static_cast<int>(roundToWhole(number.value)));
    // Setting a new value has rewritten the box already; otherwise the box shows the value in force.
    const QString shown = QString::number(slider->value());
    if (box->text() != shown)
        box->setText(shown);
}

void MainFrm::colourButtonClick(int index)
{
    ColourButton *button = colourButton(index);
    const DialogOutcome outcome = platform.dialogs.showColour(this, toQColor(button->colour()));
    // Every confirmed colour is taken, black too: only Cancel (or a failure) reports nothing.
    if (outcome.status == DialogOutcome::Status::Ok && outcome.colour.isValid())
        button->setColour(fromQColor(outcome.colour));
    redrawPreview();
    redrawLegend();
    commitDesignStep();
    textEdit->setFocus(Qt::OtherFocusReason);
}

void MainFrm::exitProgram()
{
    hide();
    // Leaving the event loop ends the program without any window's own closing steps.
    QCoreApplication::exit(0);
}

ImageDesign MainFrm::imageDesign() const
{
    return imageDesignOf(design(), textEdit->text());
}

QImage &MainFrm::scratchPicture()
{
    return scratchBox->picture();
}

void MainFrm::setScratchPictureSize(QSize pixels)
{
    const QSize size = pixels.expandedTo(QSize(0, 0));
    // The picture box keeps its drawing: what fits stays, new area is the box's ground.
    QImage resized(size, QImage::Format_RGB32);
    resized.fill(palette().color(QPalette::Button));
    {
        QPainter painter(&resized);
        painter.drawImage(0, 0, scratchBox->picture());
    }
    scratchBox->resize(size);
    scratchBox->picture() = resized;
}

bool MainFrm::sliderHeld(const QSlider *slider) const
{
    return slider->isSliderDown() || slider == pressedSlider;
}

bool MainFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *slider = qobject_cast<QSlider *>(watched)) {
        if (event->type() == QEvent::MouseButtonPress) {
            pressedSlider = slider;
        } else if (event->type() == QEvent::MouseButtonRelease && slider == pressedSlider) {
            pressedSlider = nullptr;
            commitDesignStep();
        }
    }
    if (event->type() == QEvent::FocusOut) {
        // A menu opening only borrows the keyboard, and another window becoming active (a dialog,
        // another program) keeps the focus here for the return: the box is not left, and a
        // half-typed number stays as typed.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            for (size_t i = 0; i < fontNumberBoxes.size(); ++i) {
                if (watched == fontNumberBoxes[i])
                    numberBoxCheck(static_cast<int>(i));
            }
        }
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

void MainFrm::showEvent(QShowEvent *event)
{
    QMdiSubWindow::showEvent(event);
    redrawPreview();
    redrawLegend();
}

void MainFrm::changeEvent(QEvent *event)
{
    QMdiSubWindow::changeEvent(event);
    // The legend's label strip is painted in the window's own colour.
    if (event->type() == QEvent::PaletteChange && form) {
        redrawPreview();
        redrawLegend();
    }
}

void MainFrm::closeEvent(QCloseEvent *event)
{
    // The settings window lives as long as the program; only the exit command ends it.
    event->ignore();
}

} // namespace glyfana
