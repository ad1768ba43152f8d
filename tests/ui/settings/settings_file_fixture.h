/*
 * Sets up the window, commands and temporary folder for tests that save and open files. A test
 * queues the dialog's answer, triggers an action by its object name, then checks the window, the
 * messages and the letters gathered in redraws. The image and settings-file commands are made
 * before the toolbar's open command, which is constructed from both.
 */
#pragma once

#include "support/file_helpers.h"

#include "settings_window_fixture.h"
#include "window_state.h"

#include "core/render/colour.h"
#include "ui/image/image_commands.h"
#include "ui/settings/colour_button.h"
#include "ui/settings/settings_file_commands.h"
#include "ui/settings/settings_toolbar.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <memory>

namespace glyfana::testing {

// The settings window with its settings-file commands and the toolbar's open command hooked up
// as the program hooks them, and a folder for files.
class SettingsFileTest : public SettingsWindowTest
{
protected:
    void SetUp() override
    {
        SettingsWindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        images = std::make_unique<ImageCommands>(platform, *settings, *frame, *settings->textBox());
        files = std::make_unique<SettingsFileCommands>(*settings, platform);
        toolbarOpen = std::make_unique<SettingsToolbarOpen>(*settings, platform, *files, *images);
        connectSettingsFileCommands(*settings, *files, *toolbarOpen);
        // Files the image windows open go to the recent files, as in the program.
        frame->onFileUsed = [this](const QString &path) { settings->recordRecentFile(path); };
        // Drops letters recorded during setup, so a test sees only the redraws of its own steps.
        redraws.clear();
    }

    QString pathIn(const QString &name) const { return folder.filePath(name); }

    static void writeFile(const QString &path, const QByteArray &bytes) { testing::writeFile(path, bytes); }
    static QByteArray fileBytes(const QString &path) { return testing::readAll(path); }

    void trigger(const char *name)
    {
        QAction *action = settings->findChild<QAction *>(QLatin1String(name));
        // A failed assertion leaves only this function; the calling test carries on.
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }

    void saveThroughMenu(const QString &path)
    {
        // The answer must be queued first, because the command asks for its path while the action
        // runs.
        dialogs.answerOk(path);
        trigger("MNU_F_S");
    }

    void openThroughMenu(const QString &path)
    {
        dialogs.answerOk(path);
        trigger("MNU_F_O");
    }

    void openThroughToolbar(const QString &path)
    {
        dialogs.answerOk(path);
        trigger("Toolbar1_Button1");
    }

    // A face of the list other than the one selected now.
    QString otherFace() const
    {
        QComboBox *faces = settings->faceList();
        // Index 0 gives the last face, any other index the first. The list needs two faces, or the
        // selected one comes back.
        return faces->itemText(faces->currentIndex() == 0 ? faces->count() - 1 : 0);
    }

    void selectFace(const QString &face)
    {
        settings->faceList()->setCurrentIndex(settings->faceList()->findText(face, Qt::MatchExactly));
    }

    long redrawsOf(char kind) const { return std::count(redraws.begin(), redraws.end(), kind); }

    QTemporaryDir folder;
    // Members are destroyed in reverse order, so toolbarOpen goes before the files and images it
    // was constructed from.
    std::unique_ptr<ImageCommands> images;
    std::unique_ptr<SettingsFileCommands> files;
    std::unique_ptr<SettingsToolbarOpen> toolbarOpen;
};

} // namespace glyfana::testing
