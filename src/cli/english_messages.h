#pragma once

class QCoreApplication;

namespace glyfana {

// Makes every sentence the renderer prints English whatever the locale: the core's texts through
// their English translations, and the system's reasons (as for a failed write) in its C wording.
void useEnglishMessages(QCoreApplication &app);

} // namespace glyfana
