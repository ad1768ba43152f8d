/*
 * Loads a picture from a path or from bytes already in memory, choosing the decoder by the content
 * and not by the file name. loadPicture opens the file and looks at its head: a BMP is decoded
 * straight from the open file, which can hand out parts, while anything else is read whole and
 * passed to loadPictureFromBytes. Failures come back as a null image with a message for the user.
 */
#include "core/picture/picture_loader.h"

#include "core/picture/byte_view.h"
#include "core/picture/common_formats.h"
#include "core/picture/dib_decoder.h"
#include "core/picture/icon_decoder.h"
#include "core/picture/metafile/metafile.h"
#include "core/picture/picture_limits.h"
#include "core/picture/safe_file.h"

#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace glyfana {

namespace {

// No picture of the tight bounds needs a file this large, headers and colour tables included;
// larger ones are taken only where their pixels are read a row at a time.
constexpr qint64 kMaxFileBytes = 2 * kMaxPictureBytes;
// More than any file's headers and colour table take.
constexpr qint64 kHeadBytes = 64 * 1024;

// An open file read a part at a time; the whole of it is read only when asked for.
class OpenFile : public PictureFile
{
public:
    // The QFile is borrowed, so it has to outlive this object; size is the one found on opening
    // and is not asked for again.
    OpenFile(QFile &file, qint64 size) : file_(file), size_(size) {}

    std::int64_t size() const override { return size_; }

    ByteView head() override
    {
        // The flag is set even when reading fails, so a failed read gives empty bytes from then on
        // and is not repeated.
        if (!headRead_) {
            head_ = file_.seek(0) ? file_.read(kHeadBytes) : QByteArray();
            headRead_ = true;
        }
        return ByteView(head_);
    }

    ByteView from(std::int64_t offset) override
    {
        // Above the limit the caller gets an empty view and has to fetch the pixels through read
        // instead.
        if (size_ > kMaxFileBytes)
            return {};
        if (!wholeRead_) {
            whole_ = file_.seek(0) ? file_.readAll() : QByteArray();
            wholeRead_ = true;
        }
        return ByteView(whole_).from(offset);
    }

    const uchar *read(std::int64_t offset, std::int64_t count) override
    {
        // The buffer is reused, so a returned pointer holds only until the next call. A short read
        // counts as a failure and gives null, never partly filled data.
        part_.resize(static_cast<qsizetype>(count));
        if (!file_.seek(offset) || file_.read(part_.data(), count) != count)
            return nullptr;
        return reinterpret_cast<const uchar *>(part_.constData());
    }

private:
    QFile &file_;
    qint64 size_;
    QByteArray head_;
    QByteArray whole_;
    QByteArray part_;
    bool headRead_ = false;
    bool wholeRead_ = false;
};

PictureLoadResult refused(const UserMessage &error)
{
    return {QImage(), error};
}

} // namespace

PictureLoadResult loadPictureFromBytes(const QByteArray &bytes, PictureKinds kinds)
{
    const ByteView file(bytes);
    if (file.holds(0, 2) && file.byteAt(0) == 'B' && file.byteAt(1) == 'M')
        return decodeBmpFile(file);
    if (looksLikeIconFile(file))
        return decodeIconFile(file);
    if (looksLikeMetafile(bytes)) {
        MetafileResult played = renderMetafile(bytes);
        return {std::move(played.image), std::move(played.error)};
    }
    // Without this kind being asked for, such a file is reported as not a picture even if its
    // format is known.
    if (kinds == PictureKinds::WithCommonFormats) {
        if (const std::optional<CommonFormat> format = commonFormatOf(file))
            return readCommonFormat(file, *format);
    }
    return {QImage(), notAPictureMessage()};
}

PictureLoadResult loadPicture(const QString &path, PictureKinds kinds)
{
    if (path.isEmpty())
        return refused(missingFileMessage());
    const OpenedForReading opened = openRegularFileForReading(path);
    switch (opened.refusal) {
    case ReadRefusal::None:
        break;
    case ReadRefusal::Missing:
        // ENOTDIR means that a part of the path is not a folder, so the file cannot exist either;
        // other errors, such as EACCES, make it unreadable.
        return refused(opened.error == ENOENT || opened.error == ENOTDIR ? missingFileMessage()
                                                                         : unreadableFileMessage());
    case ReadRefusal::NotRegularFile:
        return refused(notARegularFileMessage());
    case ReadRefusal::Folder:
    case ReadRefusal::Unopenable:
        return refused(unreadableFileMessage());
    }
    const int descriptor = opened.descriptor;
    QFile file;
    // Once opened, the QFile owns the descriptor and closes it on every return below. If opening
    // fails, ownership stays here and it must be closed by hand.
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return refused(unreadableFileMessage());
    }

    OpenFile open(file, opened.size);
    const ByteView head = open.head();
    PictureLoadResult loaded;
    if (head.holds(0, 2) && head.byteAt(0) == 'B' && head.byteAt(1) == 'M') {
        loaded = decodeBmpFile(open);
    } else {
        // Checked before the whole file is asked for, since from would answer an oversized one
        // with an empty view and the user would get the wrong message.
        if (opened.size > kMaxFileBytes)
            return refused(pictureTooLargeMessage());
        const ByteView whole = open.from(0);
        // fromRawData does not copy, so the bytes stay in open, which lives until the function
        // returns.
        loaded = loadPictureFromBytes(QByteArray::fromRawData(reinterpret_cast<const char *>(whole.data()),
                                                              static_cast<qsizetype>(whole.size())),
                                      kinds);
    }
    // A failed read reaches the decoders only as missing bytes, so the file's own error is checked
    // last and replaces whatever they concluded.
    if (file.error() != QFileDevice::NoError)
        return refused(unreadableFileMessage());
    return loaded;
}

} // namespace glyfana
