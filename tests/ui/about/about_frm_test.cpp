/*
 * Drives the about box as a user would and checks its place, texts, fonts, colours, link
 * highlight, clicks and closing. The fixture passes a scripted link launcher and a recording
 * message box to showAbout, so a click ends in recorded targets and messages that the tests read
 * back. Controls are found by object name, and pointer moves are sent as synthetic events. Closing
 * and deletion are separate steps: deletion is deferred, so a test that needs the box gone must
 * flush the deferred deletes after closing it.
 */
#include "ui/about/about_frm.h"

#include "core/text/face_names.h"
#include "support/named_rows.h"
#include "ui/about/about_links.h"
#include "ui/about/url_jump.h"
#include "ui/about/version_text.h"
#include "ui/common/icons.h"
#include "ui/platform/scripted_platform.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <map>
#include <string>
#include <tuple>

namespace glyfana {
namespace {

using glyfana::testing::RowName;

// Base of all the tests here. Launcher and messages are members, so they outlive the box that
// receives them as long as TearDown has deleted it.
class AboutBox : public ::testing::Test
{
protected:
    // Leaves no box for the next test: showAbout would hand back one still open. A box the test
    // has already closed and deleted reads as null here and is skipped.
    void TearDown() override
    {
        if (opened) {
            opened->close();
        }
        // No event loop runs between tests, so a deletion asked for with deleteLater takes place
        // only when its events are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A second call while the box is open returns the same box. The launcher's result can be set
    // before or after this call, as long as it precedes the click.
    AboutFrm *open()
    {
        opened = AboutFrm::showAbout(launcher, messages);
        return opened;
    }

    // Finds a control by object name and type, a label unless told otherwise. EXPECT is used
    // because ASSERT works only in functions returning void; a missing control is reported and
    // comes back as null.
    template <typename Widget = QLabel> Widget *control(AboutFrm *box, const char *name)
    {
        Widget *found = box->findChild<Widget *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Sends the move straight to the widget, wherever the real cursor is. As no button is held, Qt
    // delivers it only to a widget with mouse tracking on.
    static void moveOver(QWidget *widget, QPoint local)
    {
        QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    static void moveOver(QWidget *widget) { moveOver(widget, widget->rect().center()); }

    static QColor textColour(const QWidget *widget) { return widget->palette().color(QPalette::WindowText); }
    // The colour a widget of this class has when nobody has changed its palette, taken from the
    // application so that the test holds for any toolkit palette.
    static QColor defaultTextColour(const QWidget *widget)
    {
        return QApplication::palette(widget).color(QPalette::WindowText);
    }

    ScriptedLinkLauncher launcher;
    RecordingMessageBoxes messages;
    // Becomes null by itself when the box is deleted, which lets TearDown tell a living box from a
    // deleted one.
    QPointer<AboutFrm> opened;
};

TEST_F(AboutBox, opened_isCentredTopLevelFixedDialog)
{
    AboutFrm *box = open();
    EXPECT_TRUE(box->isWindow());
    EXPECT_EQ(box->parentWidget(), nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), QString::fromUtf16(u"Glyfanaのバージョン情報"));
    EXPECT_EQ(box->size(), QSize(295, 158));
    // Equal minimum and maximum sizes are what keep the user from resizing the box.
    EXPECT_EQ(box->minimumSize(), box->maximumSize());
    EXPECT_FALSE(box->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(box->windowFlags() & Qt::WindowMinimizeButtonHint);
    const QPoint screenCentre = box->screen()->geometry().center();
    // QRect::center() drops halves: a rectangle 158 high starting at 0 has its centre at 78, not
    // 78.5. One pixel of difference is therefore allowed, both axes together.
    EXPECT_LE((box->frameGeometry().center() - screenCentre).manhattanLength(), 1);
    EXPECT_TRUE(AboutFrm::isOpen());
}

struct PlaceCase
{
    // Serves both as the object name to look up and, without its brackets, as the name of the test
    // instance.
    const char *name;
    QPoint topLeft;
};

class AboutBoxPlaces : public AboutBox, public ::testing::WithParamInterface<PlaceCase>
{
};

TEST_P(AboutBoxPlaces, control_sitsAtItsPlace)
{
    // Looked up as a plain QWidget because the table mixes labels with a push button.
    QWidget *widget = control<QWidget>(open(), GetParam().name);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->pos(), GetParam().topLeft);
    EXPECT_TRUE(widget->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Controls, AboutBoxPlaces,
                         ::testing::Values(PlaceCase{"Image1", {16, 8}}, PlaceCase{"Label1(0)", {64, 8}},
                                           PlaceCase{"Label1(1)", {66, 10}},
                                           PlaceCase{"Label2(0)", {168, 40}},
                                           PlaceCase{"Label2(1)", {169, 41}}, PlaceCase{"Label3", {96, 64}},
                                           PlaceCase{"Label4(0)", {40, 88}},
                                           PlaceCase{"Label4(1)", {88, 104}},
                                           PlaceCase{"Command1", {112, 128}}),
                         [](const auto &instance) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "Label1(0)" becomes "Label10". Two rows must not become
                             // equal once the brackets are gone.
                             std::string name = instance.param.name;
                             std::erase(name, '(');
                             std::erase(name, ')');
                             return name;
                         });

TEST_F(AboutBox, opened_fixedControlsHaveTheirSizesAndTexts)
{
    AboutFrm *box = open();
    // Four pixels more each way than the 32 by 32 icon it shows.
    EXPECT_EQ(control(box, "Image1")->size(), QSize(36, 36));
    EXPECT_EQ(control(box, "Image1")->frameShape(), QFrame::Box);
    auto *ok = control<QPushButton>(box, "Command1");
    EXPECT_EQ(ok->size(), QSize(81, 20));
    EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
    EXPECT_EQ(control(box, "Label1(0)")->text(), QStringLiteral("Glyfana"));
    EXPECT_EQ(control(box, "Label3")->text(), aboutNotice());
    EXPECT_EQ(control(box, "Label4(0)")->text(), aboutHomepage());
    EXPECT_EQ(control(box, "Label4(1)")->text(), aboutMailAddress());
}

// A fixed size would cut or pad the text when the font or wording changes; equality with the size
// hint rules that out for each of the seven text labels.
TEST_F(AboutBox, labels_sizeThemselvesToTheirText)
{
    AboutFrm *box = open();
    for (const char *name :
         {"Label1(0)", "Label1(1)", "Label2(0)", "Label2(1)", "Label3", "Label4(0)", "Label4(1)"}) {
        QLabel *label = control(box, name);
        EXPECT_EQ(label->size(), label->sizeHint()) << name;
    }
}

TEST_F(AboutBox, titleAndVersion_useTheStandInFaces)
{
    AboutFrm *box = open();
    const QFont title = control(box, "Label1(0)")->font();
    EXPECT_TRUE(standInsFor(QString::fromUtf16(u"ＭＳ Ｐゴシック")).contains(title.family()))
        << title.family().toStdString();
    EXPECT_EQ(title.pixelSize(), 29);
    EXPECT_TRUE(title.bold());
    EXPECT_TRUE(title.italic());
    const QFont version = control(box, "Label2(0)")->font();
    EXPECT_TRUE(standInsFor(QStringLiteral("Times New Roman")).contains(version.family()))
        << version.family().toStdString();
    EXPECT_EQ(version.pixelSize(), 16);
    EXPECT_TRUE(version.bold());
    EXPECT_FALSE(version.italic());
    // Original and copy must agree in the whole font, or the letters of the relief would not line
    // up.
    EXPECT_EQ(control(box, "Label1(1)")->font(), title);
    EXPECT_EQ(control(box, "Label2(1)")->font(), version);
}

TEST_F(AboutBox, loaded_showsBuildVersionInLabelAndCopy)
{
    AboutFrm *box = open();
    // The expected text is made by versionText itself, so this checks which numbers reach the
    // labels, not how they are formatted.
    const QString expected = versionText(GLYFANA_VERSION_MAJOR, GLYFANA_VERSION_MINOR, GLYFANA_VERSION_PATCH);
    EXPECT_EQ(control(box, "Label2(0)")->text(), expected);
    EXPECT_EQ(control(box, "Label2(1)")->text(), expected);
}

// The relief comes from two labels with the same text, the copy shifted by a few pixels: (64, 8)
// against (66, 10) for the title, (168, 40) against (169, 41) for the version.
TEST_F(AboutBox, reliefCopies_lieOnTopInTheDefaultColour_originalsTurnPale)
{
    AboutFrm *box = open();
    for (const auto &[original, copy] :
         {std::pair{"Label1(0)", "Label1(1)"}, std::pair{"Label2(0)", "Label2(1)"}}) {
        QLabel *originalLabel = control(box, original);
        QLabel *copyLabel = control(box, copy);
        EXPECT_EQ(textColour(originalLabel), QColor(245, 245, 255)) << original;
        EXPECT_EQ(textColour(copyLabel), defaultTextColour(copyLabel)) << copy;
        // childAt returns the topmost child, so asking at the middle of the shared area shows
        // which label is drawn over the other.
        const QPoint overlap = originalLabel->geometry().intersected(copyLabel->geometry()).center();
        EXPECT_EQ(box->childAt(overlap), copyLabel) << copy;
    }
}

TEST_F(AboutBox, image_showsTheFrameIcon)
{
    // QImage compares unequal when the formats differ, even with the same pixels, so both sides
    // are converted to one format first.
    const QImage shown = control(open(), "Image1")->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown, glyfanaIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32));
}

TEST_F(AboutBox, links_showTheHandPointer)
{
    AboutFrm *box = open();
    for (const char *name : {"Label4(0)", "Label4(1)"}) {
        const QCursor cursor = control(box, name)->cursor();
        // BitmapCursor is the shape Qt reports for a cursor made from a picture; the built-in hand
        // would report PointingHandCursor.
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << name;
        EXPECT_EQ(cursor.hotSpot(), QPoint(12, 1)) << name;
        EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32)) << name;
    }
}

