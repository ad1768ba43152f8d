#pragma once

#include <QString>
#include <QStringList>

namespace glyfana {

// The font list the program offers: the installed families, in the font database's order.
QStringList screenFontFamilies();

// The installed faces that stand in for a usual Windows face, best first; empty for other names.
QStringList standInsFor(const QString &windowsFace);

// The entry of fontList that a face name selects: the name itself when listed, else the first
// listed stand-in of a usual Windows face, else an empty string (the face is not available).
QString resolveFaceName(const QString &face, const QStringList &fontList);

// Lets QFont find the stand-ins under the Windows names, so fonts made from stored or fixed face
// names draw in the stand-in. Safe to call more than once.
void installFaceSubstitutions();

} // namespace glyfana
