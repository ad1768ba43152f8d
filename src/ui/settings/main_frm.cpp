#include "ui/settings/main_frm.h"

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
    return index >= 0 && index < static_cast<int>(count) ? controls[static_cast<size_t>(index)] : nullptr;
}

// The setting a slider of the font group holds after the default command.
constexpr int kDefaultFontSettings[3] = {50, 100, 0};
constexpr int kDefaultBordering = 5;
constexpr int kDefaultSolid = 5;

} // namespace

MainFrm::MainFrm(Platform &platform, QWidget *parent) : QMdiSubWindow(parent), platform(platform)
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

QLineEdit *MainFrm::Text1(int index) const
{
    return index == 0 ? text1 : nullptr;
}

QLineEdit *MainFrm::Text2(int index) const
{
    return at(text2, index);
}

QSlider *MainFrm::Slider1(int index) const
{
    return at(slider1, index);
}

QCheckBox *MainFrm::Check1(int index) const
{
    return at(check1, index);
}

QSlider *MainFrm::Slider2(int index) const
{
    return at(slider2, index);
}

QRadioButton *MainFrm::Option1(int index) const
{
    return at(option1, index);
}

ColourButton *MainFrm::Command1(int index) const
{
    return at(command1, index);
}

QLabel *MainFrm::Label2(int index) const
{
    return at(label2, index);
}

QLabel *MainFrm::Label3(int index) const
{
    return at(label3, index);
}

void MainFrm::connectControls()
{
    for (size_t i = 0; i < slider1.size(); ++i) {
        // valueChanged comes both when code sets the value and at every step of a drag.
        connect(slider1[i], &QSlider::valueChanged, this, [this, i](int value) {
            text2[i]->setText(QString::number(value));
            DrawPreview();
            if (!sliderHeld(slider1[i]))
                commitDesignStep();
        });
    }
    for (QSlider *slider : slider2) {
        connect(slider, &QSlider::valueChanged, this, [this, slider] {
            DrawPreview();
            if (!sliderHeld(slider))
                commitDesignStep();
        });
    }
    // A drag is one step from the press of the thumb to its release, and so are the steps a
    // button held on the groove repeats.
    for (QSlider *slider : slider1)
        connect(slider, &QSlider::sliderReleased, this, [this] { commitDesignStep(); });
    for (QSlider *slider : slider2)
        connect(slider, &QSlider::sliderReleased, this, [this] { commitDesignStep(); });
    for (QSlider *slider : slider1)
        slider->installEventFilter(this);
    for (QSlider *slider : slider2)
        slider->installEventFilter(this);
    for (QCheckBox *check : check1) {
        connect(check, &QCheckBox::toggled, this, [this] {
            DrawPreview();
            commitDesignStep();
        });
    }
    connect(combo1, &QComboBox::currentIndexChanged, this, [this] {
        DrawPreview();
        commitDesignStep();
    });
    picture1->setBeforePaint([this] { refreshPreviewBeforePaint(); });
    picture2->setBeforePaint([this] { refreshLegendBeforePaint(); });
    for (size_t i = 0; i < command1.size(); ++i)
        connect(command1[i], &QPushButton::clicked, this,
                [this, i] { colourButtonClick(static_cast<int>(i)); });
    for (size_t i = 0; i < option1.size(); ++i) {
        connect(option1[i], &QRadioButton::toggled, this, [this, i](bool checked) {
            if (checked)
                Option1_Click(static_cast<int>(i));
        });
    }
}

void MainFrm::load()
{
    setFixedSize(twipsToPixels(6990), twipsToPixels(4600));
    option1[1]->setChecked(true);
    clearUndoHistory();
}

ColourSet MainFrm::colours() const
{
    ColourSet set{};
    for (size_t slot = 0; slot < set.size(); ++slot)
        set[slot] = command1[slot]->colour();
    return set;
}

void MainFrm::setColour(int slot, Colour colour)
{
    if (ColourButton *button = Command1(slot))
        button->setColour(colour);
}

int MainFrm::decorationType() const
{
    for (size_t i = 0; i < option1.size(); ++i) {
        if (option1[i]->isChecked())
            return static_cast<int>(i);
    }
    return kDecorationTypes;
}

