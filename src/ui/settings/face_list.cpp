/*
 * Reduces family names to untagged font list entries and matches stored face names against such a
 * list.
 */
#include "ui/settings/face_list.h"

#include "core/text/face_names.h"

#include <QRegularExpression>
#include <QSet>

namespace glyfana {

QString familyWithoutMaker(const QString &face)
{
    static const QRegularExpression makerTag(QStringLiteral(R"(\s+\[[^\[\]]*\]$)"));
    const QString family = QString(face).remove(makerTag);
    // A name that is nothing but a tag, like " [X]", would come out empty, so it stays whole.
    return family.isEmpty() ? face : family;
}

QStringList fontListEntries(const QStringList &families)
{
    QStringList entries;
    QSet<QString> seen;
    for (const QString &family : families) {
        const QString entry = familyWithoutMaker(family);
        // "Foo [A]" and "Foo [B]" both give "Foo"; the first sets its place.
        if (!seen.contains(entry)) {
            seen.insert(entry);
            entries << entry;
        }
    }
    return entries;
}

QString listedFaceFor(const QString &face, const QStringList &fontList)
{
    const QString listed = resolveFaceName(face, fontList);
    // The tag is dropped only when the full name finds nothing.
    return listed.isEmpty() ? resolveFaceName(familyWithoutMaker(face), fontList) : listed;
}

} // namespace glyfana
