#include "ui/image/image_frm.h"

#include "core/picture/picture_view.h"
#include "core/render/transparent_picture.h"
#include "core/text/rounding.h"
#include "core/text/units.h"
#include "ui/common/icons.h"
#include "ui/common/shortcuts.h"
#include "ui/image/export_icon.h"
#include "ui/image/fit_to_lettering.h"
#include "ui/image/image_commands.h"
#include "ui/image/picture_box.h"
#include "ui/image/picture_clipboard.h"
#include "ui/image/picture_drop.h"
#include "ui/image/png_export.h"
#include "ui/image/vector_export.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QToolBar>

#include <algorithm>

namespace glyfana {

namespace {

// The layout in twips: the picture box sits just below the toolbar and keeps these margins to the
// window's inner edges when the window is resized.
constexpr int kPictureLeftTwips = 0;
constexpr int kPictureTopTwips = 360;
constexpr int kPictureWidthMarginTwips = 60;
constexpr int kPictureHeightMarginTwips = 370;
constexpr int kDesignPictureWidthTwips = 4815;
constexpr int kDesignPictureHeightTwips = 1695;

int pixelsToTwips(int pixels)
{
    return static_cast<int>(roundToWhole(pixels * twipsPerPixel()));
}

// A window too small for the margins gets an empty picture box, never a negative one.
int pictureExtent(int innerPixels, int marginTwips)
{
    return twipsToPixels(std::max(0, pixelsToTwips(innerPixels) - marginTwips));
}

// The smallest inner extent of the window whose picture box reaches boxPixels.
int innerExtentFor(int boxPixels, int marginTwips)
{
    int inner = boxPixels;
    while (pictureExtent(inner, marginTwips) < boxPixels)
        ++inner;
    return inner;
}

} // namespace

ImageFrm::ImageFrm(Platform &givenPlatform, SettingsAccess &givenSettings, AppWindows &givenWindows,
                   QWidget *parent)
    : QWidget(parent), platform(givenPlatform), settings(givenSettings), windows(givenWindows),
      designCopy(givenSettings.imageDesign())
{
    designCopy.ImageSpec.Weight = 0;
    designCopy.ImageSpec.CharSet.reset();

    setWindowTitle(tr("イメージ"));
    setWindowIcon(imageWindowIcon());
    setMinimumSize(0, 0);
    buildToolbar();
    pictureBox = new PictureBox([this] { return picture(); }, this);
    pictureBox->setObjectName(QStringLiteral("Picture1"));
    buildMenus();
    addImageWindowShortcuts({openPictureAction, savePictureAction, closeAction, copyAction});
    acceptPictureDrops(*this, platform, windows);
    resize(sizeHint());
    layoutChildren();
}

QSize ImageFrm::sizeHint() const
{
    return {twipsToPixels(kDesignPictureWidthTwips + kPictureWidthMarginTwips),
            twipsToPixels(kDesignPictureHeightTwips + kPictureHeightMarginTwips)};
}

void ImageFrm::buildToolbar()
{
    toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setIconSize(QSize(16, 16));
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);

    const auto addButton = [this](const char *objectName, const QIcon &icon, const QString &tooltip,
                                  void (ImageFrm::*command)()) {
        QAction *action = toolbar->addAction(icon, tooltip);
        action->setObjectName(QLatin1String(objectName));
        action->setToolTip(tooltip);
        connect(action, &QAction::triggered, this, command);
    };
    // The window's open and save commands, then PNG export and fit.
    addButton("Toolbar1_Button1", openFolderIcon(), tr("イメージファイルを開く"), &ImageFrm::openPictureFile);
    addButton("Toolbar1_Button2", floppyIcon(), tr("イメージを保存"), &ImageFrm::savePictureFile);

    const QString exportTip = tr("PNG形式で書き出す");
    QAction *exportButton = toolbar->addAction(pngExportIcon(), exportTip);
    exportButton->setObjectName(QStringLiteral("Toolbar1_Button3"));
    exportButton->setToolTip(exportTip);
    connect(exportButton, &QAction::triggered, this, [this] { exportPngFile(false); });

