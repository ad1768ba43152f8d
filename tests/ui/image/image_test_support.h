#pragma once

#include "core/render/colour.h"
#include "core/render/print_font.h"
#include "ui/common/settings_access.h"
#include "ui/image/image_commands.h"
#include "ui/image/image_frm.h"
#include "ui/platform/scripted_platform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <vector>

namespace glyfana::testing {

// Five colours far apart, so that a pixel tells which slot painted it.
inline ColourSet distinctColours()
{
    return {rgbColour(250, 240, 230), rgbColour(255, 0, 0), rgbColour(0, 160, 0), rgbColour(0, 0, 255),
            rgbColour(255, 200, 0)};
}

inline ImageDesign sampleDesign(const QString &text)
{
    ImageDesign design;
    design.ImageSpec.FaceName = QStringLiteral("IPAPGothic");
    design.ImageSpec.Size = 30;
    design.ImageSpec.Aspect = 100;
    design.ImageText = text;
    design.Bordering = 3;
    design.Solid = 5;
    design.colours = distinctColours();
    return design;
}

// The settings window as image windows see it: a design that tests change at will, the option
// button that is set, and the scratch picture with the sizes it was given.
class FakeSettings : public SettingsAccess
{
public:
    explicit FakeSettings(QLineEdit &givenText) : text(givenText) {}

    ImageDesign imageDesign() const override
    {
        ImageDesign copy = design;
        copy.ImageText = text.text();
        return copy;
    }
    int decorationType() const override
    {
        ++typeReads;
        return type;
    }
    QImage &scratchPicture() override { return scratch; }
    void setScratchPictureSize(QSize pixels) override
    {
        scratchSizes.push_back(pixels);
        scratch = QImage(pixels, QImage::Format_RGB32);
        // A colour no test design uses, so a copy that did not happen shows.
        scratch.fill(QColor(1, 2, 3));
    }

    ImageDesign design = sampleDesign(QString());
    int type = 1;
    mutable int typeReads = 0;
    QImage scratch;
    std::vector<QSize> scratchSizes;

private:
    QLineEdit &text;
};

// The frame: a workspace of sub-windows, counted with the frame, the settings window and the
// About box while it is open.
class FakeAppWindows : public AppWindows
{
public:
    FakeAppWindows()
    {
        area.resize(900, 700);
        area.show();
    }
    int loadedWindowCount() const override
    {
        return 2 + (aboutOpen ? 1 : 0) + static_cast<int>(area.subWindowList().size());
    }
    void addChildWindow(QWidget *window) override { area.addSubWindow(window)->show(); }
    void showAbout() override { ++aboutRequests; }
    void fileUsed(const QString &path) override { usedFiles.push_back(path); }
    void openInNewWindows(const QStringList &paths) override { openedInNewWindows << paths; }

    QMdiArea area;
    bool aboutOpen = false;
    int aboutRequests = 0;
    std::vector<QString> usedFiles;
    QStringList openedInNewWindows;
};

class ImageWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // Closed sub-windows go away with the deferred deletes, as they would in the event loop.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QString pathIn(const QString &name) const { return folder.filePath(name); }

    ImageFrm *createWith(const QString &text)
    {
        text1.setText(text);
        return commands.createImageWindow();
    }

    ScriptedDialogs dialogs;
    RecordingMessageBoxes messages;
    ScriptedLinkLauncher links;
    Platform platform{dialogs, messages, links};
    // The settings window around its text box textBox().
    QWidget settingsWindow;
    QLineEdit text1{&settingsWindow};
    FakeSettings settings{text1};
    FakeAppWindows windows;
    ImageCommands commands{platform, settings, windows, text1};
    QTemporaryDir folder;
};

// The picture box's inside as it was just painted on screen.
inline QImage paintedPicture(ImageFrm &window)
{
    auto *box = window.findChild<QWidget *>(QStringLiteral("Picture1"));
    if (!box)
        return {};
    const QImage grabbed = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return grabbed.copy(QRect(QPoint(2, 2), window.pictureSize()));
}

inline QRgb rgbOf(Colour colour)
{
    return toQColor(colour).rgb();
}

} // namespace glyfana::testing
