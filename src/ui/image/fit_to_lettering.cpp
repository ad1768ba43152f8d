/*
 * Resizes an image window to its loaded picture or, without one, to the box its lettering needs,
 * and keeps a window that sits in a workspace within it.
 */
#include "ui/image/fit_to_lettering.h"

#include "core/render/lettering_fit.h"
#include "ui/image/image_frm.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace glyfana {

QSize letteringFitSize(const ImageDesign &design, int decorationType, int margin)
{
    // Without a fitted box the size is empty, which fitWindowToLettering takes as nothing to do.
    return fittedBoxSize(design, decorationType, margin).value_or(QSize());
}

QRect placeInside(QRect window, QSize workspace)
{
    // Shrinking comes first, or the upper bounds below could be negative. In a workspace 400 wide,
    // a window 200 wide at 300 moves to 200.
    window.setSize(window.size().boundedTo(workspace));
    window.moveLeft(std::clamp(window.left(), 0, workspace.width() - window.width()));
    window.moveTop(std::clamp(window.top(), 0, workspace.height() - window.height()));
    return window;
}

void fitWindowToLettering(ImageFrm &window)
{
    const QSize picture = window.hasLoadedPicture()
                              ? window.loadedPictureSize()
                              : letteringFitSize(window.design(), window.shownDecorationType());
    if (picture.isEmpty())
        return;
    const QSize inner = window.sizeForPicture(picture);
    auto *subWindow = qobject_cast<QMdiSubWindow *>(window.parentWidget());
    QMdiArea *area = subWindow ? subWindow->mdiArea() : nullptr;
    if (!area) {
        window.resize(inner);
        return;
    }
    // A maximised or minimised window takes its fitted size as a normal one.
    if (subWindow->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))
        subWindow->showNormal();
    // Measured after showNormal, so that the borders and title bar are those of the normal state.
    const QSize frame = subWindow->size() - window.size();
    const QRect wanted(subWindow->pos(), inner + frame);
    subWindow->setGeometry(placeInside(wanted, area->viewport()->size()));
}

} // namespace glyfana
