#pragma once

#include "core/text/user_message.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>

namespace glyfana {

// The outcome of writing a file: ok, or the reason it failed.
struct WriteResult
{
    bool ok = false;
    UserMessage error;
};

// What already stands at a path, told without opening it (so a FIFO never blocks the caller).
enum class EntryKind
{
    Absent,
    RegularFile,
    LinkToRegularFile,
    LinkToCharacterDevice,
    LinkToFifo,
    OtherLink, // a link to anything else, or to nothing
    Folder,
    CharacterDevice,
    Fifo,
    Socket,
    BlockDevice,
    OpenStream, // "-", /dev/stdout, /dev/stderr, /dev/fd/N or /proc/self/fd/N
};
EntryKind entryKind(const QString &path);

// What opening a path for reading found. Its kind is told before it is opened, so that a FIFO or a
// device is never waited on; the open does not wait either, and the open file is checked again in
// case the name was given to something else meanwhile.
enum class ReadRefusal
{
    None,
    Missing, // nothing could be found at the path; error tells why
    Folder,
    NotRegularFile,
    Unopenable, // error tells why
};
struct OpenedForReading
{
    ReadRefusal refusal = ReadRefusal::None;
    int error = 0;
    int descriptor = -1; // the caller's to close, when nothing was refused
    qint64 size = 0;
};
OpenedForReading openRegularFileForReading(const QString &path);

// Which existing entries a save may write, and how.
enum class SaveRule
{
    // The windows: new names, regular files and links to them; anything else is refused.
    RegularFilesOnly,
    // A single picture named on the command line: as RegularFilesOnly, and an open stream is written
    // where it stands, an existing character device or FIFO (or a link to one) is written in place,
    // never renamed over; folders, sockets and block devices are refused.
    StreamsAndDevices,
    // A picture of a batch: only new names and regular files; a link of any kind is refused, so
    // nothing is written outside the output folder.
    NewOrRegularOnly,
};

// Why a save cannot replace the regular file (or the link to one) at the path where a plain write
// could not either: the system's reason, for a read-only file or one the user may not write. Empty
// when it can, and when no regular file stands there.
QString replacementRefusal(const QString &path);

// Whether a save by the rule takes what stands at its path.
bool ruleAccepts(SaveRule rule, EntryKind kind);
// Whether a save writes into what stands there (a stream, a device, a FIFO) rather than renaming a
// complete file over it.
bool writtenInPlace(EntryKind kind);

// Writes the content a producer makes. Files are written under a hidden temporary name in the
// target's own folder and renamed into place only when complete, so a failure leaves any old file
// as it was; a link to a regular file keeps being a link and its target is replaced. The producer
// writes into the device and returns an empty string, or its own reason for failing; a failed
// write names the system's reason (such as "No space left on device"). A producer that needs to
// seek is given a buffer when the target is a stream.
using ContentProducer = std::function<QString(QIODevice &out)>;
WriteResult saveFile(const QString &path, SaveRule rule, const ContentProducer &produce,
                     bool producerSeeks = false);

WriteResult saveBytes(const QString &path, SaveRule rule, const QByteArray &bytes);

// A save in two steps, for writing several files at once and putting them in place in order: the
// content is complete in its temporary file once prepared; commit() renames it into place, and a
// file never committed is removed. Targets written in place are done when prepared.
class PreparedFile
{
public:
    PreparedFile() = default;
    PreparedFile(PreparedFile &&other) noexcept;
    PreparedFile &operator=(PreparedFile &&other) noexcept;
    PreparedFile(const PreparedFile &) = delete;
    PreparedFile &operator=(const PreparedFile &) = delete;
    ~PreparedFile();

    // Whether preparing worked, or why not.
    const WriteResult &prepared() const { return m_result; }
    // Puts the file in place. A file it replaces is let go of when this object is destroyed,
    // which frees its blocks; whoever destroys it does that work.
    WriteResult commit();

private:
    friend PreparedFile prepareFile(const QString &, SaveRule, const ContentProducer &, bool);
    void discard();
    void letGoOfReplaced();

    WriteResult m_result;
    QByteArray m_temporary;
    QByteArray m_target;
    int m_slot = -1;
    // The file being replaced, held until this is destroyed: see prepareFile.
    int m_replaced = -1;
    // The complete picture for a target written where it stands (see prepareFile).
    QByteArray m_overwrite;
    bool m_overwriting = false;
};
PreparedFile prepareFile(const QString &path, SaveRule rule, const ContentProducer &produce,
                         bool producerSeeks = false);

// Removes the temporary files of saves still in progress when the process is ended by SIGINT,
// SIGTERM, SIGHUP, SIGQUIT or SIGXCPU, then ends it as the signal would have. SIGXFSZ is ignored,
// so that a write past the file size limit fails (EFBIG) and its save reports it instead.
void removeTemporaryFilesOnSignals();

// Takes note of the file descriptors open now, at the start of the process: an open stream named
// later (/dev/fd/N) is written only when it was one of them, never a descriptor the libraries
// opened for themselves since.
void noteInheritedDescriptors();

} // namespace glyfana