TEST_F(AboutBox, showAgainWhileOpen_bringsTheSameBoxForward)
{
    AboutFrm *first = open();
    AboutFrm *second = open();
    EXPECT_EQ(first, second);
    int boxes = 0;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        boxes += qobject_cast<AboutFrm *>(window) != nullptr;
    }
    EXPECT_EQ(boxes, 1);
    // One box alone would not show that its contents were built twice; a second label of the same
    // name would.
    EXPECT_EQ(first->findChildren<QLabel *>(QStringLiteral("Label1(1)")).size(), 1);
}

using Look = std::map<QString, std::tuple<QString, QRect, QColor, QFont>>;

// Takes a snapshot of every label by object name: text, geometry, text colour and font. Pictures
// are not part of it. The duplicate check matters because a second label of the same name would
// silently overwrite the first in the map.
Look lookOf(const AboutFrm *box)
{
    Look look;
    for (const QLabel *label : box->findChildren<QLabel *>()) {
        EXPECT_FALSE(look.count(label->objectName())) << label->objectName().toStdString() << " twice";
        look[label->objectName()] = {label->text(), label->geometry(),
                                     label->palette().color(QPalette::WindowText), label->font()};
    }
    return look;
}

TEST_F(AboutBox, okThenReopen_looksExactlyAsTheFirstTime)
{
    AboutFrm *box = open();
    const Look first = lookOf(box);
    // The seven text labels and Image1, which is a label too.
    EXPECT_EQ(first.size(), 8u);
    // Leaves a link highlighted at closing, so that a highlight carried over to the next box would
    // show up in the comparison below.
    moveOver(control(box, "Label4(0)"));
    QTest::mouseClick(control<QPushButton>(box, "Command1"), Qt::LeftButton);
    EXPECT_FALSE(AboutFrm::isOpen());
    // Deletes the closed box, so the next open() has to build a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    AboutFrm *again = open();
    EXPECT_EQ(again->hotLink(), -1);
    EXPECT_EQ(lookOf(again), first);
}

