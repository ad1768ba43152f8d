/*
 * Checks the fixed design of the settings window: where its controls stand, what their captions,
 * scales, tab order and screen reader names are, and how the window itself behaves. The
 * parameterised suites read rows that name a control by its object name, find it with named() and
 * compare it with the row, while the plain tests look at the window as a whole. The fixture's
 * SetUp builds a new window before every test, so a state changed in one, such as a checked type
 * button, cannot leak into the next.
 */
#include "settings_window_fixture.h"

#include "core/text/units.h"
#include "support/named_rows.h"
#include "ui/settings/colour_button.h"
#include "ui/settings/picture_view.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

#include <algorithm>

#include <vector>

using namespace glyfana;
using namespace glyfana::testing;

namespace {

using glyfana::testing::PrintTo;

// One control's expected place. Left and top count from the parent the row names, not from the
// window: Combo1 at 1080, 240 is measured inside Frame1.
struct PlaceCase
{
    const char *name;
    const char *parent;
    int left, top, width, height; // twips; no size: the control takes what its caption needs
};

// Joins the fixture, which opens the window, with gtest's parameter interface, which hands the
// test its row. Each row is a test of its own, so one misplaced control does not hide the others.
class ControlPlaceTest : public SettingsWindowTest, public ::testing::WithParamInterface<PlaceCase>
{
};

// One control's caption as the design spells it, with the ampersand that marks the access key and
// the closing colon where there is one. A null buddy means that the buddy is not checked.
struct CaptionCase
{
    const char *name;
    const char16_t *caption;
    const char *buddy; // the control the access key moves to, if any
};

class CaptionTest : public SettingsWindowTest, public ::testing::WithParamInterface<CaptionCase>
{
};

// The scale of one slider, in the slider's own units. The tick is the distance between two marks,
// not the number of marks.
struct SliderCase
{
    const char *name;
    int minimum, maximum, smallStep, largeStep, tick;
};

class SliderScaleTest : public SettingsWindowTest, public ::testing::WithParamInterface<SliderCase>
{
};

// The name a screen reader should get. It is the bare word, without access key or colon: the label
// "文字列(&C):" belongs to a box named "文字列".
struct AccessibleCase
{
    const char *name;
    const char16_t *accessibleName;
};

class AccessibleNameTest : public SettingsWindowTest, public ::testing::WithParamInterface<AccessibleCase>
{
};

// Turns the object name into the last part of the test's name. gtest accepts only letters, digits
// and underscores there and wants each name once per suite, so two rows of one suite must not
// share a control.
std::string rowName(const char *name)
{
    return std::string(name);
}

} // namespace

// The expected twips go through twipsToPixels before they are compared, so the rows can keep the
// design's own units.
TEST_P(ControlPlaceTest, control_standsAtItsPlaceInItsContainer)
{
    const PlaceCase &row = GetParam();
    auto *control = named<QWidget>(QLatin1String(row.name));
    // ends the test here when no control of the wanted type has that name; the lines below would
    // otherwise follow a null pointer.
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget()->objectName(), QLatin1String(row.parent));
    EXPECT_EQ(control->pos(), QPoint(twipsToPixels(row.left), twipsToPixels(row.top)));
    // A row with no width checks the position only, because the size of such a control follows its
    // caption and the font.
    if (row.width > 0) {
        EXPECT_EQ(control->size(), QSize(twipsToPixels(row.width), twipsToPixels(row.height)));
    }
}

