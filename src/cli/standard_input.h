#pragma once

#include <QByteArray>
#include <QString>

namespace glyfana {

// Bytes read from standard input, at most limit of them: more is refused as soon as it is read, so
// an endless stream costs no more than the limit.
struct StandardInputBytes
{
    QByteArray bytes;
    QString error;
};
StandardInputBytes readStandardInput(qsizetype limit);

// --text -: UTF-8 of at most 1 MB, one final line end (LF or CRLF) dropped.
constexpr qsizetype kMaxTextBytes = 1024 * 1024;
struct StandardInputText
{
    QString text;
    QString error;
    int exitStatus = 0;
};
StandardInputText readTextFromStandardInput();

} // namespace glyfana
