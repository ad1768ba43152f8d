#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace glyfana {

// The faces the program offers: one entry per installed family, named by the family name its
// font file gives in English (as Windows names faces), so the list reads the same in every
// language; no foundry tags, no duplicates, sorted without regard to case (the same order in
// every language).
QStringList installedFaceNames();

// The list as installedFaceNames last read it, without asking the font database again (which
// takes its lock and lists every family): for drawing, where a face found there needs no more.
QStringList lastFaceNames();

// The font list the program offers everywhere a face is chosen or looked up: installedFaceNames.
QStringList screenFontFamilies();

// The family a database entry names without the font maker's tag: "C059 [UKWN]" gives "C059".
QString withoutFoundryTag(const QString &family);

// The English family name a font's 'name' table holds (Windows platform first), or an empty
// string when the table holds none.
QString englishFamilyName(const QByteArray &nameTable);

// The usual Windows faces that resolve to installed stand-ins, in the order of their table.
QStringList usualWindowsFaces();

// Every family name a font's 'name' table holds, in every language (family and typographic
// family), each once: the names fontconfig knows the family by.
QStringList familyNames(const QByteArray &nameTable);

// The installed faces that stand in for a usual Windows face (matched without regard to case),
// best first; empty for other names.
QStringList standInsFor(const QString &windowsFace);

// The entry of fontList that a face name selects: the name itself when listed, else the listed
// entry that differs from it only in case, else the family of a name with a foundry tag, else the
// listed entry of the installed family that goes by that name in another language ("IPA明朝" is
// IPAMincho), else the first listed stand-in of a usual Windows face, else an empty string (the
// face is not available).
QString resolveFaceName(const QString &face, const QStringList &fontList);

// Lets QFont find the stand-ins under the Windows names, so fonts made from stored or fixed face
// names draw in the stand-in. Safe to call more than once.
void installFaceSubstitutions();

} // namespace glyfana
