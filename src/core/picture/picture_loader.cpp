#include "core/picture/picture_loader.h"

#include "core/picture/byte_view.h"
#include "core/picture/dib_decoder.h"
#include "core/picture/icon_decoder.h"
#include "core/picture/metafile/metafile.h"
#include "core/picture/picture_limits.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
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
    OpenFile(QFile &file, qint64 size) : file_(file), size_(size) {}

    std::int64_t size() const override { return size_; }

    ByteView head() override
    {
        if (!headRead_) {
            head_ = file_.seek(0) ? file_.read(kHeadBytes) : QByteArray();
            headRead_ = true;
        }
        return ByteView(head_);
    }

    ByteView from(std::int64_t offset) override
    {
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

PictureLoadResult refused(const QString &error)
{
    return {QImage(), error};
}

} // namespace

PictureLoadResult loadPictureFromBytes(const QByteArray &bytes)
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
    return {QImage(), notAPictureMessage()};
}

PictureLoadResult loadPicture(const QString &path)
{
    if (path.isEmpty())
        return refused(missingFileMessage());
    const QByteArray name = QFile::encodeName(path);
    // Devices and pipes are turned away before they are opened: opening one may block or act.
    struct stat status = {};
    if (::stat(name.constData(), &status) != 0)
        return refused(errno == ENOENT || errno == ENOTDIR ? missingFileMessage() : unreadableFileMessage());
    if (S_ISDIR(status.st_mode))
        return refused(unreadableFileMessage());
    if (!S_ISREG(status.st_mode))
        return refused(notARegularFileMessage());
    // Should the name have been given to a pipe since, opening it still does not wait.
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return refused(unreadableFileMessage());
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return refused(notARegularFileMessage());
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return refused(unreadableFileMessage());
    }

    OpenFile open(file, status.st_size);
    const ByteView head = open.head();
    PictureLoadResult loaded;
    if (head.holds(0, 2) && head.byteAt(0) == 'B' && head.byteAt(1) == 'M') {
        loaded = decodeBmpFile(open);
    } else {
        if (status.st_size > kMaxFileBytes)
            return refused(pictureTooLargeMessage());
        const ByteView whole = open.from(0);
        loaded = loadPictureFromBytes(QByteArray::fromRawData(reinterpret_cast<const char *>(whole.data()),
                                                              static_cast<qsizetype>(whole.size())));
    }
    if (file.error() != QFileDevice::NoError)
        return refused(unreadableFileMessage());
    return loaded;
}

} // namespace glyfana
