#include "core/ini/profile_file.h"

#include "core/ini/profile_blanks.h"
#include "core/picture/safe_file.h"
#include "core/text/mbcs.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace glyfana {

namespace {

const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");
const QByteArray kUtf16LeByteOrderMark = QByteArrayLiteral("\xFF\xFE");

QByteArray utf16LeOf(const QByteArray &utf8)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringConverter::Flag::Stateless);
    return encoder.encode(QString::fromUtf8(utf8));
}

// The text after a UTF-16LE mark in UTF-8, when it is whole UTF-16 that comes back from UTF-8
// unit for unit: a file with an odd byte or a lone surrogate would not be written back as it was
// read, so it is taken as bytes like any other file.
std::optional<QByteArray> utf16LeAsUtf8(QByteArrayView bytes)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf16LE, QStringConverter::Flag::Stateless);
    QByteArray utf8 = QString(decoder.decode(bytes)).toUtf8();
    if (decoder.hasError() || utf16LeOf(utf8) != bytes)
        return std::nullopt;
    return utf8;
}

// One pair of matching quotes around a value is no part of it; a lone quote or quotes that
// differ stay.
QByteArrayView withoutQuotes(QByteArrayView value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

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

// Decoded in pieces that end before the first byte of a character, so that checking a large file
// never holds all of its text at once.
bool isValidUtf8(QByteArrayView bytes)
{
    constexpr qsizetype kPiece = 64 * 1024;
    for (qsizetype at = 0; at < bytes.size();) {
        qsizetype end = std::min(at + kPiece, bytes.size());
        for (int back = 0; back < 3 && end < bytes.size() && end > at + 1 &&
                           (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80;
             ++back)
            --end;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        const QString piece = decoder.decode(bytes.sliced(at, end - at));
        if (decoder.hasError())
            return false;
        at = end;
    }
    return true;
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

// The length of the line end at the start of the bytes: 2 for "\r\n", 1 for "\r" or "\n", else 0.
qsizetype lineEndLength(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return 0;
    if (bytes[0] == '\n')
        return 1;
    if (bytes[0] == '\r')
        return bytes.size() > 1 && bytes[1] == '\n' ? 2 : 1;
    return 0;
}

// The length of the text before the first line end.
qsizetype textLengthOf(QByteArrayView bytes)
{
    const auto end = std::find_if(bytes.begin(), bytes.end(), [](char c) { return c == '\n' || c == '\r'; });
    return end - bytes.begin();
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

ProfileFile ProfileFile::fromBytes(const QByteArray &bytes)
{
    ProfileFile file;
    std::optional<QByteArray> utf16Text;
    if (bytes.startsWith(kUtf16LeByteOrderMark))
        utf16Text = utf16LeAsUtf8(QByteArrayView(bytes).sliced(kUtf16LeByteOrderMark.size()));
    if (utf16Text) {
        file.m_encoding = Encoding::Utf16LeWithBom;
        file.m_text = std::move(*utf16Text);
    } else if (bytes.startsWith(kByteOrderMark)) {
        file.m_encoding = Encoding::Utf8WithBom;
        file.m_text = bytes.sliced(kByteOrderMark.size());
    } else {
        file.m_text = bytes;
        if (!isAscii(bytes) && isValidUtf8(bytes))
            file.m_encoding = Encoding::Utf8;
    }
    const QByteArrayView text(file.m_text);
    const qsizetype firstEnd = textLengthOf(text);
    if (firstEnd < text.size())
        file.m_lineEnd = text.sliced(firstEnd, lineEndLength(text.sliced(firstEnd))).toByteArray();
    file.indexLines();
    return file;
}

ProfileFile::Loaded ProfileFile::load(const QString &path)
{
    Loaded loaded;
    const OpenedForReading opened = openRegularFileForReading(path);
    if (opened.refusal == ReadRefusal::Missing)
        return loaded;
    loaded.state = State::Unreadable;
    switch (opened.refusal) {
    case ReadRefusal::None:
    case ReadRefusal::Missing:
        break;
    case ReadRefusal::Folder:
        loaded.error = {"ProfileFile", QT_TRANSLATE_NOOP("ProfileFile", "フォルダーです。")};
        return loaded;
    case ReadRefusal::NotRegularFile:
        loaded.error = {"ProfileFile", QT_TRANSLATE_NOOP("ProfileFile", "ファイルではありません。")};
        return loaded;
    case ReadRefusal::Unopenable:
        loaded.error = errorText(opened.error);
        return loaded;
    }
    const int descriptor = opened.descriptor;
    const auto closeDescriptor = qScopeGuard([descriptor] { ::close(descriptor); });
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        loaded.error = file.errorString();
        return loaded;
    }
    if (opened.size > kMaximumBytes) {
        loaded.error = {"ProfileFile", QT_TRANSLATE_NOOP("ProfileFile", "ファイルが大きすぎます。")};
        return loaded;
    }
    const QByteArray bytes = file.read(kMaximumBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        loaded.error = file.errorString();
        return loaded;
    }
    if (bytes.size() > kMaximumBytes) {
        loaded.error = {"ProfileFile", QT_TRANSLATE_NOOP("ProfileFile", "ファイルが大きすぎます。")};
        return loaded;
    }
    loaded.state = State::Loaded;
    loaded.file = fromBytes(bytes);
    return loaded;
}

// The index is reserved for every line that may be an entry before it is made: grown step by step
// it would be copied, and a file of short keys would cost twice its index.
void ProfileFile::indexLines()
{
    const QByteArrayView text(m_text);
    qsizetype candidates = 0;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype length = textLengthOf(text.sliced(at));
        const QByteArrayView line = text.sliced(at, length);
        if (trimProfileBlanks(line).startsWith('[') || line.contains('='))
            ++candidates;
        at += length + lineEndLength(text.sliced(at + length));
    }
    m_entries.reserve(candidates);

    // One decoder for all lines: making one for each line would cost more than reading the file.
    QStringDecoder codePage932("Shift_JIS");
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype length = textLengthOf(text.sliced(at));
        const qsizetype endLength = lineEndLength(text.sliced(at + length));
        if (std::optional<Entry> entry = classify(at, length, endLength, &codePage932))
            m_entries.append(*entry);
        at += length + endLength;
    }
}

std::optional<ProfileFile::Entry> ProfileFile::classify(qsizetype start, qsizetype length,
                                                        qsizetype endLength, QStringDecoder *codePage932)
{
    const auto decodeName = [&](QByteArrayView bytes) {
        if (!codePage932 || m_encoding != Encoding::CodePage932 || isAscii(bytes))
            return decode(bytes);
        codePage932->resetState();
        return QString(codePage932->decode(bytes));
    };
    const QByteArrayView line = QByteArrayView(m_text).sliced(start, length);
    Entry entry;
    entry.start = start;
    entry.endLength = static_cast<std::uint8_t>(endLength);
    const auto nameFrom = [&](QStringView decoded) {
        entry.nameInText = false;
        entry.nameAt = static_cast<std::int32_t>(m_names.size());
        entry.nameLength = static_cast<std::int32_t>(decoded.size());
        m_names.append(decoded);
    };
    const auto nameInLine = [&](QByteArrayView name) {
        entry.nameAt = static_cast<std::int32_t>(name.data() - line.data());
        entry.nameLength = static_cast<std::int32_t>(name.size());
    };

    const QByteArrayView trimmed = trimProfileBlanks(line);
    if (trimmed.startsWith('[')) {
        entry.kind = Kind::Section;
        if (isAscii(trimmed)) {
            const qsizetype close = trimmed.indexOf(']');
            if (close > 0) {
                nameInLine(trimProfileBlanks(trimmed.sliced(1, close - 1)));
                return entry;
            }
        } else {
            // In code page 932 a "]" byte may be the second byte of a character.
            const QString header = decodeName(trimmed);
            const qsizetype close = header.indexOf(QLatin1Char(']'));
            if (close > 0) {
                nameFrom(trimProfileBlanks(QStringView(header).sliced(1, close - 1)));
                return entry;
            }
        }
    }
    if (trimmed.startsWith(';'))
        return std::nullopt;
    // "=" is below every second byte of code page 932, so the first one in the bytes is the
    // first one in the text.
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return std::nullopt;
    entry.kind = Kind::Key;
    entry.equalsAt = static_cast<std::int32_t>(equals);
    const QByteArrayView nameBytes = line.first(equals);
    // A key with an empty name is still a key: no read asks for it, but a new key of its section
    // goes after it.
    if (isAscii(nameBytes)) {
        nameInLine(trimProfileBlanks(nameBytes));
        return entry;
    }
    const QString decoded = decodeName(nameBytes);
    nameFrom(trimProfileBlanks(QStringView(decoded)));
    return entry;
}

bool ProfileFile::nameIs(const Entry &entry, QStringView name) const
{
    // Case folding maps a character to one of the same length, so names of other lengths never
    // match; most names of a large file are told apart without comparing a character.
    if (entry.nameLength != name.size())
        return false;
    if (!entry.nameInText)
        return QStringView(m_names)
                   .sliced(entry.nameAt, entry.nameLength)
                   .compare(name, Qt::CaseInsensitive) == 0;
    const QLatin1StringView bytes(m_text.constData() + entry.start + entry.nameAt, entry.nameLength);
    return bytes.compare(name, Qt::CaseInsensitive) == 0;
}

qsizetype ProfileFile::textLength(qsizetype start) const
{
    return textLengthOf(QByteArrayView(m_text).sliced(start));
}

// Replaces bytes of m_text; the entries from firstMoved on lie behind them and move along.
void ProfileFile::replace(qsizetype at, qsizetype length, QByteArrayView bytes, qsizetype firstMoved)
{
    m_text.replace(at, length, bytes);
    const qsizetype shift = bytes.size() - length;
    if (shift == 0)
        return;
    for (qsizetype i = firstMoved; i < m_entries.size(); ++i)
        m_entries[i].start += shift;
}

ProfileFile::Place ProfileFile::find(QStringView section, QStringView key) const
{
    section = trimProfileBlanks(section);
    key = trimProfileBlanks(key);
    Place place;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries[i];
        if (entry.kind == Kind::Section) {
            // Only the first section of a name counts.
            if (place.section >= 0)
                break;
            if (nameIs(entry, section)) {
                place.section = i;
                place.lastKey = i;
            }
            continue;
        }
        if (place.section < 0)
            continue;
        place.lastKey = i;
        if (place.key < 0 && nameIs(entry, key))
            place.key = i;
    }
    return place;
}