    const QString fitTip = tr("文字に合わせる");
    QAction *fitButton = toolbar->addAction(fitToLetteringIcon(), fitTip);
    fitButton->setObjectName(QStringLiteral("Toolbar1_Button4"));
    fitButton->setToolTip(fitTip);
    toolbar->widgetForAction(fitButton)->setAccessibleName(fitTip);
    connect(fitButton, &QAction::triggered, this, &ImageFrm::fitToLettering);
}

QAction *ImageFrm::addMenuAction(QMenu *menu, const char *objectName, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(objectName));
    return action;
}

void ImageFrm::buildMenus()
{
    auto *fileMenu = new QMenu(tr("ファイル(&F)"), this);
    fileMenu->setObjectName(QStringLiteral("MNU_F"));
    // Shows a picture file in this window: saves what it shows as a BMP file.
    openPictureAction = addMenuAction(fileMenu, "MNU_F_O", tr("イメージファイルを開く(&O)"));
    connect(openPictureAction, &QAction::triggered, this, &ImageFrm::openPictureFile);
    savePictureAction = addMenuAction(fileMenu, "MNU_F_S", tr("イメージをファイルへ保存(&S)"));
    connect(savePictureAction, &QAction::triggered, this, &ImageFrm::savePictureFile);
    fileMenu->addSeparator()->setObjectName(QStringLiteral("MNU_F_SP"));
    // Closes the window without asking.
    closeAction = addMenuAction(fileMenu, "MNU_F_C", tr("イメージを閉じる(&C)"));
    connect(closeAction, &QAction::triggered, this, &ImageFrm::closeWindow);
    fileMenu->addSeparator()->setObjectName(QStringLiteral("MNU_F_SP2"));
    // The lettering as a PNG with a transparent ground, and the same cut to the
    // lettering plus 8 px.
    connect(addMenuAction(fileMenu, "MNU_F_P", tr("PNG形式で書き出す(&P)...")), &QAction::triggered, this,
            [this] { exportPngFile(false); });
    connect(addMenuAction(fileMenu, "MNU_F_T", tr("PNG形式で書き出す(余白で切り抜く)(&T)...")),
            &QAction::triggered, this, [this] { exportPngFile(true); });
    // The lettering as outlines, one filled path per layer; a loaded picture
    // has none, so they are off while one is shown.
    vectorExports = {addMenuAction(fileMenu, "MNU_F_V", tr("SVG形式で書き出す(&V)...")),
                     addMenuAction(fileMenu, "MNU_F_D", tr("PDF形式で書き出す(&D)..."))};
    connect(vectorExports[0], &QAction::triggered, this,
            [this] { exportWindowVector(*this, platform, VectorExport::Svg); });
    connect(vectorExports[1], &QAction::triggered, this,
            [this] { exportWindowVector(*this, platform, VectorExport::Pdf); });
    // One resize to the smallest picture that shows all of the lettering.
    connect(addMenuAction(fileMenu, "MNU_F_F", tr("文字に合わせる(&F)")), &QAction::triggered, this,
            &ImageFrm::fitToLettering);

    auto *editMenu = new QMenu(tr("編集(&E)"), this);
    editMenu->setObjectName(QStringLiteral("MNU_E"));
    // Copies the picture, with its alpha, to the clipboard.
    copyAction = addMenuAction(editMenu, "MNU_E_C", tr("コピー(&C)"));
    connect(copyAction, &QAction::triggered, this, &ImageFrm::copyPicture);

    auto *helpMenu = new QMenu(tr("ヘルプ(&H)"), this);
    helpMenu->setObjectName(QStringLiteral("MNU_H"));
    // The About box.
    connect(addMenuAction(helpMenu, "MNU_H_A", tr("バージョン情報(&A)...")), &QAction::triggered, this,
            &ImageFrm::showAboutBox);

    windowMenus = {fileMenu, editMenu, helpMenu};
    // The frame shows a child's menus from the child's own actions.
    for (QMenu *menu : windowMenus)
        addAction(menu->menuAction());
}

QSize ImageFrm::pictureSize() const
{
    return pictureBox->innerSize();
}

