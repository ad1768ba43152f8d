#pragma once

#include "cli/render_options.h"

#include <cstddef>

namespace glyfana {

// Draws one picture per text of the --batch file into the --out-dir folder and returns the exit
// status. Everything that can be refused (the file, a text with nothing to crop to, the folder)
// is checked before the first picture is written; a write that fails later stops the run with
// status 1 and keeps the pictures written before it. Progress goes to stderr when it is a terminal.
int renderBatch(const RenderOptions &options);

// How many pictures a batch draws at once: as asked, else one per processor, fewer where the
// pictures in the making would hold more than a quarter of the machine's memory, never more than
// there are pictures, and, asked for or not, no more than fit in the address space the process
// may take (RLIMIT_AS).
int jobsFor(int asked, qint64 largestPicturePixels, std::size_t pictures);

} // namespace glyfana
