#pragma once

#include <QByteArrayView>
#include <QStringView>

namespace glyfana {

// The blanks a profile file ignores around names and values: the ASCII spaces and tabs, never an
// ideographic space, which belongs to the text.
constexpr bool isProfileBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
}

inline QStringView trimProfileBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isProfileBlank(text[begin].unicode()))
        ++begin;
    while (end > begin && isProfileBlank(text[end - 1].unicode()))
        --end;
    return text.sliced(begin, end - begin);
}

// The same on the file's bytes: none of the blanks can be the second byte of a double-byte
// character in code page 932 or part of a UTF-8 sequence.
inline QByteArrayView trimProfileBlanks(QByteArrayView bytes)
{
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && isProfileBlank(static_cast<unsigned char>(bytes[begin])))
        ++begin;
    while (end > begin && isProfileBlank(static_cast<unsigned char>(bytes[end - 1])))
        --end;
    return bytes.sliced(begin, end - begin);
}

} // namespace glyfana
