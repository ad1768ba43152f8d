#pragma once

class QAction;
class QLineEdit;

namespace glyfana {

// The keys people's habits expect, given to the windows' own commands. Control with a letter
// never meets an access key, which is Alt with a letter.

// The settings window's commands that take a key; none may be missing.
struct SettingsWindowCommands
{
    QAction *openSettings = nullptr;
    QAction *saveSettings = nullptr;
    QAction *exitProgram = nullptr;
    QAction *create = nullptr;
};

// Settings window: Ctrl+O opens and Ctrl+S saves a settings file; Ctrl+Q ends the program from
// any window; Ctrl+Enter in the settings window's text box runs the create command.
void addSettingsWindowShortcuts(const SettingsWindowCommands &commands, QLineEdit *text);

// An image window's commands that take a key; none may be missing.
struct ImageWindowCommands
{
    QAction *openPicture = nullptr;
    QAction *savePicture = nullptr;
    QAction *closeWindow = nullptr;
    QAction *copyPicture = nullptr;
};

// Image window: Ctrl+O opens a picture into it, Ctrl+S saves its picture, Ctrl+C copies it and
// Ctrl+W closes the window.
void addImageWindowShortcuts(const ImageWindowCommands &commands);

} // namespace glyfana
