#include "ui/about/about_frm.h"

#include "core/text/face_names.h"
#include "core/text/rounding.h"
#include "core/text/units.h"
#include "ui/about/about_links.h"
#include "ui/about/url_jump.h"
#include "ui/about/version_text.h"
#include "ui/common/icons.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace glyfana {
namespace {

QPointer<AboutFrm> openBox;

const QColor kReliefColour(245, 245, 255);
const QColor kHighlightColour(0, 0, 255);
const QColor kPlainColour(0, 0, 0);

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

// A font named as on Windows, drawn in its installed stand-in where the face itself is missing.
QFont aboutFont(const char16_t *face, double points, bool bold, bool italic)
{
    const QString name = QString::fromUtf16(face);
    const QString family = resolveFaceName(name, screenFontFamilies());
    QFont font(family.isEmpty() ? name : family);
    font.setPixelSize(static_cast<int>(roundToWhole(points * screenPixelsPerPoint())));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

} // namespace

AboutFrm *AboutFrm::showAbout(LinkLauncher &links, MessageBoxes &messages)
{
    if (openBox) {
        openBox->raise();
        openBox->activateWindow();
        return openBox;
    }
    openBox = new AboutFrm(links, messages);
    openBox->show();
    // Centred as a whole window, title bar and border included, once they are known.
    if (const QScreen *screen = openBox->screen()) {
        openBox->move(openBox->pos() + screen->geometry().center() - openBox->frameGeometry().center());
    }
    return openBox;
}

bool AboutFrm::isOpen()
{
    return !openBox.isNull();
}

AboutFrm::AboutFrm(LinkLauncher &givenLinks, MessageBoxes &givenMessages)
    : QDialog(nullptr), links(givenLinks), messages(givenMessages)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(tr("Glyfanaのバージョン情報"));
    setFixedSize(twipsToPixels(4425), twipsToPixels(2370));
    setMouseTracking(true);
    // Closed is no longer open, though the deletion itself waits for the event loop.
    connect(this, &QDialog::finished, this, [this] {
        if (openBox == this) {
            openBox = nullptr;
        }
    });
    createControls();
    load();
}

AboutFrm::~AboutFrm()
{
    if (openBox == this) {
        openBox = nullptr;
    }
}

void AboutFrm::createControls()
{
    auto label = [this](const QString &name, const QString &text, const QRect &place) {
        auto *created = new QLabel(text, this);
        created->setObjectName(name);
        created->setTextFormat(Qt::PlainText);
        created->setGeometry(place);
        return created;
    };
    iconLabel = label(QStringLiteral("Image1"), {}, twipsRect(240, 120, 540, 540));
    iconLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
    iconLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    titleLabels[0] =
        label(QStringLiteral("Label1(0)"), QStringLiteral("Glyfana"), twipsRect(960, 120, 1365, 435));
    titleLabels[0]->setFont(aboutFont(u"ＭＳ Ｐゴシック", 21.75, true, true));
    titleLabels[0]->adjustSize();

    versionLabels[0] =
        label(QStringLiteral("Label2(0)"), QStringLiteral("Version x.xx"), twipsRect(2520, 600, 1260, 285));
    versionLabels[0]->setFont(aboutFont(u"Times New Roman", 12, true, false));
    versionLabels[0]->adjustSize();

    noticeLabel = label(QStringLiteral("Label3"), aboutNotice(), twipsRect(1440, 960, 2535, 180));
    noticeLabel->adjustSize();

    const std::array<QRect, 2> linkPlaces{twipsRect(600, 1320, 3045, 180), twipsRect(1320, 1560, 1665, 180)};
    const std::array<QString, 2> linkTexts{aboutHomepage(), aboutMailAddress()};
    for (int index = 0; index < 2; ++index) {
        QLabel *link = label(QStringLiteral("Label4(%1)").arg(index), linkTexts[index], linkPlaces[index]);
        link->adjustSize();
        link->setCursor(handCursor());
        link->setMouseTracking(true);
        link->installEventFilter(this);
        linkLabels[index] = link;
    }

    okButton = new QPushButton(QStringLiteral("&OK"), this);
    okButton->setObjectName(QStringLiteral("Command1"));
    okButton->setGeometry(twipsRect(1680, 1920, 1215, 300));
    connect(okButton, &QPushButton::clicked, this, &QWidget::close);
}

void AboutFrm::load()
{
    versionLabels[0]->setText(programVersionText());
    versionLabels[0]->adjustSize();
    titleLabels[1] = reliefCopy(titleLabels[0], 30, QStringLiteral("Label1(1)"));
    versionLabels[1] = reliefCopy(versionLabels[0], 15, QStringLiteral("Label2(1)"));
    iconLabel->setPixmap(glyfanaIcon().pixmap(QSize(32, 32), devicePixelRatioF()));
    highlightedLink = -1;
}

// The copy is made after its original, so it lies on top, in the design's own colour; the original
// turns almost white and shows as a light edge above and to the left.
QLabel *AboutFrm::reliefCopy(QLabel *label, int offsetTwips, const QString &name)
{
    auto *copy = new QLabel(label->text(), this);
    copy->setObjectName(name);
    copy->setTextFormat(Qt::PlainText);
    copy->setFont(label->font());
    copy->adjustSize();
    const int offset = twipsToPixels(offsetTwips);
    copy->move(label->pos() + QPoint(offset, offset));
    setTextColour(label, kReliefColour);
    copy->show();
    return copy;
}

void AboutFrm::showLinkLook(int index, bool highlighted)
{
    Q_ASSERT(index == 0 || index == 1);
    QLabel *link = linkLabels[index];
    QFont font = link->font();
    font.setUnderline(highlighted);
    link->setFont(font);
    setTextColour(link, highlighted ? kHighlightColour : kPlainColour);
}

void AboutFrm::pointAtLink(int index)
{
    Q_ASSERT(index == 0 || index == 1);
    if (highlightedLink != -1) {
        showLinkLook(highlightedLink, false);
    }
    highlightedLink = index;
    showLinkLook(index, true);
}

void AboutFrm::clickLink(int index)
{
    if (jumping) {
        return;
    }
    jumping = true;
    const QString target = index == 0 ? aboutHomepage() : QStringLiteral("mailto:") + aboutMailAddress();
    UrlJumpModule::JumpUrl(target, links, messages, this);
    jumping = false;
    if (closeWhenJumped) {
        closeWhenJumped = false;
        close();
    }
}

// The error box of a failed link is a child of this box: deleting the box under it while it runs
// would free it twice, so the box stays until the error box has ended. A screen reader can press
// OK while the error box is up.
void AboutFrm::closeEvent(QCloseEvent *event)
{
    if (jumping) {
        closeWhenJumped = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool AboutFrm::eventFilter(QObject *watched, QEvent *event)
{
    for (int index = 0; index < 2; ++index) {
        if (watched != linkLabels[index]) {
            continue;
        }
        if (event->type() == QEvent::MouseMove) {
            pointAtLink(index);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton &&
                linkLabels[index]->rect().contains(mouse->position().toPoint())) {
                clickLink(index);
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Only moves over the bare surface arrive here: the other controls do not track the mouse, and Qt
// drops their moves rather than passing them up.
void AboutFrm::mouseMoveEvent(QMouseEvent *event)
{
    if (highlightedLink != -1) {
        showLinkLook(highlightedLink, false);
    }
    highlightedLink = -1;
    event->accept();
}

} // namespace glyfana