QString ProfileFile::value(QStringView section, QStringView key) const
{
    const Place place = find(section, key);
    return place.key < 0 ? QString() : valueOf(m_entries[place.key]);
}

QString ProfileFile::valueOf(const Entry &entry) const
{
    const qsizetype valueAt = entry.start + entry.equalsAt + 1;
    QByteArrayView value =
        QByteArrayView(m_text).sliced(valueAt, entry.start + textLength(entry.start) - valueAt);
    if (const qsizetype nul = value.indexOf('\0'); nul >= 0)
        value = value.first(nul);
    value = withoutQuotes(trimProfileBlanks(value));
    if (m_encoding == Encoding::Utf16LeWithBom) {
        QString text = QString::fromUtf8(value);
        qsizetype kept = std::min(text.size(), kMaximumValueBytes);
        if (kept < text.size() && text[kept].isLowSurrogate())
            --kept;
        text.truncate(kept);
        return text;
    }
    return decode(cutAtCharacter(value, kMaximumValueBytes, m_encoding != Encoding::CodePage932));
}

// The same search as find() for every key at once: a key is looked for from the first header of
// its section up to the next header.
QList<std::optional<QString>> ProfileFile::values(const QList<KeyName> &keys) const
{
    struct Search
    {
        QStringView section;
        QStringView key;
        bool inSection = false;
        bool over = false;
        qsizetype entry = -1;
    };
    QList<Search> searches;
    for (const KeyName &name : keys)
        searches.append({trimProfileBlanks(name.section), trimProfileBlanks(name.key)});
    qsizetype searching = searches.size();
    for (qsizetype i = 0; i < m_entries.size() && searching > 0; ++i) {
        const Entry &entry = m_entries[i];
        // The lengths are compared first, inline: most entries of a large file end there.
        for (Search &search : searches) {
            if (search.over)
                continue;
            if (entry.kind == Kind::Section) {
                if (search.inSection)
                    search.over = true;
                else
                    search.inSection =
                        entry.nameLength == search.section.size() && nameIs(entry, search.section);
            } else if (search.inSection && entry.nameLength == search.key.size() &&
                       nameIs(entry, search.key)) {
                search.entry = i;
                search.over = true;
            }
            if (search.over)
                --searching;
        }
    }
    QList<std::optional<QString>> found;
    for (const Search &search : searches)
        found.append(search.entry < 0 ? std::nullopt
                                      : std::optional<QString>(valueOf(m_entries[search.entry])));
    return found;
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
        return {false,
                {"ProfileFile",
                 QT_TRANSLATE_NOOP("ProfileFile", "セクション名「%1」は書き込めません。"),
                 {section.toString()}}};
    if (key.isEmpty() || key.contains(QLatin1Char('=')) || key.startsWith(QLatin1Char(';')) ||
        key.startsWith(QLatin1Char('[')) || holdsLineBreakOrNul(key))
        return {false,
                {"ProfileFile",
                 QT_TRANSLATE_NOOP("ProfileFile", "キー名「%1」は書き込めません。"),
                 {key.toString()}}};
    if (holdsLineBreakOrNul(value))
        return {false,
                {"ProfileFile",
                 QT_TRANSLATE_NOOP("ProfileFile", "キー「%1」の値は改行を含むため書き込めません。"),
                 {key.toString()}}};

    if (m_encoding == Encoding::CodePage932 &&
        !(inCodePage932(section) && inCodePage932(key) && inCodePage932(value)))
        convertToUtf8();

    const Place place = find(section, key);
    if (place.key >= 0) {
        const Entry &entry = m_entries[place.key];
        const qsizetype valueAt = entry.start + entry.equalsAt + 1;
        replace(valueAt, entry.start + textLength(entry.start) - valueAt, encode(value), place.key + 1);
        return {true, {}};
    }

    const QByteArray added = encode(key) + '=' + encode(value);
    if (place.section >= 0) {
        Entry &previous = m_entries[place.lastKey];
        qsizetype at = previous.start + textLength(previous.start);
        if (previous.endLength == 0) {
            previous.endLength = static_cast<std::uint8_t>(m_lineEnd.size());
            replace(at, 0, m_lineEnd, place.lastKey + 1);
        }
        at += previous.endLength;
        replace(at, 0, added + m_lineEnd, place.lastKey + 1);
        if (std::optional<Entry> entry = classify(at, added.size(), m_lineEnd.size()))
            m_entries.insert(place.lastKey + 1, *entry);
        return {true, {}};
    }

    endLastLine();
    const QByteArray header = '[' + encode(section) + ']';
    for (const QByteArray &line : {header, added}) {
        const qsizetype at = m_text.size();
        m_text += line + m_lineEnd;
        if (std::optional<Entry> entry = classify(at, line.size(), m_lineEnd.size()))
            m_entries.append(*entry);
    }
    return {true, {}};
}