PreviewInputs MainFrm::previewInputs() const
{
    PreviewInputs inputs;
    inputs.face = combo1->currentText();
    inputs.sizeText = text2[0]->text();
    inputs.widthText = text2[1]->text();
    inputs.angleText = text2[2]->text();
    inputs.bold = check1[0]->isChecked();
    inputs.italic = check1[1]->isChecked();
    inputs.underline = check1[2]->isChecked();
    inputs.strikeOut = check1[3]->isChecked();
    inputs.vertical = check1[4]->isChecked();
    inputs.decorationType = decorationType();
    inputs.bordering = slider2[0]->value();
    inputs.solid = slider2[1]->value();
    inputs.colours = colours();
    inputs.rounded = roundOutlines();
    inputs.effects = shownEffects();
    return inputs;
}

LegendInputs MainFrm::legendInputs() const
{
    LegendInputs inputs;
    inputs.colours = colours();
    inputs.decorationType = decorationType();
    inputs.solid = slider2[1]->value();
    inputs.windowColour = fromQColor(form->palette().color(QPalette::Window));
    inputs.numberFont = picture2->font();
    inputs.rounded = roundOutlines();
    inputs.gradients = shownEffects().gradients;
    return inputs;
}

void MainFrm::drawPreviewFrom(const PreviewInputs &inputs)
{
    const QSize size = picture1->innerSize();
    const qreal ratio = picture1->devicePixelRatioF();
    picture1->picture() = pictureForScreen(
        size, ratio, [&](int scale) { return previewPicture(inputs, size, previewRaster, scale); });
    previewDrawnFrom = DrawnFrom<PreviewInputs>{inputs, size, ratio};
}

void MainFrm::drawLegendFrom(const LegendInputs &inputs)
{
    const QSize size = picture2->innerSize();
    const qreal ratio = picture2->devicePixelRatioF();
    picture2->picture() = pictureForScreen(
        size, ratio, [&](int scale) { return legendPicture(inputs, size, RingEngine::Fast, scale); });
    legendDrawnFrom = DrawnFrom<LegendInputs>{inputs, size, ratio};
    for (const LegendRow &row : legendRows(inputs.decorationType)) {
        QLabel *slotLabel = label2[static_cast<size_t>(row.slot)];
        QPalette recoloured = slotLabel->palette();
        recoloured.setColor(QPalette::WindowText, toQColor(inputs.colours[static_cast<size_t>(row.slot)]));
        slotLabel->setPalette(recoloured);
    }
}

void MainFrm::DrawPreview()
{
    if (previewBatchDepth > 0)
        return;
    drawPreviewFrom(previewInputs());
    picture1->update();
    emit previewDrawn();
}

void MainFrm::DrawLegend()
{
    drawLegendFrom(legendInputs());
    picture2->update();
    emit legendDrawn();
}

void MainFrm::refreshPreviewBeforePaint()
{
    // While a batch is open the box shows its off-screen drawing, as the batch's owner intends.
    if (previewBatchDepth > 0)
        return;
    const PreviewInputs inputs = previewInputs();
    if (!previewDrawnFrom || previewDrawnFrom->inputs != inputs ||
        previewDrawnFrom->size != picture1->innerSize() ||
        previewDrawnFrom->ratio != picture1->devicePixelRatioF())
        drawPreviewFrom(inputs);
}

void MainFrm::refreshLegendBeforePaint()
{
    const LegendInputs inputs = legendInputs();
    if (!legendDrawnFrom || legendDrawnFrom->inputs != inputs ||
        legendDrawnFrom->size != picture2->innerSize() ||
        legendDrawnFrom->ratio != picture2->devicePixelRatioF())
        drawLegendFrom(inputs);
}

void MainFrm::Option1_Click(int index)
{
    if (index >= 0 && index < kDecorationTypes) {
        const ColourSet preset = applyPreset(index, colours());
        for (size_t slot = 0; slot < preset.size(); ++slot)
            command1[slot]->setColour(preset[slot]);

        const TypeControls shown = typeControls(index);
        const bool slotShown[3] = {shown.slot3, shown.slot4, shown.slot5};
        for (size_t slot = 2; slot < 5; ++slot) {
            command1[slot]->setVisible(slotShown[slot - 2]);
            label2[slot]->setVisible(slotShown[slot - 2]);
        }
        slider2[0]->setVisible(shown.bordering);
        label3[0]->setVisible(shown.bordering);
        slider2[1]->setVisible(shown.solid);
        label3[1]->setVisible(shown.solid);
        if (!shown.solidCaption.isEmpty()) {
            label3[1]->setText(shown.solidCaption);
            label3[1]->adjustSize();
            slider2[1]->setAccessibleName(accessibleCaption(shown.solidCaption));
        }
    }
    DrawPreview();
    DrawLegend();
    commitDesignStep();
}

