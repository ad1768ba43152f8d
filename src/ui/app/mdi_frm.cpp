#include "ui/app/mdi_frm.h"

#include "core/text/units.h"
#include "ui/common/icons.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <array>

namespace glyfana {

QSize MDIFrm::clientAreaSize()
{
    return {twipsToPixels(9390), twipsToPixels(6885)};
}

MDIFrm::MDIFrm(QWidget *parent) : QMainWindow(parent), menuSource(&MDIFrm::menusOfActions)
{
    setObjectName(QStringLiteral("MDIFrm"));
    setWindowTitle(QStringLiteral("Glyfana"));
    setWindowIcon(glyfanaIcon());
    area = new QMdiArea(this);
    area->setObjectName(QStringLiteral("MDIClient"));
    // The workspace behind the child windows has the desktop's workspace colour.
    area->setBackground(palette().brush(QPalette::Dark));
    // A maximised image window stays the only maximised one: the settings window is never
    // maximised along with it when it is activated.
    area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    // Windows that reach past the workspace, or lie beyond it after the frame shrank, can be
    // scrolled to.
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(area);
    resize(clientAreaSize());
    connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *child) {
        // Losing the activation to another program leaves the last child's menus in place.
        if (child)
            showMenusOf(child);
        else if (area->subWindowList().isEmpty())
            showMenusOf(nullptr);
        if (child)
            showFrameStateOf(child);
    });
}

MDIFrm::~MDIFrm()
{
    // The children go after the frame's own members: nothing may reach back while they do.
    disconnect(area, nullptr, this, nullptr);
}

FrameState MDIFrm::frameState() const
{
    const bool maximised = isMaximized();
    return {maximised ? normalGeometry() : geometry(), maximised};
}