TEST_F(AboutBox, closedByWindowOrEscape_isNoLongerOpenAndGone)
{
    for (const bool byEscape : {false, true}) {
        // Watches the box without owning it: isOpen() must turn false at once on closing, while
        // the pointer turns null only after the flush.
        QPointer<AboutFrm> box = open();
        if (byEscape) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            box->close();
        }
        EXPECT_FALSE(AboutFrm::isOpen()) << "by escape " << byEscape;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(box.isNull()) << "by escape " << byEscape;
    }
}

// A toolkit text colour that is not black, so that the plain look can be told from the first one.
class AboutBoxGreyText : public AboutBox
{
protected:
    // Runs before any box is opened, so the labels take up this colour from the start.
    void SetUp() override
    {
        QPalette palette = saved;
        palette.setColor(QPalette::WindowText, QColor(60, 60, 90));
        QApplication::setPalette(palette);
    }
    void TearDown() override
    {
        // The box goes first, so that it never sees the palette change back.
        AboutBox::TearDown();
        QApplication::setPalette(saved);
    }
    // Filled when the fixture is constructed, before SetUp replaces the application palette.
    const QPalette saved = QApplication::palette();
};

// A link has three looks: the toolkit colour until the pointer first reaches it, blue and
// underlined while hot, then black without underline. It does not return to the first look, which
// is why this fixture needs a default other than black.
TEST_F(AboutBoxGreyText, pointer_highlightFollowsLinks_staysOverControls_clearsOnBareSurface)
{
    AboutFrm *box = open();
    QLabel *web = control(box, "Label4(0)");
    QLabel *mail = control(box, "Label4(1)");
    const QColor blue(0, 0, 255);
    const QColor black(0, 0, 0);
    // hotLink() is -1 for none, otherwise the number in the label's name: 0 for Label4(0), 1 for
    // Label4(1).
    EXPECT_EQ(box->hotLink(), -1);
    EXPECT_EQ(textColour(web), QColor(60, 60, 90));
    EXPECT_FALSE(web->font().underline());

    moveOver(web);
    EXPECT_EQ(box->hotLink(), 0);
    EXPECT_TRUE(web->font().underline());
    EXPECT_EQ(textColour(web), blue);
    EXPECT_EQ(textColour(mail), QColor(60, 60, 90)) << "the other link keeps its first look";

    // A further move within the hot link must change nothing.
    moveOver(web, QPoint(1, 1));
    EXPECT_EQ(box->hotLink(), 0);
    EXPECT_EQ(textColour(web), blue);

    moveOver(mail);
    EXPECT_EQ(box->hotLink(), 1);
    EXPECT_TRUE(mail->font().underline());
    EXPECT_EQ(textColour(mail), blue);
    EXPECT_FALSE(web->font().underline());
    EXPECT_EQ(textColour(web), black);

    // Passing over other controls keeps the last link hot; only the bare surface of the box clears
    // it.
    for (const char *name : {"Command1", "Label1(1)", "Label2(0)", "Label3", "Image1"}) {
        moveOver(control<QWidget>(box, name));
        EXPECT_EQ(box->hotLink(), 1) << name;
        EXPECT_EQ(textColour(mail), blue) << name;
    }

    // With the height of 158 this is (4, 154), near the lower left corner. The check that no child
    // lies there keeps the test honest if the layout changes.
    const QPoint bare(4, box->height() - 4);
    ASSERT_EQ(box->childAt(bare), nullptr);
    moveOver(box, bare);
    EXPECT_EQ(box->hotLink(), -1);
    EXPECT_FALSE(mail->font().underline());
    EXPECT_EQ(textColour(mail), black);
    EXPECT_EQ(textColour(web), black);
}

