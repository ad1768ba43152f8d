/*
 * Resizes an image window so that its picture box holds the whole lettering or the loaded picture.
 * The wanted picture size is turned into an inner window size, then into a sub-window size with
 * its decoration. The frame is grown if its workspace is too small, and the sub-window is then
 * placed inside the size expected after that growth. If that is still too small, the user is told
 * the picture size needed.
 */
#include "ui/image/fit_to_lettering.h"

#include "core/render/lettering_fit.h"
#include "ui/image/image_frm.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

#include <algorithm>

namespace glyfana {

QSize letteringFitSize(const ImageDesign &design, int decorationType, int margin)
{
    // Without a fitted box the result is an invalid size, which isEmpty() reports as empty.
    return fittedBoxSize(design, decorationType, margin).value_or(QSize());
}

QRect placeInside(QRect window, QSize workspace)
{
    // The size is cut first, or the upper bound of the clamps below could fall under 0. In a
    // workspace 800 wide, a window 300 wide at 700 moves to 500.
    window.setSize(window.size().boundedTo(workspace));
    window.moveLeft(std::clamp(window.left(), 0, workspace.width() - window.width()));
    window.moveTop(std::clamp(window.top(), 0, workspace.height() - window.height()));
    return window;
}

namespace {

// Grows the window that holds the workspace so that the workspace reaches the wanted size, as far
// as the screen's available area allows, keeping the window on it. Returns the workspace's size
// after the growth, which its layout carries out later.
QSize growFrameFor(QMdiArea &area, QSize wanted)
{
    const QSize workspace = area.viewport()->size();
    // A direction that already has room counts as 0: wanted 900 × 400 in 800 × 600 misses 100 × 0.
    const QSize missing = (wanted - workspace).expandedTo(QSize(0, 0));
    QWidget *frame = area.window();
    const QScreen *screen = frame->screen();
    if ((missing.width() == 0 && missing.height() == 0) || !screen ||
        frame->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return workspace;
    const QRect available = screen->availableGeometry();
    const QSize decoration = frame->frameGeometry().size() - frame->size();
    // The last step keeps a frame that is already larger than the screen allows from being shrunk.
    const QSize grown =
        (frame->size() + missing).boundedTo(available.size() - decoration).expandedTo(frame->size());
    if (grown == frame->size())
        return workspace;
    // placeInside() counts from 0, 0, so the rectangle is moved into the available area's
    // coordinates and back.
    const QRect outside =
        placeInside(QRect(frame->frameGeometry().topLeft() - available.topLeft(), grown + decoration),
                    available.size())
            .translated(available.topLeft());
    const QSize growth = grown - frame->size();
    frame->resize(grown);
    frame->move(outside.topLeft());
    return workspace + growth;
}

} // namespace

void fitWindowToLettering(ImageFrm &window, MessageBoxes &messages)
{
    const QSize picture = window.hasLoadedPicture()
                              ? window.loadedPictureSize()
                              : letteringFitSize(window.design(), window.shownDecorationType());
    if (picture.isEmpty())
        return;
    const QSize inner = window.sizeForPicture(picture);
    auto *subWindow = qobject_cast<QMdiSubWindow *>(window.parentWidget());
    QMdiArea *area = subWindow ? subWindow->mdiArea() : nullptr;
    // Outside the frame there is no workspace to fit into, so the window is only resized.
    if (!area) {
        window.resize(inner);
        return;
    }
    // A maximised or minimised window takes its fitted size as a normal one.
    if (subWindow->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))
        subWindow->showNormal();
    // Measured after showNormal(), since the difference must be that of a normal window.
    const QSize frame = subWindow->size() - window.size();
    const QRect wanted(subWindow->pos(), inner + frame);
    const QSize workspace = growFrameFor(*area, wanted.size());
    subWindow->setGeometry(placeInside(wanted, workspace));
    if (workspace.width() < wanted.width() || workspace.height() < wanted.height()) {
        messages.show(&window,
                      QCoreApplication::translate(
                          "FitToLettering", "文字全体を表示するには %1 × %2 ピクセルの画像が必要ですが、"
                                            "画面に収まりません。")
                          .arg(picture.width())
                          .arg(picture.height()),
                      QCoreApplication::translate("FitToLettering", "文字に合わせる"),
                      MessageBoxes::Icon::Information);
    }
}

} // namespace glyfana
