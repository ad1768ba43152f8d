#pragma once

#include "core/render/print_font.h"
#include "ui/platform/message_boxes.h"

#include <QRect>
#include <QSize>

namespace glyfana {

class ImageFrm;

// The ground the fit command leaves around the lettering on every side, in pixels.
constexpr int kFitMargin = 8;

// The smallest picture that shows every layer of the lettering, drawn by the reference-point rule,
// with at least margin pixels of ground on every side; empty when the lettering draws nothing.
QSize letteringFitSize(const ImageDesign &design, int decorationType, int margin = kFitMargin);

// Where a window of the wanted size goes in a workspace: no larger than the workspace, and moved
// from where it stands only as far as it must be to lie wholly inside it.
QRect placeInside(QRect window, QSize workspace);

// The fit command "文字に合わせる": one resize of the window (and move, where needed) so that its
// picture box shows the lettering fitted, or a loaded picture at its natural size. Where the
// workspace is too small the frame grows within the screen's available area; where the screen is
// too small as well, the window takes what there is and a message names the size needed.
void fitWindowToLettering(ImageFrm &window, MessageBoxes &messages);

} // namespace glyfana
