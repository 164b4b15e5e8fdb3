#include "utils/ChosenFileUtils.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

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

QImage decodeChosenImage(const QString& path, const QByteArray& bytes, ChosenFilePurpose purpose)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    const QList<QByteArray> accepted = acceptedImageFormats(purpose);
    const QString formats = QString::fromLatin1(accepted.join(", ").toUpper());
    if (format.isEmpty() || !accepted.contains(format))
        refuseFile(kFileNotImage, path, QStringLiteral("not a %1 image").arg(formats), {formats});
    // The size from the file's head, before any pixel is decoded.
    const QSize size = reader.size();
    if (size.isValid() &&
        (size.width() > ChosenFileUtils::kMaxImageSide || size.height() > ChosenFileUtils::kMaxImageSide))
        refuseFile(kFileImageTooLarge, path,
                   QStringLiteral("an image of %1 x %2 pixels, more than %3 a side")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(ChosenFileUtils::kMaxImageSide),
                   {QString::number(ChosenFileUtils::kMaxImageSide)});
    QImage image = reader.read();
    if (image.isNull())
        refuseFile(kFileNotImage, path,
                   QStringLiteral("not a readable %1 image (%2)").arg(formats, reader.errorString()), {formats});
    return image;
}

} // namespace

ChosenFileError::ChosenFileError(QString key, QStringList values, const QString& detail)
    : std::runtime_error(detail.toStdString()), m_key(std::move(key)), m_values(std::move(values))
{}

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

void ChosenFileUtils::check(const QString& path, ChosenFilePurpose purpose)
{
    // stat(2) through any link: a pipe, a device or a folder is refused before it is opened (opening
    // a pipe would wait for a writer, reading a device would never end).
    const QFileInfo info(path);
    if (!info.exists())
        refuseFile(kFileUnreadable, path, QStringLiteral("no such file"));
    if (!info.isFile())
        refuseFile(kFileNotRegular, path, QStringLiteral("not a regular file"));
    const qint64 limit = maxBytes(purpose);
    if (info.size() > limit)
        refuseFile(kFileTooLarge, path, QStringLiteral("%1 bytes, more than %2").arg(info.size()).arg(limit),
                   {megabytesText(limit)});
}

ChosenFileUtils::Contents ChosenFileUtils::read(const QString& path, ChosenFilePurpose purpose)
{
    check(path, purpose);
    const qint64 limit = maxBytes(purpose);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        refuseFile(kFileUnreadable, path, file.errorString());
    Contents contents;
    // One byte more than allowed tells a file that grew since it was checked.
    contents.bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        refuseFile(kFileUnreadable, path, file.errorString());
    if (contents.bytes.size() > limit)
        refuseFile(kFileTooLarge, path, QStringLiteral("more than %1 bytes").arg(limit), {megabytesText(limit)});
    switch (purpose) {
    case ChosenFilePurpose::menuCsv:
        if (const qsizetype rows = csvRowCount(contents.bytes); rows > kMaxMenuCsvRows)
            refuseFile(kFileTooManyRows, path, QStringLiteral("%1 rows, more than %2").arg(rows).arg(kMaxMenuCsvRows),
                       {QString::number(kMaxMenuCsvRows)});
        break;
    case ChosenFilePurpose::photo:
    case ChosenFilePurpose::logo:
        contents.image = decodeChosenImage(path, contents.bytes, purpose);
        break;
    case ChosenFilePurpose::contactsCsv:
    case ChosenFilePurpose::music:
        break;
    }
    return contents;
}

} // namespace halix
