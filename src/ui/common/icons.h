#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>

#include <functional>

namespace glyfana {

// The program's own pictures, drawn in code so that no image file ships with it.

// An icon drawn for screens of one and of two device pixels to each logical one: draw makes the
// picture for a whole ratio, its device pixel ratio set to it.
QIcon iconAtRatios(const std::function<QPixmap(int ratio)> &draw);

// The frame window's icon, 32 × 32 and 16 × 16, and 64 × 64 for the About box on a screen of
// ratio 2: a red character outlined in white and blue.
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
