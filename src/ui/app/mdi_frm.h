#pragma once

#include "ui/app/frame_state.h"
#include "ui/common/settings_access.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace glyfana {

// The frame window: a workspace that holds the settings window and the image windows. It has no
// menus of its own; its menu bar shows those of the active child, and the child's first menu
// ends with the list of open windows.
class MDIFrm : public QMainWindow, public AppWindows
{
    Q_OBJECT

public:
    // The workspace of a new frame, in pixels (9390 × 6885 twips).
    static QSize clientAreaSize();

    explicit MDIFrm(QWidget *parent = nullptr);
    ~MDIFrm() override;

    QMdiArea *workspace() const { return area; }

    // The frame's normal place and size, and whether it is maximised.
    FrameState frameState() const;
    // Puts the frame where a state says, kept on a screen; the first show then keeps that size.
    // A maximised state is shown by showing the frame maximised.
    void restoreFrameState(const FrameState &state);

    // A child's menus; by default the actions of the child (or of the widget it holds) that
    // carry a menu, in their order.
    using MenuSource = std::function<QList<QMenu *>(QMdiSubWindow *child)>;
    void setMenuSource(MenuSource source);

    // Makes (or finds) the About box; the frame shows it and counts it while it is open.
    std::function<QWidget *()> aboutWindow;

    int loadedWindowCount() const override;
    void addChildWindow(QWidget *window) override;
    void showAbout() override;
    void fileUsed(const QString &path) override;
    // Where files reported by fileUsed go; nothing when not set.
    std::function<void(const QString &)> onFileUsed;
    void openInNewWindows(const QStringList &paths) override;
    // What opens them; nothing when not set.
    std::function<void(const QStringList &)> onOpenInNewWindows;

    // The entries of the window list as they stand now (for the File menu of the active child).
    QList<QAction *> windowListActions() const { return listActions; }
    // How many entries of the window list were made so far: the list is made when its menu opens,
    // so opening windows makes none.
    qint64 windowListEntriesMade() const { return entriesMade; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    static QList<QMenu *> menusOfActions(QMdiSubWindow *child);
    void keepFixedChild(QMdiSubWindow *child);
    QPoint newWindowPlace(const QMdiSubWindow *child) const;
    void showMenusOf(QMdiSubWindow *child);
    void showFrameStateOf(QMdiSubWindow *active);
    void rebuildWindowList();

    QMdiArea *area = nullptr;
    MenuSource menuSource;
    QPointer<QMdiSubWindow> menuChild;
    QPointer<QMenu> windowListMenu;
    QList<QAction *> listActions;
    QPointer<QWidget> about;
    // A maximised window's buttons, out of the menu bar while the settings window is over it.
    std::array<QPointer<QWidget>, 2> lentButtons;
    QPointer<QMdiSubWindow> buttonsOwner;
    // The settings window: it keeps its size and place whatever its siblings do.
    QPointer<QMdiSubWindow> fixedChild;
    bool clientAreaFitted = false;
    qint64 entriesMade = 0;
};

} // namespace glyfana
