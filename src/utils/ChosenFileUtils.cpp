#include "utils/ChosenFileUtils.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace halix {

namespace {

const QString kFileNotRegular = QStringLiteral("notifications.error.file_not_regular");
const QString kFileUnreadable = QStringLiteral("notifications.error.file_unreadable");
const QString kFileTooLarge = QStringLiteral("notifications.error.file_too_large");
const QString kFileTooManyRows = QStringLiteral("notifications.error.file_too_many_rows");
const QString kFileNotImage = QStringLiteral("notifications.error.file_not_image");
const QString kFileImageTooLarge = QStringLiteral("notifications.error.image_too_large");

[[noreturn]] void refuseFile(const QString& key, const QString& path, const QString& why, QStringList values = {})
{
    values.prepend(QFileInfo(path).fileName());
    throw ChosenFileError(key, std::move(values), path + QStringLiteral(": ") + why);
}

// Megabytes as a person reads them: 1, 8, 256.
QString megabytesText(qint64 bytes)
{
    return QString::number(bytes / (1024 * 1024));
}

// The rows of a text: its line feeds, and one more when the last row has none.
qsizetype csvRowCount(const QByteArray& bytes)
{
    const qsizetype feeds = bytes.count('\n');
    return feeds + (!bytes.isEmpty() && !bytes.endsWith('\n') ? 1 : 0);
}

// The image formats a purpose accepts, as QImageReader names them.
QList<QByteArray> acceptedImageFormats(ChosenFilePurpose purpose)
{
    if (purpose == ChosenFilePurpose::photo)
        return {"png", "jpeg"};
    return {"png"};
}

// What a worker thread hands back: the decoded image, or why the bytes are refused.
struct DecodedChosenImage
{
    QImage image;
    QString key; // set when refused
    QStringList values;
    QString why;
};

// Runs on a worker thread: it sees only the bytes and returns a value of its own.
DecodedChosenImage decodeChosenImage(QByteArray bytes, ChosenFilePurpose purpose)
{
    DecodedChosenImage out;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    const QList<QByteArray> accepted = acceptedImageFormats(purpose);
    const QString formats = QString::fromLatin1(accepted.join(", ").toUpper());
    if (format.isEmpty() || !accepted.contains(format)) {
        out.key = kFileNotImage;
        out.values = {formats};
        out.why = QStringLiteral("not a %1 image").arg(formats);
        return out;
    }
    // The size from the file's head, before any pixel is decoded.
    const QSize size = reader.size();
    const int side = ChosenFileUtils::kMaxImageSide;
    if (size.isValid() && (size.width() > side || size.height() > side)) {
        out.key = kFileImageTooLarge;
        out.values = {QString::number(side)};
        out.why = QStringLiteral("an image of %1 x %2 pixels, more than %3 a side")
                      .arg(size.width())
                      .arg(size.height())
                      .arg(side);
        return out;
    }
    out.image = reader.read();
    if (out.image.isNull()) {
        out.key = kFileNotImage;
        out.values = {formats};
        out.why = QStringLiteral("not a readable %1 image (%2)").arg(formats, reader.errorString());
    }
    return out;
}

} // namespace

qint64 ChosenFileUtils::maxBytes(ChosenFilePurpose purpose)
{
    switch (purpose) {
    case ChosenFilePurpose::menuCsv:
        return kMaxMenuCsvBytes;
    case ChosenFilePurpose::contactsCsv:
        return kMaxContactsCsvBytes;
    case ChosenFilePurpose::photo:
    case ChosenFilePurpose::logo:
        return kMaxImageBytes;
    case ChosenFilePurpose::music:
        return kMaxMusicBytes;
    }
    return 0;
}

std::shared_ptr<ChosenFile> ChosenFileUtils::open(const QString& path, ChosenFilePurpose purpose)
{
    return openRegular(path, maxBytes(purpose));
}

std::shared_ptr<ChosenFile> ChosenFileUtils::openRegular(const QString& path, qint64 maxBytes)
{
    // Without waiting, through any link: a pipe opens at once (no writer awaited) and a device
    // without effect on a terminal; fstat(2) then tells what was opened.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        refuseFile(kFileUnreadable, path,
                   error == ENOENT ? QStringLiteral("no such file") : QString::fromLocal8Bit(std::strerror(error)));
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        refuseFile(kFileUnreadable, path, QString::fromLocal8Bit(std::strerror(error)));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        refuseFile(kFileNotRegular, path, QStringLiteral("not a regular file"));
    }
    if (info.st_size > maxBytes) {
        ::close(fd);
        refuseFile(kFileTooLarge, path, QStringLiteral("%1 bytes, more than %2").arg(info.st_size).arg(maxBytes),
                   {megabytesText(maxBytes)});
    }
    return std::make_shared<ChosenFile>(fd, path, FileStamp::of(info), maxBytes);
}

QCoro::Task<ChosenFileUtils::Contents> ChosenFileUtils::read(QString path, ChosenFilePurpose purpose)
{
    const std::shared_ptr<ChosenFile> file = open(path, purpose);
    Contents contents;
    // The bytes checked, read whole, or the refusal of a file that changed meanwhile.
    contents.bytes.resize(file->size());
    if (file->read(contents.bytes.data(), file->size()) != file->size()) {
        if (file->refusal())
            throw *file->refusal();
        refuseFile(kFileUnreadable, path, file->errorString());
    }
    if (purpose == ChosenFilePurpose::menuCsv) {
        if (const qsizetype rows = csvRowCount(contents.bytes); rows > kMaxMenuCsvRows)
            refuseFile(kFileTooManyRows, path, QStringLiteral("%1 rows, more than %2").arg(rows).arg(kMaxMenuCsvRows),
                       {QString::number(kMaxMenuCsvRows)});
    }
    if (purpose == ChosenFilePurpose::photo || purpose == ChosenFilePurpose::logo) {
        QFuture<DecodedChosenImage> decoding = QtConcurrent::run(decodeChosenImage, contents.bytes, purpose);
        DecodedChosenImage decoded = co_await decoding;
        if (!decoded.key.isEmpty())
            refuseFile(decoded.key, path, decoded.why, decoded.values);
        contents.image = std::move(decoded.image);
    }
    co_return contents;
}

} // namespace halix