struct ClickCase
{
    const char *name;
    const char *label;
    // A function rather than a string, so the target is worked out when the test runs and not when
    // the table is made.
    QString (*target)();
};

class AboutBoxClicks : public AboutBox, public ::testing::WithParamInterface<ClickCase>
{
};

TEST_P(AboutBoxClicks, clickOnLink_handsItsTargetToTheLauncher)
{
    QTest::mouseClick(control(open(), GetParam().label), Qt::LeftButton);
    ASSERT_EQ(launcher.targets.size(), 1u);
    EXPECT_EQ(launcher.targets[0], GetParam().target());
    // The launcher's result is left at its default here, which the box must take as success.
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_TRUE(AboutFrm::isOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Links, AboutBoxClicks,
    ::testing::Values(ClickCase{"webPage", "Label4(0)", aboutHomepage},
                      ClickCase{"mail", "Label4(1)",
                                [] { return QStringLiteral("mailto:") + aboutMailAddress(); }}),
    RowName());

TEST_F(AboutBox, clickOnNonLink_opensNothing)
{
    AboutFrm *box = open();
    for (const char *name : {"Label1(1)", "Label3", "Image1"}) {
        QTest::mouseClick(control(box, name), Qt::LeftButton);
    }
    EXPECT_TRUE(launcher.targets.empty());
}

class AboutBoxFailures : public AboutBox, public ::testing::WithParamInterface<int>
{
};

TEST_P(AboutBoxFailures, failingOpener_showsStopMessage_boxUnchanged)
{
    // The launcher reports this result for the click below, and jumpUrlMessage must have a text
    // for it, since value() needs one.
    launcher.result = GetParam();
    AboutFrm *box = open();
    QLabel *mail = control(box, "Label4(1)");
    // The link is made hot before the snapshot, so the comparison covers the blue underlined look
    // and a failure that cleared it would be noticed.
    moveOver(mail);
    const Look before = lookOf(box);

    QTest::mouseClick(mail, Qt::LeftButton);

    ASSERT_EQ(messages.messages().size(), 1u);
    const RecordingMessageBoxes::Message &shown = messages.messages()[0];
    EXPECT_EQ(shown.text, UrlJumpModule::jumpUrlMessage(GetParam()).value());
    EXPECT_EQ(shown.title, QString::fromUtf16(u"ｴﾗｰ"));
    EXPECT_EQ(shown.icon, MessageBoxes::Icon::Stop);
    EXPECT_TRUE(AboutFrm::isOpen());
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->hotLink(), 1);
    EXPECT_EQ(lookOf(box), before);
}

