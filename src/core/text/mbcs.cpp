#include "core/text/mbcs.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <limits>
#include <mutex>
#include <shared_mutex>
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
// default face's name is all double-byte). The answers are kept for the whole process as they are
// asked for, up to a few thousand; a character is converted without holding the store's lock.
QByteArray encodeCodePoint(char32_t codePoint)
{
    constexpr std::size_t kKeptAnswers = 4096;
    static std::shared_mutex lock;
    static std::unordered_map<char32_t, QByteArray> known;
    {
        const std::shared_lock reading(lock);
        if (const auto found = known.find(codePoint); found != known.end())
            return found->second;
    }
    const QByteArray bytes = convertCodePoint(codePoint);
    const std::unique_lock writing(lock);
    if (known.size() >= kKeptAnswers)
        known.clear();
    known.emplace(codePoint, bytes);
    return bytes;
}

} // namespace

QByteArray toCodePage932(const QString &text)
{
    return toCodePage932(text, std::numeric_limits<qsizetype>::max());
}

QByteArray toCodePage932(const QString &text, qsizetype mostBytes)
{
    QByteArray out;
    out.reserve(std::min(text.size() * 2, mostBytes));
    for (const char32_t codePoint : text.toUcs4()) {
        QByteArray bytes = encodeCodePoint(codePoint);
        if (bytes.isEmpty())
            bytes = QByteArrayLiteral("?");
        if (bytes.size() > mostBytes - out.size())
            break;
        out += bytes;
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
