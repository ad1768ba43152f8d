/*
 * Builds the settings window's form by hand, in twips converted to pixels. buildControls creates
 * the form, gives it its font, and then calls one builder for each group of controls; the builders
 * put the widgets they make into member pointers and arrays. The index in those arrays is the link
 * between a control and its setting, and design() and putDesign() read the same arrays, so
 * reordering a table here would move values to other settings. chainTabOrder comes last because it
 * walks the members the builders have filled.
 */
#include "ui/settings/main_frm.h"

#include "core/design/design_fields.h"
#include "core/text/face_names.h"
#include "core/text/units.h"
#include "ui/settings/accessible_caption.h"
#include "ui/settings/colour_button.h"
#include "ui/settings/frame_box.h"
#include "ui/settings/picture_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

#include <limits>
#include <string_view>

namespace glyfana {

namespace {

// Layouts are given in twips, each figure converted on its own.
void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

// A picture box reached by Tab and named for assistive technology, placed in twips.
PictureView *pictureBox(QWidget *parent, PictureView::Border border, const char *name,
                        const QString &accessibleName, int left, int top, int width, int height)
{
    auto *box = new PictureView(border, parent);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(accessibleName);
    // A frame takes no keyboard focus by default, and chainTabOrder can only lead to widgets that
    // accept it. TabFocus lets Tab reach the box while a click leaves the focus where it was.
    box->setFocusPolicy(Qt::TabFocus);
    place(box, left, top, width, height);
    return box;
}

// Labels, check boxes and option buttons take the size their caption needs.
void placeSized(QWidget *widget, int left, int top)
{
    // The size is measured from the caption in the font inherited from the parent, so the caption,
    // the parent and the form's font must all be set before this call.
    widget->adjustSize();
    widget->move(twipsToPixels(left), twipsToPixels(top));
}

// Controls given this box as their parent are placed from its own corner, not the form's: a child
// at left 120 in a frame at left 120 lies 240 twips from the form's edge.
QGroupBox *frame(QWidget *parent, const char *name, const QString &caption, int left, int top, int width,
                 int height)
{
    auto *box = new FrameBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    place(box, left, top, width, height);
    return box;
}

QLabel *label(QWidget *parent, const QString &name, const QString &caption, int left, int top)
{
    auto *shown = new QLabel(caption, parent);
    shown->setObjectName(name);
    placeSized(shown, left, top);
    return shown;
}

// Joins a name and an index, so "Label1" and 2 give "Label1_2".
QString indexed(const char *name, int index)
{
    return QLatin1String(name) + QLatin1Char('_') + QString::number(index);
}

// The key must be one that designField knows, since the result is dereferenced; the callers here
// pass literals from their own tables.
const DesignField &fieldOf(std::string_view key)
{
    const DesignField *field = designField(key);
    Q_ASSERT(field);
    return *field;
}

// Call this before setting a value. A slider clamps its value to its range, and a new one runs
// from 0 to 99, so a larger value set earlier would be cut.
void setSliderScale(QSlider *slider, int minimum, int maximum, int smallStep, int largeStep, int tick)
{
    slider->setRange(minimum, maximum);
    slider->setSingleStep(smallStep);
    slider->setPageStep(largeStep);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(tick);
}

} // namespace

void MainFrm::buildControls()
{
    form = new QWidget;
    form->setObjectName(QStringLiteral("MainFrmForm"));
    // The window's own font is that of the Windows dialogs it was laid out for.
    const QString face = resolveFaceName(QString::fromUtf16(u"ＭＳ Ｐゴシック"), screenFontFamilies());
    // With an empty result the form keeps the font it inherits. The font has to be in place before
    // the first label is made, as captions are measured when they are placed.
    if (!face.isEmpty()) {
        QFont windowFont(face);
        windowFont.setPointSize(9);
        form->setFont(windowFont);
    }
    setWidget(form);

    buildToolbar(form);

    auto *textLabel = label(form, indexed("Label1", 0), tr("文字列(&C):"), 120, 480);
    textEdit = new QLineEdit(form);
    textEdit->setObjectName(indexed("Text1", 0));
    // A line edit stops at 32767 characters unless told otherwise; this lifts the limit as far as
    // an int allows.
    textEdit->setMaxLength(std::numeric_limits<int>::max());
    place(textEdit, 1080, 480, 2535, 270);
    // The buddy makes the label's access key work: Alt+C moves the focus to the text box.
    textLabel->setBuddy(textEdit);
    textEdit->setAccessibleName(accessibleCaption(textLabel->text()));

    buildFontFrame(form);
    QGroupBox *widthFrame = buildWidthFrame(form);
    buildTypeFrame(form);

    auto *previewFrame = frame(form, "Frame4", tr("プレビュー"), 5280, 1050, 1575, 1695);
    previewBox = pictureBox(previewFrame, PictureView::Border::Sunken, "Picture1", tr("プレビュー"), 120, 360,
                            1335, 1095);

    buildColourFrame(form);

    // The scratch picture for saving lies below the window's lower edge.
    scratchBox =
        pictureBox(form, PictureView::Border::None, "Picture3", tr("保存用イメージ"), 240, 4320, 2055, 495);
    // innerSize() depends on the box's geometry, so the image is made after pictureBox has placed
    // it. A new QImage has undefined pixels, and the fill gives them a known colour.
    scratchBox->picture() = QImage(scratchBox->innerSize(), QImage::Format_RGB32);
    scratchBox->picture().fill(palette().color(QPalette::Button));

    // The width group reaches into the toolbar's strip, over its empty right-hand part.
    widthFrame->raise();
    chainTabOrder();
}

void MainFrm::buildFontFrame(QWidget *parent)
{
    auto *fontFrame = frame(parent, "Frame1", tr("フォント"), 120, 840, 3495, 3270);
    auto *faceLabel = label(fontFrame, indexed("Label1", 1), tr("フォント(&F):"), 120, 240);
    faceCombo = new QComboBox(fontFrame);
    faceCombo->setObjectName(QStringLiteral("Combo1"));
    faceCombo->setEditable(false);
    place(faceCombo, 1080, 240, 2175, 300);
    faceLabel->setBuddy(faceCombo);
    faceCombo->setAccessibleName(accessibleCaption(faceLabel->text()));

    // Each slider takes its field's range and stands at its low end until the defaults are set.
    struct NumberSetting
    {
        // QT_TR_NOOP only marks the literal for the translation tools; tr() looks it up when the
        // label is made.
        const char *caption;
        std::string_view key;
        int largeStep, tick;
    };
    // The row order is fixed by putDesign, which sends size, aspect and escape to sliders 0, 1 and
    // 2.
    const NumberSetting settings[kFontMeasures] = {
        {QT_TR_NOOP("サイズ(&S):"), "FontSize", 10, 10},
        {QT_TR_NOOP("横幅(&W):"), "FontAspect", 30, 30},
        {QT_TR_NOOP("角度(&E):"), "FontEscape", 45, 45},
    };
    for (int i = 0; i < kFontMeasures; ++i) {
        // Rows start at 600, 1200 and 1800 twips, with each slider 240 lower. The last slider ends
        // at 1800 + 240 + 255 = 2295, above the check boxes that start at 2520.
        const int top = 600 + 600 * i;
        // Label1_0 is the text label and Label1_1 the font label, so these rows go on from
        // Label1_2.
        auto *caption = label(fontFrame, indexed("Label1", 2 + i), tr(settings[i].caption), 120, top);
        auto *box = new QLineEdit(fontFrame);
        box->setObjectName(indexed("Text2", i));
        place(box, 1080, top, 375, 270);
        // The narrow box holds three digits when its text runs up to the frame.
        box->setTextMargins(-2, 0, -2, 0);
        caption->setBuddy(box);
        auto *slider = new QSlider(Qt::Horizontal, fontFrame);
        slider->setObjectName(indexed("Slider1", i));
        place(slider, 120, top + 240, 3255, 255);
        const ControlRange range = fieldOf(settings[i].key).range;
        setSliderScale(slider, range.low, range.high, 1, settings[i].largeStep, settings[i].tick);
        slider->setValue(range.low);
        // Read back from the slider, so both start with the same number even if the slider has
        // clamped it.
        box->setText(QString::number(slider->value()));
        // The box and its slider hold one setting; a screen reader tells them apart by their role.
        box->setAccessibleName(accessibleCaption(caption->text()));
        slider->setAccessibleName(accessibleCaption(caption->text()));
        // Events for the number box now pass through this window's eventFilter before the box sees
        // them.
        box->installEventFilter(this);
        fontNumberBoxes[static_cast<size_t>(i)] = box;
        fontSliders[static_cast<size_t>(i)] = slider;
    }

    // design() and putDesign() pair check box i with kStyleMembers[i], so the captions must stay
    // in the order of that table.
    const char *styleCaptions[5] = {QT_TR_NOOP("太字(&B)"), QT_TR_NOOP("斜体(&I)"), QT_TR_NOOP("下線(&U)"),
                                    QT_TR_NOOP("取消線(&O)"), QT_TR_NOOP("縦書(&D)")};
    const QPoint stylePlaces[5] = {{120, 2520}, {120, 2760}, {1200, 2520}, {1200, 2760}, {2280, 2520}};
    for (int i = 0; i < 5; ++i) {
        auto *check = new QCheckBox(tr(styleCaptions[i]), fontFrame);
        check->setObjectName(indexed("Check1", i));
        placeSized(check, stylePlaces[i].x(), stylePlaces[i].y());
        check->setAccessibleName(accessibleCaption(check->text()));
        styleChecks[static_cast<size_t>(i)] = check;
    }
}

// Makes the two stroke sliders, Bordering at index 0 and Solid at index 1, the positions design()
// and putDesign() use. The group box is returned because buildControls has to raise it once its
// siblings exist.
QGroupBox *MainFrm::buildWidthFrame(QWidget *parent)
{
    auto *widthFrame = frame(parent, "Frame2", tr("幅"), 3720, 50, 3135, 975);
    // Each slider takes its field's range and default.
    struct WidthSetting
    {
        const char *caption;
        std::string_view key;
        int tick;
    };
    const WidthSetting settings[2] = {
        {QT_TR_NOOP("縁取り(&R):"), "Bordering", 1},
        {QT_TR_NOOP("立体幅(&L):"), "Solid", 2},
    };
    for (int i = 0; i < 2; ++i) {
        const int top = 240 + 360 * i;
        auto *caption = label(widthFrame, indexed("Label3", i), tr(settings[i].caption), 120, top);
        auto *slider = new QSlider(Qt::Horizontal, widthFrame);
        slider->setObjectName(indexed("Slider2", i));
        place(slider, 960, top, 1935, 255);
        const DesignField &field = fieldOf(settings[i].key);
        setSliderScale(slider, field.range.low, field.range.high, 1, 3, settings[i].tick);
        // Set after the scale, or the default would be clamped to the slider's initial range.
        slider->setValue(defaultValue(field));
        caption->setBuddy(slider);
        slider->setAccessibleName(accessibleCaption(caption->text()));
        strokeLabels[static_cast<size_t>(i)] = caption;
        strokeSliders[static_cast<size_t>(i)] = slider;
    }
    return widthFrame;
}

// Radio buttons with the same parent exclude one another, so placing them in one frame is what
// allows a single type at a time. The button's index is the type number.
void MainFrm::buildTypeFrame(QWidget *parent)
{
    auto *typeFrame = frame(parent, "Frame3", tr("種別"), 3720, 1050, 1455, 1695);
    const char *captions[kDecorationTypes] = {QT_TR_NOOP("立体縁取り"), QT_TR_NOOP("三重縁取り"),
                                              QT_TR_NOOP("二重縁取り"), QT_TR_NOOP("一重縁取り"),
                                              QT_TR_NOOP("影付き"),     QT_TR_NOOP("ノーマル")};
    for (int i = 0; i < kDecorationTypes; ++i) {
        auto *option = new QRadioButton(tr(captions[i]), typeFrame);
        option->setObjectName(indexed("Option1", i));
        // Tops run from 240 in steps of 240, which puts the sixth button at 1440, inside the
        // frame's height of 1695.
        placeSized(option, 120, 240 + 240 * i);
        typeButtons[static_cast<size_t>(i)] = option;
    }
}

void MainFrm::buildColourFrame(QWidget *parent)
{
    auto *colourFrame = frame(parent, "Frame5", tr("カラー"), 3720, 2770, 3135, 1335);
    legendBox =
        pictureBox(colourFrame, PictureView::Border::None, "Picture2", tr("カラー凡例"), 120, 240, 1215, 975);

    // Slots 0 to 2 fill the left column and slots 3 and 4 the right one. Each colour button stands
    // 240 twips to the right of its number.
    const QPoint labelPlaces[5] = {{1440, 240}, {1440, 480}, {1440, 720}, {2280, 240}, {2280, 480}};
    for (int i = 0; i < 5; ++i) {
        // The circled digits follow one another in Unicode, so slot 0 gives ① and slot 4 gives ⑤.
        // The sum is an int and needs the cast back to a character.
        const QString number = QChar(static_cast<char16_t>(u'①' + i));
        auto *numberLabel =
            label(colourFrame, indexed("Label2", i), number, labelPlaces[i].x(), labelPlaces[i].y());
        auto *button = new ColourButton(colourFrame);
        button->setObjectName(indexed("Command1", i));
        // The accessible name carries the number shown beside the button; slot 2 becomes 色③.
        button->setAccessibleName(tr("色%1").arg(number));
        place(button, labelPlaces[i].x() + 240, labelPlaces[i].y(), 495, 180);
        slotLabels[static_cast<size_t>(i)] = numberLabel;
        colourButtons[static_cast<size_t>(i)] = button;
    }
}

// Without this, Tab would follow the order in which the widgets were created. Each number box is
// followed by its own slider, and the scratch picture comes last.
void MainFrm::chainTabOrder()
{
    QList<QWidget *> order{textEdit, faceCombo};
    for (size_t i = 0; i < fontNumberBoxes.size(); ++i)
        order << fontNumberBoxes[i] << fontSliders[i];
    for (QCheckBox *check : styleChecks)
        order << check;
    order << strokeSliders[0] << strokeSliders[1];
    for (QRadioButton *option : typeButtons)
        order << option;
    order << previewBox << legendBox;
    for (ColourButton *button : colourButtons)
        order << button;
    order << scratchBox;
    // setTabOrder puts the second widget straight after the first, so the pairs are linked from
    // front to back; each call builds on the one before.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

} // namespace glyfana
