#pragma once

#include <QCursor>
#include <QIcon>

namespace glyfana {

// The program's own pictures, drawn in code so that no image file ships with it.

// The frame window's icon, 32 × 32 and 16 × 16: a red character outlined in white and blue.
QIcon glyfanaIcon();

// Settings toolbar: an open yellow folder with a curved arrow above it.
QIcon openFolderArrowIcon();

// Settings and image toolbars: a floppy disk.
QIcon floppyIcon();

// Settings toolbar: a red character with a white outline on a 15 × 15 blue ground.
QIcon letteringSampleIcon();

// Image toolbar: a folder opening.
QIcon openFolderIcon();

// The image window's own icon, 16 × 16: a red character outlined in white on blue.
QIcon imageWindowIcon();

// Image toolbar: the character on a blue ground with corner marks drawn close about it.
QIcon fitToLetteringIcon();

// The pointer over links: a pointing hand, 32 × 32, its fingertip (the hot spot) at (12, 1).
QCursor handCursor();

} // namespace glyfana
