/*
 * Turns three texts fixed at build time from UTF-8 into strings for the About box.
 */
#include "ui/about/about_links.h"

namespace glyfana {

QString aboutHomepage()
{
    return QString::fromUtf8(GLYFANA_HOMEPAGE);
}

QString aboutMailAddress()
{
    return QString::fromUtf8(GLYFANA_MAIL);
}

QString aboutNotice()
{
    return QString::fromUtf8(GLYFANA_NOTICE);
}

} // namespace glyfana
