#include "support/HostileFiles.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace halix::test {

void resizeInPlace(const QString& path, qint64 size)
{
    EXPECT_EQ(::truncate(QFile::encodeName(path).constData(), size), 0);
}

QString HostileFiles::withBytes(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(bytes), bytes.size());
    return path;
}

QString HostileFiles::pipe(const QString& name)
{
    const QString path = m_dir.filePath(name);
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    return path;
}

QString HostileFiles::linkTo(const QString& name, const QString& target)
{
    const QString path = m_dir.filePath(name);
    EXPECT_TRUE(QFile::link(target, path));
    return path;
}

QString HostileFiles::sparse(const QString& name, qint64 size)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_TRUE(file.resize(size));
    return path;
}

QString HostileFiles::image(const QString& name, int width, int height, const char* format)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(0xFF2D7FF9);
    const QString path = m_dir.filePath(name);
    EXPECT_TRUE(picture.save(path, format));
    return path;
}

} // namespace halix::test
