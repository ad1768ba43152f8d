#include "ui/image/fit_to_lettering.h"

#include "core/render/transparent_picture.h"
#include "ui/image/image_frm.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace glyfana {

namespace {

// The largest canvas the lettering is measured on (64 MB as ARGB). Lettering that runs past it
// needs a picture wider or taller than any workspace, which the window is held to anyway.
constexpr int kLargestCanvas = 4096;

// The lettering's pixels relative to the reference point, read from a canvas large enough to hold
// them all: a canvas whose border the lettering touches may have cut it, so it is grown.
QRect letteringAroundReference(const ImageDesign &design, int decorationType)
{
    for (int side = 1024; side <= kLargestCanvas; side *= 2) {
        const QSize canvas(side, side);
        const QRect bounds = letteringBounds(design, decorationType, canvas);
        if (bounds.isEmpty())
            return {};
        const bool touchesBorder = bounds.left() == 0 || bounds.top() == 0 || bounds.right() == side - 1 ||
                                   bounds.bottom() == side - 1;
        if (!touchesBorder || side == kLargestCanvas)
            return bounds.translated(-imageReferencePoint(canvas));
    }
    return {};
}

// The smallest extent along one axis whose reference point (offset + extent / 2) leaves margin
// pixels before first and after last.
int smallestExtent(int offset, int first, int last, int margin)
{
    for (int extent = 1; extent <= kLargestCanvas; ++extent) {
        const int reference = offset + extent / 2;
        if (reference + first >= margin && reference + last <= extent - 1 - margin)
            return extent;
    }
    return kLargestCanvas;
}

} // namespace

QSize letteringFitSize(const ImageDesign &design, int decorationType, int margin)
{
    const QRect lettering = letteringAroundReference(design, decorationType);
    if (lettering.isEmpty())
        return {};
    const QPoint offset = imageReferencePoint(QSize(0, 0));
    return {smallestExtent(offset.x(), lettering.left(), lettering.right(), margin),
            smallestExtent(offset.y(), lettering.top(), lettering.bottom(), margin)};
}

QRect placeInside(QRect window, QSize workspace)
{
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
    const QSize frame = subWindow->size() - window.size();
    const QRect wanted(subWindow->pos(), inner + frame);
    subWindow->setGeometry(placeInside(wanted, area->viewport()->size()));
}

} // namespace glyfana
