#pragma once

#include "core/render/print_font.h"

#include <QImage>
#include <QSize>
#include <QStringList>

class QWidget;

namespace glyfana {

// What image windows read and keep of the settings window.
class SettingsAccess
{
public:
    virtual ~SettingsAccess() = default;
    // The design copy a new image window takes: face, size, width and angle from the sliders (not
    // the number boxes), the five check boxes, Bordering, Solid, the colour buttons and the text.
    virtual ImageDesign imageDesign() const = 0;
    // The index of the first set option button, or 6 when none is set.
    virtual int decorationType() const = 0;
    // The out-of-sight scratch picture that saving copies a picture into.
    virtual QImage &scratchPicture() = 0;
    virtual void setScratchPictureSize(QSize pixels) = 0;
};

// What windows need of the frame that holds them.
class AppWindows
{
public:
    virtual ~AppWindows() = default;
    // The frame, the settings window, the About box while it is open and every image window.
    virtual int loadedWindowCount() const = 0;
    // Shows a new child window in the frame's workspace.
    virtual void addChildWindow(QWidget *window) = 0;
    // Opens the About box, or brings it forward when it is open.
    virtual void showAbout() = 0;
    // A picture file was opened or saved, for the list of recent files.
    virtual void fileUsed(const QString &path) = 0;
    // Opens each picture file in an image window of its own, as further files given at start.
    virtual void openInNewWindows(const QStringList &paths) = 0;
};

} // namespace glyfana
