#pragma once

#include <QString>

namespace glyfana {

// Hands a link (a web address, a mailto: link, a document) to the desktop's opener.
class LinkLauncher
{
public:
    virtual ~LinkLauncher() = default;
    // The opener's result in the shell's terms: above 32 is success, 32 or less an error code.
    virtual int open(const QString &target) = 0;
};

} // namespace glyfana
