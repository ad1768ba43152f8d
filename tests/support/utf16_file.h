#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

namespace glyfana::testing {

// The text as UTF-16LE with its byte-order mark, as Windows programs that write Unicode profile
// files leave them: one unit after the other, low byte first.
inline QByteArray utf16LeFile(const QString &text)
{
    QByteArray bytes("\xFF\xFE");
    for (const QChar c : text) {
        bytes += static_cast<char>(c.unicode() & 0xFF);
        bytes += static_cast<char>(c.unicode() >> 8);
    }
    return bytes;
}

} // namespace glyfana::testing
