#include "core/ini/profile_file.h"

#include "core/ini/profile_blanks.h"
#include "core/picture/safe_file.h"
#include "core/text/mbcs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

namespace glyfana {

namespace {

const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

bool isAscii(QByteArrayView bytes)
{
    for (const char byte : bytes) {
        if (static_cast<unsigned char>(byte) >= 0x80)
            return false;
    }
    return true;
}

bool isAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

bool isValidUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// The text in code page 932 when every character has its own bytes there, else nothing.
std::optional<QByteArray> inCodePage932(QStringView text)
{
    if (isAscii(text))
        return text.toLatin1();
    // A character the code page lacks comes out as a substitute, so only a text that decodes back
    // to itself was written faithfully.
    QStringEncoder encoder("Shift_JIS", QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError() || fromCodePage932(bytes) != text)
        return std::nullopt;
    return bytes;
}

bool isCodePage932LeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The longest start of the bytes that is at most limit bytes long and ends between characters.
QByteArrayView cutAtCharacter(QByteArrayView bytes, qsizetype limit, bool utf8)
{
    if (bytes.size() <= limit)
        return bytes;
    qsizetype cut = 0;
    if (utf8) {
        cut = limit;
        while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
            --cut;
    } else {
        while (cut < limit) {
            const qsizetype step = isCodePage932LeadByte(static_cast<unsigned char>(bytes[cut])) ? 2 : 1;
            if (cut + step > limit)
                break;
            cut += step;
        }
    }
    return bytes.first(cut);
}

bool holdsLineBreakOrNul(QStringView text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.isNull())
            return true;
    }
    return false;
}

QString tr(const char16_t *text)
{
    return QString::fromUtf16(text);
}

} // namespace

ProfileFile ProfileFile::fromBytes(const QByteArray &bytes)
{
    ProfileFile file;
    QByteArrayView body(bytes);
    if (body.startsWith(kByteOrderMark)) {
        file.m_encoding = Encoding::Utf8WithBom;
        body = body.sliced(kByteOrderMark.size());
    } else if (!isAscii(body) && isValidUtf8(body)) {
        file.m_encoding = Encoding::Utf8;
    }

    file.m_lines.reserve(body.count('\n') + body.count('\r') + 1);
    bool lineEndSeen = false;
    qsizetype start = 0;
    for (qsizetype at = 0; at <= body.size(); ++at) {
        qsizetype endLength = 0;
        if (at < body.size()) {
            if (body[at] == '\n')
                endLength = 1;
            else if (body[at] == '\r')
                endLength = at + 1 < body.size() && body[at + 1] == '\n' ? 2 : 1;
            else
                continue;
        } else if (start == body.size()) {
            break;
        }
        Line line;
        line.text = body.sliced(start, at - start).toByteArray();
        line.end = body.sliced(at, endLength).toByteArray();
        if (!lineEndSeen && endLength > 0) {
            file.m_lineEnd = line.end;
            lineEndSeen = true;
        }
        file.classify(line);
        file.m_lines.append(std::move(line));
        at += endLength - 1;
        start = at + 1;
    }
    return file;
}

ProfileFile::Loaded ProfileFile::load(const QString &path)
{
    Loaded loaded;
    const QFileInfo info(path);
    if (!info.exists())
        return loaded;
    loaded.state = State::Unreadable;
    if (info.isDir()) {
        loaded.error = tr(u"フォルダーです。");
        return loaded;
    }
    // Devices and pipes would block or never end.
    if (!info.isFile()) {
        loaded.error = tr(u"ファイルではありません。");
        return loaded;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        loaded.error = file.errorString();
        return loaded;
    }
    const QByteArray bytes = file.read(kMaximumBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        loaded.error = file.errorString();
        return loaded;
    }
    if (bytes.size() > kMaximumBytes) {
        loaded.error = tr(u"ファイルが大きすぎます。");
        return loaded;
    }
    loaded.state = State::Loaded;
    loaded.file = fromBytes(bytes);
    return loaded;
}

void ProfileFile::classify(Line &line) const
{
    line.kind = Kind::Other;
    line.name.clear();
    line.equalsAt = -1;
    const QByteArrayView trimmed = trimProfileBlanks(QByteArrayView(line.text));
    if (trimmed.startsWith('[')) {
        const QString header = decode(trimmed);
        const qsizetype close = header.indexOf(QLatin1Char(']'));
        if (close > 0) {
            line.kind = Kind::Section;
            line.name = trimProfileBlanks(QStringView(header).sliced(1, close - 1)).toString();
            return;
        }
    }
    if (trimmed.startsWith(';'))
        return;
    // "=" is below every second byte of code page 932, so the first one in the bytes is the
    // first one in the text.
    const qsizetype equals = line.text.indexOf('=');
    if (equals < 0)
        return;
    const QString name =
        trimProfileBlanks(QStringView(decode(QByteArrayView(line.text).first(equals)))).toString();
    if (name.isEmpty())
        return;
    line.kind = Kind::Key;
    line.name = name;
    line.equalsAt = equals;
}

