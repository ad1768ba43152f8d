#include "core/text/mbcs.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

namespace glyfana {

namespace {

// Encodes one code point; empty when code page 932 has no byte sequence for it.
QByteArray encodeCodePoint(char32_t codePoint)
{
    QStringEncoder encoder("Shift_JIS", QStringConverter::Flag::Stateless);
    const char32_t units[1] = {codePoint};
    const QString one = QString::fromUcs4(units, 1);
    QByteArray bytes = encoder.encode(one);
    if (encoder.hasError() || bytes.isEmpty())
        return {};
    // The converter writes its substitution byte for characters it cannot map.
    if (bytes == QByteArrayLiteral("?") && codePoint != U'?')
        return {};
    if (bytes.size() == 1 && static_cast<unsigned char>(bytes[0]) == 0x1A && codePoint != 0x1A)
        return {};
    return bytes;
}

} // namespace

QByteArray toCodePage932(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    for (const char32_t codePoint : text.toUcs4()) {
        const QByteArray bytes = encodeCodePoint(codePoint);
        out += bytes.isEmpty() ? QByteArrayLiteral("?") : bytes;
    }
    return out;
}

QString fromCodePage932(const QByteArray &bytes)
{
    QStringDecoder decoder("Shift_JIS");
    return decoder.decode(bytes);
}

bool isDoubleByte(char32_t codePoint)
{
    return encodeCodePoint(codePoint).size() == 2;
}

int LenMbcs(const QString &text)
{
    int length = 0;
    for (const char32_t codePoint : text.toUcs4()) {
        const qsizetype bytes = encodeCodePoint(codePoint).size();
        length += bytes == 0 ? 1 : static_cast<int>(bytes);
    }
    return length;
}

} // namespace glyfana