INSTANTIATE_TEST_SUITE_P(Results, AboutBoxFailures, ::testing::Values(31, 2, 32),
                         [](const auto &instance) { return "result" + std::to_string(instance.param); });

// Ways the box is told to close while the error box of a failed link runs.
struct CloseWhileErrorCase
{
    const char *name;
    // A plain function pointer, so the lambdas in the table cannot capture and have to find their
    // controls through the box they are given.
    void (*close)(AboutFrm *box);
};

class AboutBoxClosedUnderErrorBox : public AboutBox, public ::testing::WithParamInterface<CloseWhileErrorCase>
{
};

// The error box runs inside the link's click, whose handler is still on the stack. Closing the box
// in that moment must hide it from isOpen() but put off its deletion until the click has returned.
TEST_P(AboutBoxClosedUnderErrorBox, closesOnlyAfterTheErrorBoxHasEnded)
{
    launcher.result = 2;
    QPointer<AboutFrm> box = open();
    // Starts as false, so the test also fails if the hook below never runs.
    bool aliveAfterClose = false;
    messages.whileShown = [&] {
        messages.whileShown = nullptr;
        GetParam().close(box);
        // Forces a deletion that is already due to happen now; a box that queued its own on
        // closing would be gone by the next line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        aliveAfterClose = !box.isNull();
    };

    QTest::mouseClick(control(box, "Label4(1)"), Qt::LeftButton);

    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(aliveAfterClose) << "the box was deleted under its own error box";
    EXPECT_FALSE(AboutFrm::isOpen());
    // With the click finished, the postponed deletion must come through.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull());
}

INSTANTIATE_TEST_SUITE_P(Ways, AboutBoxClosedUnderErrorBox,
                         ::testing::Values(
                             CloseWhileErrorCase{
                                 "okPressedByScreenReader",
                                 [](AboutFrm *box) {
                                     auto *ok = box->findChild<QPushButton *>(QStringLiteral("Command1"));
                                     // Attached before the press, so the click cannot be missed.
                                     QSignalSpy clicked(ok, &QPushButton::clicked);
                                     QAccessibleInterface *button = QAccessible::queryAccessibleInterface(ok);
                                     ASSERT_NE(button, nullptr);
                                     ASSERT_NE(button->actionInterface(), nullptr);
                                     // Presses the button through the accessibility interface, as
                                     // assistive software does, instead of with a mouse event.
                                     button->actionInterface()->doAction(
                                         QAccessibleActionInterface::pressAction());
                                     // A pressed button clicks after its pressed look has shown.
                                     EXPECT_TRUE(QTest::qWaitFor([&] { return clicked.count() > 0; }));
                                 }},
                             CloseWhileErrorCase{"closedByTheFrame", [](AboutFrm *box) { box->close(); }}),
                         RowName());

} // namespace
} // namespace glyfana