// The numbers depend on each other. Frame2 ends at 3720 + 3135 = 6855 and Frame4 at 5280 + 1575 =
// 6855, so the frames on the right share one edge; whoever moves or widens one frame should check
// its neighbours too.
INSTANTIATE_TEST_SUITE_P(
    Controls, ControlPlaceTest,
    ::testing::Values(
        PlaceCase{"Toolbar1", "MainFrmForm", 0, 0, 6990, 360},
        PlaceCase{"Label1_0", "MainFrmForm", 120, 480, 0, 0},
        PlaceCase{"Text1_0", "MainFrmForm", 1080, 480, 2535, 270},
        PlaceCase{"Frame1", "MainFrmForm", 120, 840, 3495, 3270},
        PlaceCase{"Label1_1", "Frame1", 120, 240, 0, 0}, PlaceCase{"Combo1", "Frame1", 1080, 240, 2175, 300},
        PlaceCase{"Label1_2", "Frame1", 120, 600, 0, 0}, PlaceCase{"Label1_3", "Frame1", 120, 1200, 0, 0},
        PlaceCase{"Label1_4", "Frame1", 120, 1800, 0, 0}, PlaceCase{"Text2_0", "Frame1", 1080, 600, 375, 270},
        PlaceCase{"Text2_1", "Frame1", 1080, 1200, 375, 270},
        PlaceCase{"Text2_2", "Frame1", 1080, 1800, 375, 270},
        PlaceCase{"Slider1_0", "Frame1", 120, 840, 3255, 255},
        PlaceCase{"Slider1_1", "Frame1", 120, 1440, 3255, 255},
        PlaceCase{"Slider1_2", "Frame1", 120, 2040, 3255, 255},
        PlaceCase{"Check1_0", "Frame1", 120, 2520, 0, 0}, PlaceCase{"Check1_1", "Frame1", 120, 2760, 0, 0},
        PlaceCase{"Check1_2", "Frame1", 1200, 2520, 0, 0}, PlaceCase{"Check1_3", "Frame1", 1200, 2760, 0, 0},
        PlaceCase{"Check1_4", "Frame1", 2280, 2520, 0, 0},
        PlaceCase{"Frame2", "MainFrmForm", 3720, 50, 3135, 975},
        PlaceCase{"Label3_0", "Frame2", 120, 240, 0, 0},
        PlaceCase{"Slider2_0", "Frame2", 960, 240, 1935, 255},
        PlaceCase{"Label3_1", "Frame2", 120, 600, 0, 0},
        PlaceCase{"Slider2_1", "Frame2", 960, 600, 1935, 255},
        PlaceCase{"Frame3", "MainFrmForm", 3720, 1050, 1455, 1695},
        PlaceCase{"Option1_0", "Frame3", 120, 240, 0, 0}, PlaceCase{"Option1_5", "Frame3", 120, 1440, 0, 0},
        PlaceCase{"Frame4", "MainFrmForm", 5280, 1050, 1575, 1695},
        PlaceCase{"Picture1", "Frame4", 120, 360, 1335, 1095},
        PlaceCase{"Frame5", "MainFrmForm", 3720, 2770, 3135, 1335},
        PlaceCase{"Picture2", "Frame5", 120, 240, 1215, 975},
        PlaceCase{"Label2_0", "Frame5", 1440, 240, 0, 0}, PlaceCase{"Label2_2", "Frame5", 1440, 720, 0, 0},
        PlaceCase{"Label2_4", "Frame5", 2280, 480, 0, 0},
        PlaceCase{"Command1_0", "Frame5", 1680, 240, 495, 180},
        PlaceCase{"Command1_1", "Frame5", 1680, 480, 495, 180},
        PlaceCase{"Command1_2", "Frame5", 1680, 720, 495, 180},
        PlaceCase{"Command1_3", "Frame5", 2520, 240, 495, 180},
        PlaceCase{"Command1_4", "Frame5", 2520, 480, 495, 180},
        PlaceCase{"Picture3", "MainFrmForm", 240, 4320, 2055, 495}),
    [](const auto &instance) { return rowName(instance.param.name); });

// Finds the caption according to the kind of control, since labels and buttons keep it in text()
// and group boxes in title(). A control of another kind leaves the string empty, and the
// comparison at the end fails.
TEST_P(CaptionTest, caption_isExactAndItsAccessKeyNamesTheControl)
{
    const CaptionCase &row = GetParam();
    auto *control = named<QWidget>(QLatin1String(row.name));
    ASSERT_NE(control, nullptr);
    QString caption;
    if (auto *label = qobject_cast<QLabel *>(control)) {
        caption = label->text();
        // Only rows that name a buddy are checked for one; the labels "①" and "⑤" in the colour
        // frame pass null and skip this.
        if (row.buddy) {
            ASSERT_NE(label->buddy(), nullptr);
            EXPECT_EQ(label->buddy()->objectName(), QLatin1String(row.buddy));
        }
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        // Check boxes and radio buttons both derive from QAbstractButton, so one cast serves the
        // Check1 and the Option1 rows.
        caption = button->text();
    } else if (auto *group = qobject_cast<QGroupBox *>(control)) {
        caption = group->title();
    }
    // Qt returns the text with its ampersand, so a changed access key fails here just as a changed
    // word does.
    EXPECT_EQ(caption, QString::fromUtf16(row.caption));
}

