#pragma once

#include "core/picture/picture_loader.h"
#include "core/render/print_font.h"
#include "core/render/text_raster_cache.h"
#include "ui/common/settings_access.h"
#include "ui/platform/platform.h"

#include <QImage>
#include <QList>
#include <QWidget>

#include <optional>

class QAction;
class QMenu;
class QToolBar;

namespace glyfana {

class PictureBox;

// A child window of the frame holding one finished picture: the design as it was when the window
// was made, painted afresh at every paint in the decoration type the settings window shows then.
class ImageFrm : public QWidget
{
    Q_OBJECT

public:
    ImageFrm(Platform &platform, SettingsAccess &settings, AppWindows &windows, QWidget *parent = nullptr);

    // The design copy taken when the window was made.
    const ImageDesign &design() const { return designCopy; }
    // The text raster kept between repaints of the lettering.
    const TextRasterCache &textRaster() const { return textRasterCache; }

    // The menus the frame shows while this window is active.
    const QList<QMenu *> &menus() const { return windowMenus; }

    // The inner size of the picture box in pixels.
    QSize pictureSize() const;

    // What the picture box shows now: the loaded picture on colour ①, or else the lettering.
    QImage picture() const;

    // The picture without its ground, for laying over other pictures: the lettering on
    // transparency at the picture box's size, or the loaded picture with its own alpha at its
    // natural size.
    QImage transparentPicture() const;

    // Shows a picture read from a file in place of the lettering.
    void showLoadedPicture(const PictureLoadResult &loaded);
    bool hasLoadedPicture() const { return loadedPicture.has_value(); }
    // The whole loaded picture on colour ①, as the window shows it; null when none is loaded.
    QImage loadedPictureOnGround() const { return loadedPicture.value_or(QImage()); }
    QSize loadedPictureSize() const { return loadedFile.size(); }

    // The decoration type the window paints in now: the settings window's.
    int shownDecorationType() const { return settings.decorationType(); }

    // The window size whose picture box holds a picture of this size.
    QSize sizeForPicture(QSize picture) const;

    // The window's own commands (menus and toolbar).
    void openPictureFile();
    void savePictureFile();
    void closeWindow();
    void showAboutBox();
    void exportPngFile(bool croppedToLettering);
    void copyPicture();
    void fitToLettering();

    QSize sizeHint() const override;

    // Keeps the window while a modal box of one of its commands runs: a close asked for meanwhile
    // (a screen reader can press the close button under a modal box) is carried out once the last
    // such box has ended, so that no box is deleted under itself and no command runs on in a
    // deleted window.
    class KeptOpen
    {
    public:
        explicit KeptOpen(ImageFrm &window);
        ~KeptOpen();
        KeptOpen(const KeptOpen &) = delete;
        KeptOpen &operator=(const KeptOpen &) = delete;

    private:
        ImageFrm &window;
    };

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildToolbar();
    void buildMenus();
    void layoutChildren();
    QAction *addMenuAction(QMenu *menu, const char *objectName, const QString &caption);
    void subWindowStateChanged(Qt::WindowStates before, Qt::WindowStates now);
    void activated();

    Platform &platform;
    SettingsAccess &settings;
    AppWindows &windows;
    // ImageSpec, ImageText, Bordering, Solid, Rounded, colours ① to ⑤ and the effects as they were
    // at creation.
    ImageDesign designCopy;
    // Painting does not change the window, yet it keeps the raster of its own text for the next.
    mutable TextRasterCache textRasterCache;
    // A loaded picture on colour ①, shown instead of the lettering; loadedFile is it as read.
    std::optional<QImage> loadedPicture;
    QImage loadedFile;
    // Open, save, PNG export, fit.
    QToolBar *toolbar = nullptr;
    // The picture box below the toolbar, filling the rest of the window.
    PictureBox *pictureBox = nullptr;
    QList<QMenu *> windowMenus;
    // The menu items that take a key.
    QAction *openPictureAction = nullptr;
    QAction *savePictureAction = nullptr;
    QAction *closeAction = nullptr;
    QAction *copyAction = nullptr;
    // The SVG and PDF exports, which only lettering has.
    QList<QAction *> vectorExports;
    int modalRuns = 0;
    bool closeWhenModalEnds = false;
};

} // namespace glyfana