QImage ImageFrm::picture() const
{
    if (!loadedPicture)
        return PrintFont(designCopy, settings.decorationType(), pictureSize(), textRasterCache);
    QImage shown(pictureSize(), QImage::Format_RGB32);
    if (shown.isNull())
        return shown;
    shown.fill(toQColor(designCopy.colours[0]));
    QPainter painter(&shown);
    painter.drawImage(QPoint(0, 0), *loadedPicture);
    return shown;
}

QImage ImageFrm::transparentPicture() const
{
    if (loadedFile.isNull())
        return PrintFontTransparent(designCopy, settings.decorationType(), pictureSize(), textRasterCache);
    return loadedFile;
}

void ImageFrm::showLoadedPicture(const PictureLoadResult &loaded)
{
    loadedFile = withGroundChangesShown(loaded.image, loaded.groundXor);
    // The ground is this window's own colour ①, which never changes, so it is laid in once.
    loadedPicture = composeOnGround(loaded.image, designCopy.colours[0], loaded.groundXor);
    for (QAction *action : vectorExports)
        action->setEnabled(false);
    pictureBox->update();
}

void ImageFrm::openPictureFile()
{
    if (const std::optional<QString> path = openPictureIntoWindow(*this, platform))
        windows.fileUsed(*path);
}

void ImageFrm::savePictureFile()
{
    if (const std::optional<QString> path = saveWindowPicture(*this, platform, settings))
        windows.fileUsed(*path);
}

void ImageFrm::exportPngFile(bool croppedToLettering)
{
    exportWindowPng(*this, platform, croppedToLettering ? PngCrop::ToLettering : PngCrop::WholePicture);
}

void ImageFrm::copyPicture()
{
    copyWindowPicture(*this);
}

void ImageFrm::fitToLettering()
{
    fitWindowToLettering(*this, platform.messages);
}

QSize ImageFrm::sizeForPicture(QSize picture) const
{
    const QSize box = picture + QSize(2 * PictureBox::kBorderPixels, 2 * PictureBox::kBorderPixels);
    return {innerExtentFor(box.width(), kPictureWidthMarginTwips),
            innerExtentFor(box.height(), kPictureHeightMarginTwips)};
}

void ImageFrm::closeWindow()
{
    // Inside the frame the sub-window around this widget is what the user sees and closes.
    if (auto *subWindow = qobject_cast<QMdiSubWindow *>(parentWidget()))
        subWindow->close();
    else
        close();
}

void ImageFrm::showAboutBox()
{
    windows.showAbout();
}

bool ImageFrm::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange) {
        // Inside the frame, activation is the sub-window's: the frame's own activation reaches
        // every child window alike and says nothing about which one the user works in.
        if (auto *subWindow = qobject_cast<QMdiSubWindow *>(parentWidget()))
            connect(subWindow, &QMdiSubWindow::windowStateChanged, this, &ImageFrm::subWindowStateChanged,
                    Qt::UniqueConnection);
    } else if (event->type() == QEvent::WindowActivate && isWindow()) {
        activated();
    }
    return QWidget::event(event);
}

// The sub-window around this widget closes it before it closes itself, so one refusal here holds
// both.
void ImageFrm::closeEvent(QCloseEvent *event)
{
    if (modalRuns > 0) {
        closeWhenModalEnds = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

ImageFrm::KeptOpen::KeptOpen(ImageFrm &givenWindow) : window(givenWindow)
{
    ++window.modalRuns;
}

ImageFrm::KeptOpen::~KeptOpen()
{
    if (--window.modalRuns == 0 && window.closeWhenModalEnds) {
        window.closeWhenModalEnds = false;
        window.closeWindow();
    }
}

void ImageFrm::subWindowStateChanged(Qt::WindowStates before, Qt::WindowStates now)
{
    if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive))
        activated();
}

void ImageFrm::activated()
{
    settings.setScratchPictureSize(pictureSize());
}

void ImageFrm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
    settings.setScratchPictureSize(pictureSize());
}

void ImageFrm::layoutChildren()
{
    const int top = twipsToPixels(kPictureTopTwips);
    toolbar->setGeometry(0, 0, width(), top);
    pictureBox->setGeometry(twipsToPixels(kPictureLeftTwips), top,
                            pictureExtent(width(), kPictureWidthMarginTwips),
                            pictureExtent(height(), kPictureHeightMarginTwips));
}

} // namespace glyfana