ProfileFile::Place ProfileFile::find(QStringView section, QStringView key) const
{
    section = trimProfileBlanks(section);
    key = trimProfileBlanks(key);
    Place place;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines[i];
        if (line.kind == Kind::Section) {
            // Only the first section of a name counts.
            if (place.section >= 0)
                break;
            if (QStringView(line.name).compare(section, Qt::CaseInsensitive) == 0) {
                place.section = i;
                place.lastKey = i;
            }
            continue;
        }
        if (place.section < 0 || line.kind != Kind::Key)
            continue;
        place.lastKey = i;
        if (place.key < 0 && QStringView(line.name).compare(key, Qt::CaseInsensitive) == 0)
            place.key = i;
    }
    return place;
}

QString ProfileFile::value(QStringView section, QStringView key) const
{
    const Place place = find(section, key);
    if (place.key < 0)
        return {};
    const Line &line = m_lines[place.key];
    QByteArrayView value = QByteArrayView(line.text).sliced(line.equalsAt + 1);
    if (const qsizetype nul = value.indexOf('\0'); nul >= 0)
        value = value.first(nul);
    value = trimProfileBlanks(value);
    return decode(cutAtCharacter(value, kMaximumValueBytes, m_encoding != Encoding::CodePage932));
}

bool ProfileFile::contains(QStringView section, QStringView key) const
{
    return find(section, key).key >= 0;
}

ProfileResult ProfileFile::setValue(QStringView section, QStringView key, QStringView value)
{
    section = trimProfileBlanks(section);
    key = trimProfileBlanks(key);
    if (section.isEmpty() || section.contains(QLatin1Char(']')) || holdsLineBreakOrNul(section))
        return {false, tr(u"セクション名「%1」は書き込めません。").arg(section)};
    if (key.isEmpty() || key.contains(QLatin1Char('=')) || key.startsWith(QLatin1Char(';')) ||
        key.startsWith(QLatin1Char('[')) || holdsLineBreakOrNul(key))
        return {false, tr(u"キー名「%1」は書き込めません。").arg(key)};
    if (holdsLineBreakOrNul(value))
        return {false, tr(u"キー「%1」の値は改行を含むため書き込めません。").arg(key)};

    if (m_encoding == Encoding::CodePage932 &&
        !(inCodePage932(section) && inCodePage932(key) && inCodePage932(value)))
        convertToUtf8();

    const Place place = find(section, key);
    if (place.key >= 0) {
        Line &line = m_lines[place.key];
        line.text = line.text.first(line.equalsAt + 1) + encode(value);
        return {true, {}};
    }

    Line added;
    added.text = encode(key) + '=' + encode(value);
    added.end = m_lineEnd;
    classify(added);
    if (place.section >= 0) {
        Line &previous = m_lines[place.lastKey];
        if (previous.end.isEmpty())
            previous.end = m_lineEnd;
        m_lines.insert(place.lastKey + 1, std::move(added));
        return {true, {}};
    }

    endLastLine();
    Line header;
    header.text = '[' + encode(section) + ']';
    header.end = m_lineEnd;
    classify(header);
    m_lines.append(std::move(header));
    m_lines.append(std::move(added));
    return {true, {}};
}

QByteArray ProfileFile::bytes() const
{
    QByteArray out;
    if (m_encoding == Encoding::Utf8WithBom)
        out += kByteOrderMark;
    for (const Line &line : m_lines)
        out += line.text + line.end;
    return out;
}

ProfileResult ProfileFile::save(const QString &path) const
{
    const WriteResult written = saveBytes(path, SaveRule::RegularFilesOnly, bytes());
    if (!written.ok)
        return ProfileResult{
            false,
            tr(u"「%1」に書き込めませんでした。\n%2").arg(QDir::toNativeSeparators(path), written.error)};
    return {true, {}};
}

QString ProfileFile::decode(QByteArrayView bytes) const
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    if (m_encoding == Encoding::CodePage932)
        return fromCodePage932(bytes.toByteArray());
    return QString::fromUtf8(bytes);
}

QByteArray ProfileFile::encode(QStringView text) const
{
    if (m_encoding == Encoding::CodePage932) {
        if (std::optional<QByteArray> bytes = inCodePage932(text))
            return *bytes;
        return toCodePage932(text.toString());
    }
    return text.toUtf8();
}

void ProfileFile::convertToUtf8()
{
    for (Line &line : m_lines)
        line.text = decode(line.text).toUtf8();
    m_encoding = Encoding::Utf8;
    for (Line &line : m_lines)
        classify(line);
}

void ProfileFile::endLastLine()
{
    if (!m_lines.isEmpty() && m_lines.last().end.isEmpty())
        m_lines.last().end = m_lineEnd;
}

} // namespace glyfana
