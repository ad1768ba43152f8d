#pragma once

class QLineEdit;
class QObject;

namespace glyfana {

// The keys people's habits expect, given to the windows' own commands. Control with a letter
// never meets an access key, which is Alt with a letter.

// Settings window: Ctrl+O opens and Ctrl+S saves a settings file; Ctrl+Q ends the program from
// any window; Ctrl+Enter in the settings window's text box runs the create command.
void addSettingsWindowShortcuts(QObject &settings, QLineEdit *text);

// Image window: Ctrl+O opens a picture into it, Ctrl+S saves its picture, Ctrl+C copies it and
// Ctrl+W closes the window.
void addImageWindowShortcuts(QObject &window);

} // namespace glyfana