// In the label rows the letter after the ampersand and the buddy belong together: Alt+C goes to
// Text1_0 because Label1_0 has "&C" and that buddy. The label of the second width slider has a
// test of its own below.
INSTANTIATE_TEST_SUITE_P(
    Captions, CaptionTest,
    ::testing::Values(
        CaptionCase{"Label1_0", u"文字列(&C):", "Text1_0"},
        CaptionCase{"Label1_1", u"フォント(&F):", "Combo1"},
        CaptionCase{"Label1_2", u"サイズ(&S):", "Text2_0"}, CaptionCase{"Label1_3", u"横幅(&W):", "Text2_1"},
        CaptionCase{"Label1_4", u"角度(&E):", "Text2_2"},
        CaptionCase{"Label3_0", u"縁取り(&R):", "Slider2_0"}, CaptionCase{"Check1_0", u"太字(&B)", nullptr},
        CaptionCase{"Check1_1", u"斜体(&I)", nullptr}, CaptionCase{"Check1_2", u"下線(&U)", nullptr},
        CaptionCase{"Check1_3", u"取消線(&O)", nullptr}, CaptionCase{"Check1_4", u"縦書(&D)", nullptr},
        CaptionCase{"Option1_0", u"立体縁取り", nullptr}, CaptionCase{"Option1_1", u"三重縁取り", nullptr},
        CaptionCase{"Option1_2", u"二重縁取り", nullptr}, CaptionCase{"Option1_3", u"一重縁取り", nullptr},
        CaptionCase{"Option1_4", u"影付き", nullptr}, CaptionCase{"Option1_5", u"ノーマル", nullptr},
        CaptionCase{"Frame1", u"フォント", nullptr}, CaptionCase{"Frame2", u"幅", nullptr},
        CaptionCase{"Frame3", u"種別", nullptr}, CaptionCase{"Frame4", u"プレビュー", nullptr},
        CaptionCase{"Frame5", u"カラー", nullptr}, CaptionCase{"Label2_0", u"①", nullptr},
        CaptionCase{"Label2_4", u"⑤", nullptr}),
    [](const auto &instance) { return rowName(instance.param.name); });

TEST_F(SettingsWindowTest, secondWidthLabel_namesTheSolidSliderWithTheDesignCaption)
{
    // Three outlines leave the design caption alone; it still has its colon.
    EXPECT_EQ(settings->depthLabel()->text(), QString::fromUtf16(u"立体幅(&L):"));
    // The buddy is the control that Alt+L moves the focus to.
    EXPECT_EQ(settings->depthLabel()->buddy(), settings->depthSlider());
}

// The single step is what an arrow key moves the slider by, the page step what Page Up and Page
// Down move it by.
TEST_P(SliderScaleTest, slider_hasItsRangeStepsAndTicksBelow)
{
    const SliderCase &row = GetParam();
    auto *slider = named<QSlider>(QLatin1String(row.name));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->orientation(), Qt::Horizontal);
    EXPECT_EQ(slider->minimum(), row.minimum);
    EXPECT_EQ(slider->maximum(), row.maximum);
    EXPECT_EQ(slider->singleStep(), row.smallStep);
    EXPECT_EQ(slider->pageStep(), row.largeStep);
    EXPECT_EQ(slider->tickInterval(), row.tick);
    EXPECT_EQ(slider->tickPosition(), QSlider::TicksBelow);
}

