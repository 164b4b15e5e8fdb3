/*
 * Serves the bytes of an already opened file through QIODevice, tied to the stamp taken when it
 * was checked. Each read fetches its bytes first and then compares a fresh fstat with that stamp,
 * so a mismatch turns the whole read into a failure. The first failure is kept in m_refusal and
 * ends all later reads. recheck() makes the same comparison without reading, and throws instead of
 * storing the refusal.
 */
#include "utils/ChosenFile.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace halix {

namespace {

ChosenFileError fileError(const QString& key, const QString& path, const QString& why, QStringList values = {})
{
    // The file name goes first, so a size limit passed in `values` comes second: {"a.png", "8"}.
    values.prepend(QFileInfo(path).fileName());
    return ChosenFileError(key, std::move(values), path + QStringLiteral(": ") + why);
}

bool sameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

FileStamp FileStamp::of(const struct stat& info)
{
    return {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim, info.st_nlink};
}

bool FileStamp::differsFrom(const FileStamp& checked) const
{
    return device != checked.device || inode != checked.inode || size != checked.size ||
           !sameTime(modified, checked.modified) || !sameTime(changed, checked.changed) || links != checked.links;
}

ChosenFileError::ChosenFileError(QString key, QStringList values, const QString& detail)
    : std::runtime_error(detail.toStdString()), m_key(std::move(key)), m_values(std::move(values))
{}

ChosenFile::ChosenFile(int fd, QString path, FileStamp stamp, qint64 maxBytes)
    : m_fd(fd), m_path(std::move(path)), m_stamp(stamp), m_maxBytes(maxBytes)
{
    // Only the base class is opened, since the descriptor already is. Unbuffered keeps QIODevice
    // from reading ahead, so bytes are not handed out from a buffer filled before a change.
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

ChosenFile::~ChosenFile()
{
    ::close(m_fd);
}

bool ChosenFile::seek(qint64 pos)
{
    // The end itself is a valid position: for 100 bytes, 100 passes and 101 does not.
    if (pos < 0 || pos > m_stamp.size)
        return false;
    return QIODevice::seek(pos);
}

std::optional<ChosenFileError> ChosenFile::changeError() const
{
    struct stat info = {};
    if (::fstat(m_fd, &info) != 0)
        return fileError(QStringLiteral("notifications.error.file_unreadable"), m_path,
                         QString::fromLocal8Bit(std::strerror(errno)));
    if (!FileStamp::of(info).differsFrom(m_stamp))
        return std::nullopt;
    // A file with no name left was removed (or replaced) since: what its handle still reads is gone.
    if (info.st_nlink == 0)
        return fileError(QStringLiteral("notifications.error.file_changed"), m_path,
                         QStringLiteral("removed since it was checked"));
    const QString why =
        QStringLiteral("changed since it was checked (%1 bytes, now %2)").arg(m_stamp.size).arg(info.st_size);
    // Tested before the general case, so a file that grew past its limit is reported as too large,
    // not merely as changed.
    if (info.st_size > m_maxBytes)
        return fileError(QStringLiteral("notifications.error.file_too_large"), m_path,
                         why + QStringLiteral(", more than %1").arg(m_maxBytes),
                         {QString::number(m_maxBytes / (1024 * 1024))});
    return fileError(QStringLiteral("notifications.error.file_changed"), m_path, why);
}

void ChosenFile::recheck() const
{
    if (std::optional<ChosenFileError> error = changeError())
        throw std::move(*error);
}

qint64 ChosenFile::refuse(ChosenFileError error)
{
    // what() holds UTF-8 from toStdString(), hence fromUtf8 here.
    setErrorString(QString::fromUtf8(error.what()));
    m_refusal = std::move(error);
    return -1;
}

qint64 ChosenFile::readData(char* data, qint64 maxSize)
{
    if (m_refusal)
        return -1;
    const qint64 at = pos();
    // Bounded by the checked size, not the current one: at 90 of 100 bytes, a request for 64 wants
    // 10, even if the file has grown.
    const qint64 wanted = std::min(maxSize, m_stamp.size - at);
    qint64 done = 0;
    while (done < wanted) {
        // pread may return fewer bytes than asked, so the loop goes on from at + done; it leaves
        // the descriptor's own offset alone.
        const ssize_t read = ::pread(m_fd, data + done, static_cast<size_t>(wanted - done), at + done);
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return refuse(fileError(QStringLiteral("notifications.error.file_unreadable"), m_path,
                                    QString::fromLocal8Bit(std::strerror(errno))));
        if (read == 0)
            break;
        done += read;
    }
    // Checked after the read: what was read is of the file checked only if it has not changed since.
    if (std::optional<ChosenFileError> error = changeError())
        return refuse(std::move(*error));
    // Reached when the stamp still matches but the data ended early; a short count is refused, not
    // returned.
    if (done < wanted)
        return refuse(fileError(QStringLiteral("notifications.error.file_changed"), m_path,
                                QStringLiteral("ended after %1 of %2 bytes").arg(at + done).arg(m_stamp.size)));
    return done;
}

qint64 ChosenFile::writeData(const char*, qint64)
{
    return -1;
}

} // namespace halix
