/*
 * Strips access keys and a final colon in one pass; an ampersand outside brackets goes alone, so
 * "&Open" gives "Open".
 */
#include "ui/settings/accessible_caption.h"

#include <QRegularExpression>

namespace glyfana {

QString accessibleCaption(const QString &caption)
{
    static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)|&|:$"));
    return QString(caption).remove(accessKey);
}

} // namespace glyfana
