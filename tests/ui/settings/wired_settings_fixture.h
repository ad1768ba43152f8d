#pragma once

#include "settings_file_fixture.h"

#include "ui/common/shortcuts.h"
#include "ui/image/image_frm.h"
#include "ui/settings/drop_handler.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace glyfana::testing {

// The settings window with every command hooked up as the program hooks it: the settings-file
// commands, the create command, the shortcuts and the drops.
class WiredSettingsTest : public SettingsFileTest
{
protected:
    void SetUp() override
    {
        SettingsFileTest::SetUp();
        settings->onCreateCommand = [this] { images->createImageWindow(); };
        addSettingsWindowShortcuts(settings->keyedCommands(), settings->textBox());
        acceptSettingsWindowDrops(*settings, *files, *images);
    }

    // The image windows in the frame, in the order they were made.
    QList<ImageFrm *> imageWindows() const
    {
        QList<ImageFrm *> found;
        for (QMdiSubWindow *child : frame->workspace()->subWindowList()) {
            if (auto *window = qobject_cast<ImageFrm *>(child->widget()))
                found << window;
        }
        return found;
    }

    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

} // namespace glyfana::testing