void MDIFrm::restoreFrameState(const FrameState &state)
{
    const QScreen *screen = QGuiApplication::screenAt(state.geometry.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QRect place = state.geometry;
    if (screen) {
        // A screen that has gone or shrunk since still shows the whole frame.
        const QRect available = screen->availableGeometry();
        place.setSize(place.size().boundedTo(available.size()));
        place.moveLeft(std::clamp(place.left(), available.left(), available.right() + 1 - place.width()));
        place.moveTop(std::clamp(place.top(), available.top(), available.bottom() + 1 - place.height()));
    }
    clientAreaFitted = true;
    setGeometry(place);
}

void MDIFrm::setMenuSource(MenuSource source)
{
    menuSource = source ? std::move(source) : MenuSource(&MDIFrm::menusOfActions);
    showMenusOf(area->activeSubWindow());
}

QList<QMenu *> MDIFrm::menusOfActions(QMdiSubWindow *child)
{
    QList<QMenu *> menus;
    const auto collect = [&menus](const QWidget *owner) {
        for (QAction *action : owner->actions()) {
            if (action->menu())
                menus << action->menu();
        }
    };
    collect(child);
    if (menus.isEmpty() && child->widget())
        collect(child->widget());
    return menus;
}

void MDIFrm::showMenusOf(QMdiSubWindow *child)
{
    if (windowListMenu) {
        for (QAction *action : listActions)
            windowListMenu->removeAction(action);
        disconnect(windowListMenu, &QMenu::aboutToShow, this, nullptr);
    }
    menuBar()->clear();
    menuChild = child;
    windowListMenu = nullptr;
    if (!child)
        return;
    const QList<QMenu *> menus = menuSource(child);
    for (QMenu *menu : menus)
        menuBar()->addMenu(menu);
    if (!menus.isEmpty()) {
        windowListMenu = menus.first();
        connect(windowListMenu, &QMenu::aboutToShow, this, &MDIFrm::rebuildWindowList);
    }
    if (!clientAreaFitted && !menus.isEmpty()) {
        // The frame is sized so that its workspace, below the menu bar, has its design size.
        clientAreaFitted = true;
        resize(clientAreaSize() + QSize(0, menuBar()->sizeHint().height()));
    }
}

// Built when the menu that holds it opens, never per window made: opening many windows at once
// then costs no more than they do.
// A maximised window lends the frame its caption and its buttons in the menu bar. A window that
// is not maximised (the settings window never is) can come up over it; the frame then shows that
// window as the active one, and the maximised window gets its caption and buttons back when it is
// chosen again.
void MDIFrm::showFrameStateOf(QMdiSubWindow *active)
{
    QMdiSubWindow *maximisedBehind = nullptr;
    for (QMdiSubWindow *sibling : area->subWindowList()) {
        if (sibling != active && sibling->isMaximized())
            maximisedBehind = sibling;
    }
    const bool overMaximised = maximisedBehind && !active->isMaximized();
    // The buttons leave the menu bar rather than hide, so that the toolkit takes the frame's
    // caption for the frame's own; put back, they make it show the maximised window's again.
    const std::array corners{Qt::TopLeftCorner, Qt::TopRightCorner};
    const bool returning = !overMaximised && active == buttonsOwner && active->isMaximized();
    for (size_t i = 0; i < corners.size(); ++i) {
        if (overMaximised && menuBar()->cornerWidget(corners[i])) {
            lentButtons[i] = menuBar()->cornerWidget(corners[i]);
            buttonsOwner = maximisedBehind;
            menuBar()->setCornerWidget(nullptr, corners[i]);
            lentButtons[i]->hide();
        } else if (!overMaximised && lentButtons[i]) {
            if (returning && !menuBar()->cornerWidget(corners[i])) {
                menuBar()->setCornerWidget(lentButtons[i], corners[i]);
                lentButtons[i]->show();
            }
            lentButtons[i] = nullptr;
        }
    }
    if (overMaximised || returning)
        setWindowTitle(QStringLiteral("Glyfana"));
    if (!overMaximised)
        buttonsOwner = nullptr;
}

void MDIFrm::rebuildWindowList()
{
    for (QAction *action : listActions) {
        if (windowListMenu)
            windowListMenu->removeAction(action);
        // An entry may be the one whose choice led here.
        action->deleteLater();
    }
    listActions.clear();
    const QList<QMdiSubWindow *> children = area->subWindowList();
    if (children.isEmpty() || !windowListMenu)
        return;
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    listActions << separator;
    QMdiSubWindow *active = area->activeSubWindow() ? area->activeSubWindow() : menuChild.data();
    int number = 1;
    for (QMdiSubWindow *child : children) {
        auto *entry = new QAction(
            QLatin1Char('&') + QString::number(number++) + QLatin1Char(' ') + child->windowTitle(), this);
        ++entriesMade;
        entry->setCheckable(true);
        entry->setChecked(child == active);
        connect(entry, &QAction::triggered, this, [this, target = QPointer<QMdiSubWindow>(child)] {
            if (!target)
                return;
            // A minimised window comes back; a maximised one stays so.
            if (target->isMinimized())
                target->showNormal();
            area->setActiveSubWindow(target);
        });
        listActions << entry;
    }
    windowListMenu->addActions(listActions);
}

int MDIFrm::loadedWindowCount() const
{
    const int aboutOpen = about && about->isVisible() ? 1 : 0;
    return 1 + static_cast<int>(area->subWindowList().size()) + aboutOpen;
}

void MDIFrm::addChildWindow(QWidget *window)
{
    // A ready sub-window keeps its own flags; a plain widget lends its hints to its new one.
    const bool ready = qobject_cast<QMdiSubWindow *>(window) != nullptr;
    QMdiSubWindow *child =
        area->addSubWindow(window, ready ? Qt::WindowFlags() : window->windowFlags() & ~Qt::WindowType_Mask);
    if (ready && !fixedChild)
        keepFixedChild(child);
    else
        child->move(newWindowPlace(child));
    child->show();
}

void MDIFrm::keepFixedChild(QMdiSubWindow *child)
{
    fixedChild = child;
    connect(child, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates, Qt::WindowStates now) {
        // The sub-window keeps the place it had before; restoring returns it there.
        if (fixedChild && (now & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
            fixedChild->showNormal();
    });
}

// New windows cascade inside the workspace, each a title bar's height further on: in the free
// part right of or below the settings window where a whole window fits there; otherwise they lie
// over the settings window as far right as the workspace allows and step down only, so the right
// end of every title bar, with its buttons, stays clear of the settings window.
QPoint MDIFrm::newWindowPlace(const QMdiSubWindow *child) const
{
    const QSize workspaceSize = area->viewport()->size();
    // A sub-window not yet shown has not taken its widget's size yet.
    const QSize size = child->size().expandedTo(child->sizeHint());
    const int step = std::max(1, child->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, child));
    QPoint origin(0, 0);
    QPoint stride(step, step);
    if (fixedChild && fixedChild->isVisible()) {
        const QRect fixed = fixedChild->geometry();
        if (fixed.right() + 1 + size.width() <= workspaceSize.width()) {
            origin = QPoint(fixed.right() + 1, 0);
        } else if (fixed.bottom() + 1 + size.height() <= workspaceSize.height()) {
            origin = QPoint(0, fixed.bottom() + 1);
        } else {
            origin = QPoint(std::max(0, workspaceSize.width() - size.width()), 0);
            stride = QPoint(0, step);
        }
    }
    // Only places where the whole window is inside the workspace; one larger than the workspace
    // starts at the origin, and the workspace scrolls to the rest of it.
    const int roomAcross = workspaceSize.width() - origin.x() - size.width();
    const int roomDown = workspaceSize.height() - origin.y() - size.height();
    const int room = stride.x() > 0 ? std::min(roomAcross, roomDown) : roomDown;
    const int places = std::max(1, room / step + 1);
    int others = 0;
    for (const QMdiSubWindow *sibling : area->subWindowList())
        others += sibling != child && sibling != fixedChild;
    return origin + stride * (others % places);
}

void MDIFrm::showAbout()
{
    if (!aboutWindow)
        return;
    about = aboutWindow();
    if (!about)
        return;
    about->show();
    about->raise();
    about->activateWindow();
}

void MDIFrm::closeEvent(QCloseEvent *event)
{
    // Closing the frame ends the program with every window in it, as the exit command does.
    event->accept();
    if (about)
        about->close();
    QCoreApplication::exit(0);
}

void MDIFrm::fileUsed(const QString &path)
{
    if (onFileUsed)
        onFileUsed(path);
}

void MDIFrm::openInNewWindows(const QStringList &paths)
{
    if (onOpenInNewWindows)
        onOpenInNewWindows(paths);
}

} // namespace glyfana
