/*
 * Turns a map of "section/key" entries into a small text file and back. On reading, the opened
 * file must pass the size and text checks before its lines are split, and a refusal at any step
 * leaves the entries empty. On writing, the path is checked, its folder is made and the bytes
 * built from the map are saved whole. Only values are escaped, so section names and keys must hold
 * no line end, and a key no equals sign.
 */
#include "ui/common/store_file.h"

#include "core/picture/safe_file.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringDecoder>

#include <unistd.h>

namespace glyfana {

namespace {

// A value is one line: the few characters that would end it, or start an escape, are escaped.
QByteArray escaped(const QString &value)
{
    QByteArray out;
    for (const char c : value.toUtf8()) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// Working on bytes cannot cut a character in two: in UTF-8 a backslash byte is never part of a
// longer sequence.
QString unescaped(QByteArrayView value)
{
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // A backslash that ends the value has nothing to escape and is kept.
        if (c != '\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const char next = value[++i];
        // A doubled backslash is used up as a pair: a, backslash, backslash, n gives a, backslash,
        // n and no line end.
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return QString::fromUtf8(out);
}

StoreFile::Entries parsed(const QByteArray &bytes)
{
    StoreFile::Entries entries;
    QString section;
    for (const QByteArray &raw : bytes.split('\n')) {
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        if (line.startsWith('[') && line.endsWith(']')) {
            section = QString::fromUtf8(line.mid(1, line.size() - 2));
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // This drops lines without an equals sign (-1), with an empty key (0), or before the first
        // header.
        if (equals <= 0 || section.isEmpty())
            continue;
        // The first equals sign divides the line, so a value may hold more of them. A repeated key
        // keeps its last value.
        entries.insert(section + QLatin1Char('/') + QString::fromUtf8(line.left(equals)),
                       unescaped(QByteArrayView(line).sliced(equals + 1)));
    }
    return entries;
}

bool isText(const QByteArray &bytes)
{
    // NUL is valid UTF-8, so the decoder alone would let it pass.
    if (bytes.contains('\0'))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    (void)decoder.decode(bytes);
    return !decoder.hasError();
}

} // namespace

StoreFile::Read StoreFile::read(const QString &path)
{
    Read result;
    const OpenedForReading opened = openRegularFileForReading(path);
    if (opened.refusal != ReadRefusal::None)
        return result;
    const int descriptor = opened.descriptor;
    // QFile is told not to close the descriptor, so this guard closes it on each return below.
    const auto closeDescriptor = qScopeGuard([descriptor] { ::close(descriptor); });
    if (opened.size > kMaximumBytes)
        return result;
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return result;
    // A file that grew since it was looked at is still read no further than one byte past the cap.
    const QByteArray bytes = file.read(kMaximumBytes + 1);
    // Set before the check, so a file refused here still reports how much was read.
    result.bytesRead = bytes.size();
    if (bytes.size() > kMaximumBytes || !isText(bytes))
        return result;
    result.entries = parsed(bytes);
    return result;
}

QByteArray StoreFile::bytesOf(const Entries &entries)
{
    QByteArray out;
    QString section;
    // The map is sorted by key, which keeps a section's entries together under one header.
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
        const qsizetype slash = entry.key().indexOf(QLatin1Char('/'));
        const QString entrySection = entry.key().left(slash);
        if (entrySection != section) {
            section = entrySection;
            out += '[' + section.toUtf8() + "]\n";
        }
        out += entry.key().mid(slash + 1).toUtf8() + '=' + escaped(entry.value()) + '\n';
    }
    return out;
}

bool StoreFile::write(const QString &path, const Entries &entries)
{
    // Checked before the folder is made, so a refused path leaves nothing behind.
    const EntryKind standing = entryKind(path);
    if (standing != EntryKind::Absent && standing != EntryKind::RegularFile &&
        standing != EntryKind::LinkToRegularFile)
        return false;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return saveBytes(path, SaveRule::RegularFilesOnly, bytesOf(entries)).ok;
}

} // namespace glyfana
