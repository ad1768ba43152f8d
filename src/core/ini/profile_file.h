#pragma once

#include "core/text/user_message.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

class QStringDecoder;

namespace glyfana {

// The outcome of changing or writing a profile file: ok, or a description for the user.
struct ProfileResult
{
    bool ok = false;
    UserMessage error;
};

// A profile (INI) file held as its lines, edited the way the Windows profile functions edit one:
// a changed key keeps its place, a new key follows the last key of its section, a new section
// goes at the end, and every other byte of the file stays as it was. Section and key names match
// without regard to case.
class ProfileFile
{
public:
    enum class Encoding
    {
        CodePage932,
        Utf8,
        Utf8WithBom,
        // Held as UTF-8 and written back as UTF-16 with its mark, as the Windows profile functions
        // keep such a file.
        Utf16LeWithBom,
    };

    enum class State
    {
        Loaded,
        Missing,    // no file at the path: reads like an empty file, writing creates it
        Unreadable, // a folder, a file that cannot be opened or is too large: never written over
    };

    struct Loaded;

    // Files larger than this are no settings files; reading one whole would only cost memory.
    static constexpr qsizetype kMaximumBytes = 16 * 1024 * 1024;
    // The longest value a read gives, in bytes of the file's encoding (UTF-16 units in a UTF-16
    // file).
    static constexpr qsizetype kMaximumValueBytes = 1023;

    // An empty file: code page 932, CRLF line ends.
    ProfileFile() = default;

    // The file's text is UTF-16LE when it starts with that byte-order mark and is valid UTF-16,
    // UTF-8 when it starts with the UTF-8 mark or is valid UTF-8 with any byte above ASCII,
    // otherwise code page 932.
    static ProfileFile fromBytes(const QByteArray &bytes);
    static Loaded load(const QString &path);

    // The value with the blanks around it removed, then one pair of matching quotes (double or
    // single) around the rest, cut at a NUL and to kMaximumValueBytes; "" for a missing section
    // or key.
    QString value(QStringView section, QStringView key) const;
    bool contains(QStringView section, QStringView key) const;

    // The values of several keys, found in one pass over the file: each as value() gives it, or
    // nothing when the file lacks the key.
    struct KeyName
    {
        QStringView section;
        QStringView key;
    };
    QList<std::optional<QString>> values(const QList<KeyName> &keys) const;

    // Sets a key. When the file is in code page 932 and the text cannot be written in it, the
    // whole file turns into UTF-8 (without a byte-order mark) first.
    ProfileResult setValue(QStringView section, QStringView key, QStringView value);

    QByteArray bytes() const;
    // Writes beside the target under a temporary name and renames, so a failure leaves the old
    // file as it was.
    ProfileResult save(const QString &path) const;

    Encoding encoding() const { return m_encoding; }
    QByteArray lineEnd() const { return m_lineEnd; }

    // What the file holds in memory: its bytes and the index of its sections and keys. A file is
    // held in a few blocks whatever its lines, so that no file costs more than a few times its size.
    qsizetype bytesHeld() const;

private:
    enum class Kind : std::uint8_t
    {
        Section,
        Key,
    };

    // A section header or key line. Other lines (comments, blank lines, text without "=") live
    // only in the file's bytes.
    struct Entry
    {
        qsizetype start = 0;       // the line's first byte in m_text
        std::int32_t equalsAt = 0; // a key's "=", from the line's start
        // An ASCII name lies in the line's bytes (nameAt from the line's start); any other name was
        // decoded into m_names once (nameAt in its UTF-16 units).
        std::int32_t nameAt = 0;
        std::int32_t nameLength = 0;
        std::uint8_t endLength = 0; // of "\r\n", "\n", "\r", or 0 for a last line without one
        Kind kind = Kind::Key;
        bool nameInText = true;
    };

    struct Place
    {
        qsizetype section = -1; // entry of the section header, -1 when the section is missing
        qsizetype key = -1;     // entry of the key, -1 when the key is missing
        qsizetype lastKey = -1; // last key entry of the section, or its header without keys
    };

    void indexLines();
    std::optional<Entry> classify(qsizetype start, qsizetype length, qsizetype endLength,
                                  QStringDecoder *codePage932 = nullptr);
    bool nameIs(const Entry &entry, QStringView name) const;
    QString valueOf(const Entry &entry) const;
    qsizetype textLength(qsizetype start) const;
    void replace(qsizetype at, qsizetype length, QByteArrayView bytes, qsizetype firstMoved);
    Place find(QStringView section, QStringView key) const;
    QString decode(QByteArrayView bytes) const;
    QByteArray encode(QStringView text) const;
    void convertToUtf8();
    void endLastLine();

    QByteArray m_text; // the file after its byte-order mark, in UTF-8 for a UTF-16 file
    QList<Entry> m_entries;
    QString m_names;
    // A last line without an end whose text came to nothing when the file turned into UTF-8: it
    // has no bytes, but a new last line still begins with the end it gets.
    bool m_endsInOpenEmptyLine = false;
    Encoding m_encoding = Encoding::CodePage932;
    QByteArray m_lineEnd = QByteArrayLiteral("\r\n");
};

struct ProfileFile::Loaded
{
    State state = State::Missing;
    UserMessage error; // why an unreadable file could not be read
    ProfileFile file;
};

} // namespace glyfana
