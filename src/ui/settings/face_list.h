#pragma once

#include <QString>
#include <QStringList>

namespace glyfana {

// A family name without the tag " [maker]" that the font database adds to families that several
// font makers share a name for: "Nimbus Sans [UKWN]" is "Nimbus Sans".
QString familyWithoutMaker(const QString &face);

// The font list's entries for the families given: one per family, untagged, in the order of first
// appearance.
QStringList fontListEntries(const QStringList &families);

// The entry of fontList that a face name from a settings file selects: as the face names resolve
// everywhere, and for a tagged name from an older list, its family.
QString listedFaceFor(const QString &face, const QStringList &fontList);

} // namespace glyfana
