/*
 * Reads standard input to its end through the system call, bounded by a limit, and for --text -
 * turns the bytes into text. A failure comes back as a message with no data.
 */
#include "cli/standard_input.h"

#include <QStringDecoder>

#include <cerrno>
#include <unistd.h>

namespace glyfana {

StandardInputBytes readStandardInput(qsizetype limit)
{
    StandardInputBytes read;
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(0, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {{}, qt_error_string(errno)};
        if (got == 0)
            return read;
        // Checked before appending, so the buffer never exceeds the limit; exactly limit bytes are
        // still accepted.
        if (read.bytes.size() + got > limit)
            return {{},
                    QStringLiteral("standard input holds more than ") +
                        QString::number(limit / (1024 * 1024)) + QStringLiteral(" MB")};
        read.bytes.append(block, got);
    }
}

StandardInputText readTextFromStandardInput()
{
    const StandardInputBytes read = readStandardInput(kMaxTextBytes);
    if (!read.error.isEmpty())
        return {{}, read.error, 1};
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The conversion to QString is what runs the decoder, so hasError has to be asked afterwards.
    QString text = decoder(read.bytes);
    if (decoder.hasError())
        return {{}, QStringLiteral("standard input is not UTF-8 text"), 1};
    // CRLF is tested first, or a carriage return would stay behind. "a\n\n" keeps one line end.
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    else if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return {text, {}, 0};
}

} // namespace glyfana
