/*
 * Decides whether an output path may be written and words the refusal if not. The single and batch
 * checks classify what stands at the path, then put that kind to their own save rule; only an
 * accepted kind goes on to the check for write access, and a rejected one is named in the message.
 * The terminal check works separately, by asking the stream or device itself.
 */
#include "cli/target_check.h"

#include "core/picture/safe_file.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace glyfana {

namespace {

QString described(EntryKind kind)
{
    switch (kind) {
    case EntryKind::Folder:
        return QStringLiteral("is a folder");
    case EntryKind::Socket:
        return QStringLiteral("is a socket");
    case EntryKind::BlockDevice:
        return QStringLiteral("is a block device");
    case EntryKind::CharacterDevice:
        return QStringLiteral("is a character device");
    case EntryKind::Fifo:
        return QStringLiteral("is a FIFO");
    case EntryKind::OpenStream:
        return QStringLiteral("is a stream");
    case EntryKind::LinkToRegularFile:
    case EntryKind::LinkToCharacterDevice:
    case EntryKind::LinkToFifo:
        return QStringLiteral("is a symbolic link");
    case EntryKind::OtherLink:
        return QStringLiteral("is a symbolic link to something that is not a regular file");
    case EntryKind::Absent:
    case EntryKind::RegularFile:
        break;
    }
    // Only a free name or a regular file gets here, and neither has words of its own. The switch
    // has no default, so a compiler can point out a kind that was added but not worded.
    return {};
}

// A file that stands there but could not be opened for writing.
std::optional<QString> notWritable(const QString &path)
{
    const QString reason = replacementRefusal(path);
    if (reason.isEmpty())
        return std::nullopt;
    return QStringLiteral("cannot be written: ") + reason;
}

} // namespace

std::optional<QString> singleTargetRefusal(const QString &path)
{
    const EntryKind kind = entryKind(path);
    if (ruleAccepts(SaveRule::StreamsAndDevices, kind))
        return notWritable(path);
    return described(kind) + QStringLiteral("; only files, devices and streams are written");
}

std::optional<QString> batchTargetRefusal(const QString &path)
{
    const EntryKind kind = entryKind(path);
    if (ruleAccepts(SaveRule::NewOrRegularOnly, kind))
        return notWritable(path);
    return described(kind) + QStringLiteral("; a batch writes only new names and regular files");
}

std::optional<QString> terminalOutputRefusal(const QString &path)
{
    // Stays false for regular files, free names and FIFOs, which are not opened here. Opening and
    // closing a FIFO just to ask could give a waiting reader an early end of file.
    bool terminal = false;
    if (path == QStringLiteral("-")) {
        terminal = ::isatty(STDOUT_FILENO) != 0;
    } else if (const EntryKind kind = entryKind(path); kind == EntryKind::OpenStream ||
                                                       kind == EntryKind::CharacterDevice ||
                                                       kind == EntryKind::LinkToCharacterDevice) {
        // Opened only to ask; without waiting, and without becoming the process's terminal.
        const int descriptor =
            ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        // A path that cannot be opened counts as no terminal, so this check raises no refusal for
        // it.
        if (descriptor >= 0) {
            terminal = ::isatty(descriptor) != 0;
            ::close(descriptor);
        }
    }
    if (!terminal)
        return std::nullopt;
    return (path == QStringLiteral("-") ? QStringLiteral("standard output") : path) +
           QStringLiteral(" is a terminal, which shows no picture; redirect it to a file or a pipe");
}

} // namespace glyfana
