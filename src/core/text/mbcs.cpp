#include "core/text/mbcs.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <unordered_map>

namespace glyfana {

namespace {

// Encodes one code point with a converter of its own; empty when code page 932 has no byte
// sequence for it.
QByteArray convertCodePoint(char32_t codePoint)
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

// Making a converter costs more than the rest of a preview redraw and takes the converter
// library's lock, which every thread of a batch would queue for at each font it makes (the
// default face's name is all double-byte). The answers are kept per thread: the ASCII ones from
// the start, the others as they are asked for, up to a few thousand.
QByteArray encodeCodePoint(char32_t codePoint)
{
    if (codePoint < 0x80) {
        thread_local const std::array<QByteArray, 0x80> ascii = [] {
            std::array<QByteArray, 0x80> table;
            for (char32_t c = 0; c < 0x80; ++c)
                table[c] = convertCodePoint(c);
            return table;
        }();
        return ascii[codePoint];
    }
    constexpr std::size_t kKeptAnswers = 4096;
    thread_local std::unordered_map<char32_t, QByteArray> known;
    if (const auto found = known.find(codePoint); found != known.end())
        return found->second;
    if (known.size() >= kKeptAnswers)
        known.clear();
    return known.emplace(codePoint, convertCodePoint(codePoint)).first->second;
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