// For Slider1_2 the marks and page steps coincide: from 0 to 360 in steps of 45 takes eight page
// steps and gives nine marks. Slider2_1 has marks every 2 but pages by 3, so the two columns must
// not be taken for one.
INSTANTIATE_TEST_SUITE_P(Sliders, SliderScaleTest,
                         ::testing::Values(SliderCase{"Slider1_0", 10, 100, 1, 10, 10},
                                           SliderCase{"Slider1_1", 10, 300, 1, 30, 30},
                                           SliderCase{"Slider1_2", 0, 360, 1, 45, 45},
                                           SliderCase{"Slider2_0", 1, 10, 1, 3, 1},
                                           SliderCase{"Slider2_1", 0, 20, 1, 3, 2}),
                         [](const auto &instance) { return rowName(instance.param.name); });

// Follows Qt's focus chain from the text box and notes the listed controls in the order they are
// met.
TEST_F(SettingsWindowTest, tabOrder_followsTheDesign)
{
    // These are the 29 controls whose order matters. The chain also runs through widgets that are
    // not listed, and those are passed over, so a new control goes unnoticed until its name is
    // added here.
    const std::vector<QString> expected{
        QStringLiteral("Text1_0"),    QStringLiteral("Combo1"),     QStringLiteral("Text2_0"),
        QStringLiteral("Slider1_0"),  QStringLiteral("Text2_1"),    QStringLiteral("Slider1_1"),
        QStringLiteral("Text2_2"),    QStringLiteral("Slider1_2"),  QStringLiteral("Check1_0"),
        QStringLiteral("Check1_1"),   QStringLiteral("Check1_2"),   QStringLiteral("Check1_3"),
        QStringLiteral("Check1_4"),   QStringLiteral("Slider2_0"),  QStringLiteral("Slider2_1"),
        QStringLiteral("Option1_0"),  QStringLiteral("Option1_1"),  QStringLiteral("Option1_2"),
        QStringLiteral("Option1_3"),  QStringLiteral("Option1_4"),  QStringLiteral("Option1_5"),
        QStringLiteral("Picture1"),   QStringLiteral("Picture2"),   QStringLiteral("Command1_0"),
        QStringLiteral("Command1_1"), QStringLiteral("Command1_2"), QStringLiteral("Command1_3"),
        QStringLiteral("Command1_4"), QStringLiteral("Picture3")};
    std::vector<QString> chain;
    QWidget *widget = settings->textBox();
    // The body runs before the condition, so the text box is noted before its return can end the
    // loop. The chain is a ring; the walk stops after one full round or once 29 names are found.
    do {
        if (std::find(expected.begin(), expected.end(), widget->objectName()) != expected.end())
            chain.push_back(widget->objectName());
        widget = widget->nextInFocusChain();
    } while (widget != settings->textBox() && chain.size() < expected.size());
    EXPECT_EQ(chain, expected);
}

TEST_F(SettingsWindowTest, window_isFixedWithoutButtonsAndFourThousandSixHundredTwipsHigh)
{
    EXPECT_EQ(settings->windowTitle(), QString::fromUtf16(u"設定"));
    EXPECT_EQ(settings->height(), twipsToPixels(4600));
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    EXPECT_EQ(settings->minimumSize(), settings->maximumSize());
    const Qt::WindowFlags flags = settings->windowFlags();
    // With this hint Qt leaves out its default title bar buttons, so just the hints that are set
    // explicitly count; the next check makes sure that none of the four is among them.
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint));
    // close() returns false when the window turns the close event down, so even a close asked for
    // by code must leave it on screen.
    EXPECT_FALSE(settings->close());
    EXPECT_TRUE(settings->isVisible());
}

TEST_F(SettingsWindowTest, everyControl_fitsTheWindowButTheScratchPictureLiesBelowIt)
{
    // The form is the widget inside the sub-window, so its rectangle leaves out the title bar that
    // the window's own height includes.
    QWidget *form = settings->widget();
    const QRect client = form->rect();
    // These seven are direct children of the form. The geometry of a control inside a frame counts
    // from that frame and could not be compared with the form's rectangle.
    for (const char *name : {"Frame1", "Frame2", "Frame3", "Frame4", "Frame5", "Text1_0", "Toolbar1"}) {
        const QRect place = named<QWidget>(QLatin1String(name))->geometry();
        // The bottom edge may pass the form's last row by one pixel.
        EXPECT_TRUE(client.contains(place.topLeft()) && place.bottom() <= client.bottom() + 1) << name;
    }
    // The scratch picture starts at or below the form's lower edge, so its parent clips it
    // entirely and its visible region is empty.
    EXPECT_GE(settings->scratchView()->y(), client.height());
    EXPECT_FALSE(settings->scratchView()->visibleRegion().boundingRect().isValid());
}