QByteArray ProfileFile::bytes() const
{
    switch (m_encoding) {
    case Encoding::CodePage932:
    case Encoding::Utf8:
        break;
    case Encoding::Utf8WithBom:
        return kByteOrderMark + m_text;
    case Encoding::Utf16LeWithBom:
        return kUtf16LeByteOrderMark + utf16LeOf(m_text);
    }
    return m_text;
}

qsizetype ProfileFile::bytesHeld() const
{
    return m_text.capacity() + m_entries.capacity() * qsizetype(sizeof(Entry)) +
           m_names.capacity() * qsizetype(sizeof(QChar)) + m_lineEnd.capacity();
}

ProfileResult ProfileFile::save(const QString &path) const
{
    const WriteResult written = saveBytes(path, SaveRule::RegularFilesOnly, bytes());
    if (!written.ok)
        return {false,
                {"ProfileFile",
                 QT_TRANSLATE_NOOP("ProfileFile", "「%1」に書き込めませんでした。\n%2"),
                 {QDir::toNativeSeparators(path), written.error}}};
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

// Each line is decoded on its own, as it was read; the lines keep their ends, and the index is
// made anew from the converted text.
void ProfileFile::convertToUtf8()
{
    const QByteArray old = std::exchange(m_text, QByteArray());
    const QList<Entry> oldEntries = std::exchange(m_entries, QList<Entry>());
    m_names.clear();
    m_text.reserve(old.size());
    m_entries.reserve(oldEntries.size());
    QStringDecoder codePage932("Shift_JIS");
    m_encoding = Encoding::Utf8;
    const QByteArrayView oldText(old);
    qsizetype nextEntry = 0;
    for (qsizetype at = 0; at < oldText.size();) {
        const qsizetype length = textLengthOf(oldText.sliced(at));
        // A line end this file gave a line keeps its length even where a "\n" follows its "\r".
        qsizetype endLength = lineEndLength(oldText.sliced(at + length));
        if (nextEntry < oldEntries.size() && oldEntries[nextEntry].start == at)
            endLength = oldEntries[nextEntry++].endLength;
        const QByteArrayView line = oldText.sliced(at, length);
        const qsizetype start = m_text.size();
        if (isAscii(line)) {
            m_text += line;
        } else {
            codePage932.resetState();
            m_text += QString(codePage932.decode(line)).toUtf8();
        }
        m_text += oldText.sliced(at + length, endLength);
        if (std::optional<Entry> entry = classify(start, m_text.size() - start - endLength, endLength))
            m_entries.append(*entry);
        at += length + endLength;
        m_endsInOpenEmptyLine = endLength == 0 && start == m_text.size();
    }
}

void ProfileFile::endLastLine()
{
    if (std::exchange(m_endsInOpenEmptyLine, false)) {
        m_text += m_lineEnd;
        return;
    }
    if (m_text.isEmpty() || lineEndLength(QByteArrayView(m_text).last(1)) != 0)
        return;
    m_text += m_lineEnd;
    // Only the last line can lack an end; when it is an entry, it knows its end now.
    if (!m_entries.isEmpty() && m_entries.last().endLength == 0)
        m_entries.last().endLength = static_cast<std::uint8_t>(m_lineEnd.size());
}

} // namespace glyfana