void MainFrm::MNU_R_D_Click()
{
    beginPreviewBatch();
    const QString face = resolveFaceName(QString::fromUtf16(u"ＭＳ Ｐゴシック"), [this] {
        QStringList faces;
        for (int i = 0; i < combo1->count(); ++i)
            faces << combo1->itemText(i);
        return faces;
    }());
    // Without the face or a stand-in for it, the first face of the list is the default.
    const int faceIndex = face.isEmpty() ? 0 : combo1->findText(face, Qt::MatchExactly);
    if (combo1->count() > 0)
        combo1->setCurrentIndex(faceIndex);
    for (size_t i = 0; i < slider1.size(); ++i) {
        slider1[i]->setValue(kDefaultFontSettings[i]);
        text2[i]->setText(QString::number(slider1[i]->value()));
    }
    for (QCheckBox *check : check1)
        check->setChecked(false);
    slider2[0]->setValue(kDefaultBordering);
    slider2[1]->setValue(kDefaultSolid);
    setRoundOutlines(false);
    designEffects = {};
    const int type = decorationType();
    Option1_Click(type < kDecorationTypes ? type : 0);
    endPreviewBatch();
    DrawPreview();
}

void MainFrm::addFontNames(const QStringList &faces)
{
    // Appending names is no choice of a face: the list raises no selection for it.
    const QSignalBlocker quiet(combo1);
    combo1->addItems(faces);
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
    QLineEdit *box = text2[static_cast<size_t>(index)];
    QSlider *slider = slider1[static_cast<size_t>(index)];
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
    ColourButton *button = command1[static_cast<size_t>(index)];
    const DialogOutcome outcome = platform.dialogs.showColour(this, toQColor(button->colour()));
    // Every confirmed colour is taken, black too: only Cancel (or a failure) reports nothing.
    if (outcome.status == DialogOutcome::Status::Ok && outcome.colour.isValid())
        button->setColour(fromQColor(outcome.colour));
    DrawPreview();
    DrawLegend();
    commitDesignStep();
    text1->setFocus(Qt::OtherFocusReason);
}

void MainFrm::exitProgram()
{
    hide();
    // Leaving the event loop ends the program without any window's own closing steps.
    QCoreApplication::exit(0);
}

ImageDesign MainFrm::imageDesign() const
{
    ImageDesign design;
    design.ImageSpec.FaceName = combo1->currentText();
    design.ImageSpec.Size = static_cast<float>(slider1[0]->value());
    design.ImageSpec.Bold = check1[0]->isChecked();
    design.ImageSpec.Italic = check1[1]->isChecked();
    design.ImageSpec.Underline = check1[2]->isChecked();
    design.ImageSpec.StrikeOut = check1[3]->isChecked();
    design.ImageSpec.UpToDown = check1[4]->isChecked();
    design.ImageSpec.Escape = static_cast<float>(slider1[2]->value());
    design.ImageSpec.Aspect = static_cast<std::int16_t>(slider1[1]->value());
    design.ImageText = text1->text();
    design.Bordering = slider2[0]->value();
    design.Solid = slider2[1]->value();
    design.Rounded = roundOutlines();
    design.colours = colours();
    design.effects = designEffects;
    return design;
}

QImage &MainFrm::scratchPicture()
{
    return picture3->picture();
}

void MainFrm::setScratchPictureSize(QSize pixels)
{
    const QSize size = pixels.expandedTo(QSize(0, 0));
    // The picture box keeps its drawing: what fits stays, new area is the box's ground.
    QImage resized(size, QImage::Format_RGB32);
    resized.fill(palette().color(QPalette::Button));
    {
        QPainter painter(&resized);
        painter.drawImage(0, 0, picture3->picture());
    }
    picture3->resize(size);
    picture3->picture() = resized;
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
            for (size_t i = 0; i < text2.size(); ++i) {
                if (watched == text2[i])
                    numberBoxCheck(static_cast<int>(i));
            }
        }
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

void MainFrm::showEvent(QShowEvent *event)
{
    QMdiSubWindow::showEvent(event);
    DrawPreview();
    DrawLegend();
}

void MainFrm::changeEvent(QEvent *event)
{
    QMdiSubWindow::changeEvent(event);
    // The legend's label strip is painted in the window's own colour.
    if (event->type() == QEvent::PaletteChange && form) {
        DrawPreview();
        DrawLegend();
    }
}

void MainFrm::closeEvent(QCloseEvent *event)
{
    // The settings window lives as long as the program; only the exit command ends it.
    event->ignore();
}

} // namespace glyfana
