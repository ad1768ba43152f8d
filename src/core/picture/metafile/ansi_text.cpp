/*
 * Decodes ANSI text one character at a time, so that advances given per byte can be reassigned to
 * the UTF-16 units that come out. The character set picks both the code page and whether two-byte
 * characters are looked for. Face names take the same path without advances, cut at their first
 * zero byte.
 */
#include "core/picture/metafile/ansi_text.h"

#include <QStringDecoder>

namespace glyfana::metafile {

namespace {

struct CodePage
{
    const char *name;
    bool doubleByte;
};

CodePage codePageFor(std::uint8_t charSet)
{
    switch (charSet) {
    case SHIFTJIS_CHARSET:
        return {"windows-31j", true};
    case HANGUL_CHARSET:
        return {"windows-949", true};
    case GB2312_CHARSET:
        return {"GBK", true};
    case CHINESEBIG5_CHARSET:
        return {"Big5", true};
    case 161:
        return {"windows-1253", false};
    case 162:
        return {"windows-1254", false};
    case 163:
        return {"windows-1258", false};
    case 177:
        return {"windows-1255", false};
    case 178:
        return {"windows-1256", false};
    case 186:
        return {"windows-1257", false};
    case 204:
        return {"windows-1251", false};
    case 222:
        return {"windows-874", false};
    case 238:
        return {"windows-1250", false};
    default:
        return {"windows-1252", false};
    }
}

// Under SHIFTJIS_CHARSET the bytes 0xA0 to 0xDF are left out, since half-width katakana there take
// a single byte: 0xB1 stands alone, while 0x82 takes the next byte with it.
bool isLeadByte(std::uint8_t charSet, unsigned char byte)
{
    if (charSet == SHIFTJIS_CHARSET)
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    return byte >= 0x81 && byte <= 0xFE;
}

} // namespace

DecodedText decodeAnsiText(const QByteArray &bytes, const QList<double> &byteAdvances, std::uint8_t charSet)
{
    const CodePage page = codePageFor(charSet);
    QStringDecoder decoder(page.name, QStringConverter::Flag::Stateless);
    DecodedText decoded;
    const bool withAdvances = !byteAdvances.isEmpty();
    for (qsizetype i = 0; i < bytes.size();) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        // A lead byte that ends the text has no partner and is decoded alone.
        const qsizetype length = page.doubleByte && isLeadByte(charSet, byte) && i + 1 < bytes.size() ? 2 : 1;
        QString piece = decoder.isValid() ? decoder.decode(bytes.mid(i, length)) : QString();
        // A replacement character keeps a unit in the text for the advance of bytes that decode to
        // nothing.
        if (piece.isEmpty())
            piece = QString(QChar::ReplacementCharacter);
        double advance = 0.0;
        for (qsizetype k = i; k < i + length && k < byteAdvances.size(); ++k)
            advance += byteAdvances[k];
        decoded.text += piece;
        // The first unit takes the whole advance and further units take zero, so text and advances
        // stay equally long. Shift-JIS bytes 0x82 0xA0 with advances 5 and 7 give one unit
        // advancing by 12.
        if (withAdvances) {
            decoded.advances << advance;
            for (qsizetype k = 1; k < piece.size(); ++k)
                decoded.advances << 0.0;
        }
        i += length;
    }
    return decoded;
}

QString decodeAnsiFaceName(const QByteArray &bytes, std::uint8_t charSet)
{
    const qsizetype end = bytes.indexOf('\0');
    return decodeAnsiText(end < 0 ? bytes : bytes.left(end), {}, charSet).text;
}

} // namespace glyfana::metafile