TEST_F(SettingsWindowTest, pictureBoxes_haveTheirInnerPixelSizes)
{
    // At 15 twips to the pixel, Picture1's 1335 by 1095 twips make 89 by 73 pixels; the inside is
    // 4 less each way.
    EXPECT_EQ(settings->previewView()->innerSize(), QSize(85, 69));
    EXPECT_EQ(settings->previewView()->picture().size(), QSize(85, 69));
    // Picture2's 1215 by 975 twips make 81 by 65 at the same rate, so here nothing is taken off.
    EXPECT_EQ(settings->legendView()->innerSize(), QSize(81, 65));
    EXPECT_EQ(settings->legendView()->picture().size(), QSize(81, 65));
}

// Asks Qt's accessibility interface, the way a screen reader does, instead of relying on the
// widget's property alone.
TEST_P(AccessibleNameTest, control_isNamedForScreenReaders)
{
    auto *control = named<QWidget>(QLatin1String(GetParam().name));
    ASSERT_NE(control, nullptr);
    const QString expected = QString::fromUtf16(GetParam().accessibleName);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(accessible, nullptr);
    // A drop-down list says its entry as its name here; its own name is for the desktops that ask.
    if (accessible->role() == QAccessible::ComboBox)
        EXPECT_EQ(control->accessibleName(), expected);
    else
        EXPECT_EQ(accessible->text(QAccessible::Name), expected);
}

// A number box and its slider share one name, as Text2_0 and Slider1_0 do. The label's buddy is
// the box, so the slider does not get a name from the label.
INSTANTIATE_TEST_SUITE_P(
    Names, AccessibleNameTest,
    ::testing::Values(AccessibleCase{"Text1_0", u"文字列"}, AccessibleCase{"Combo1", u"フォント"},
                      AccessibleCase{"Text2_0", u"サイズ"}, AccessibleCase{"Slider1_0", u"サイズ"},
                      AccessibleCase{"Text2_1", u"横幅"}, AccessibleCase{"Slider1_1", u"横幅"},
                      AccessibleCase{"Text2_2", u"角度"}, AccessibleCase{"Slider1_2", u"角度"},
                      AccessibleCase{"Slider2_0", u"縁取り"}, AccessibleCase{"Slider2_1", u"立体幅"},
                      AccessibleCase{"Check1_0", u"太字"}, AccessibleCase{"Option1_4", u"影付き"},
                      AccessibleCase{"Command1_0", u"色①"}, AccessibleCase{"Command1_4", u"色⑤"},
                      AccessibleCase{"Picture1", u"プレビュー"}, AccessibleCase{"Picture2", u"カラー凡例"}),
    [](const auto &instance) { return rowName(instance.param.name); });

// Starts from the name "立体幅", which the row for Slider2_1 expects by default, so the name has to
// be set again whenever the caption changes.
TEST_F(SettingsWindowTest, solidSlider_takesTheNameOfItsNewCaption)
{
    settings->typeButton(4)->setChecked(true);
    EXPECT_EQ(settings->depthSlider()->accessibleName(), QString::fromUtf16(u"影位置"));
}

TEST_F(SettingsWindowTest, accessKey_movesTheFocusToTheNamedControl)
{
    frame->activateWindow();
    // Activation arrives as an event later on. Until the window is active, no widget in it counts
    // as the application's focus widget and the checks below would fail.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    // Starts on a control that is neither of the two targets, so that each key press has to move
    // the focus.
    settings->boldCheck()->setFocus();
    QTest::keyClick(settings->boldCheck(), Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), settings->angleBox());
    // This time the key is pressed inside a number box, which shows that an edit field does not
    // swallow it.
    QTest::keyClick(settings->angleBox(), Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), settings->textBox());
}
