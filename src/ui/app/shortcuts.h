#pragma once

namespace glyfana {

class ImageFrm;
class MainFrm;

// The keys people's habits expect, given to the windows' own commands. Control with a letter
// never meets an access key, which is Alt with a letter.

// Settings window: Ctrl+O opens and Ctrl+S saves a settings file; Ctrl+Q ends the program from
// any window; Ctrl+Enter in the text box Text1(0) runs the create command.
void addSettingsWindowShortcuts(MainFrm &settings);

// Image window: Ctrl+O opens a picture into it, Ctrl+S saves its picture, Ctrl+C copies it and
// Ctrl+W closes the window.
void addImageWindowShortcuts(ImageFrm &window);

} // namespace glyfana
