/*
 * Makes files on disk that are awkward to read, or that change between two looks at them, and
 * fails the running gtest test when a step does not succeed. The free functions alter an existing
 * file in place, while the HostileFiles members defined here each create one entry in the object's
 * temporary folder and return its path. These members check with EXPECT, since ASSERT cannot be
 * used in a function that returns a value, so a path comes back even when making the file failed.
 */
#include "support/HostileFiles.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace halix::test {

void resizeInPlace(const QString& path, qint64 size)
{
    EXPECT_EQ(::truncate(QFile::encodeName(path).constData(), size), 0);
}

void rewriteWithTimePutBack(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    struct stat before = {};
    ASSERT_EQ(::fstat(file.handle(), &before), 0);
    QByteArray bytes = file.readAll();
    ASSERT_FALSE(bytes.isEmpty());
    // Inverting the bits makes every byte differ from what it was, whatever the content: 0x41
    // becomes 0xBE. An empty file would stay the same, hence the check above.
    for (char& byte : bytes)
        byte = char(~byte);
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(bytes), bytes.size());
    // QFile buffers what it writes: bytes still held back here would reach the file after futimens
    // and move the modification time again.
    ASSERT_TRUE(file.flush());
    // UTIME_OMIT leaves the access time alone; only the modification time is put back.
    const timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
    struct stat after = {};
    // Where file times move in coarse ticks, the rewrite can fall in the tick of the file's last
    // change: put the time back again until the status-change time has moved on, as it has for
    // any rewrite made later.
    for (;;) {
        ASSERT_EQ(::futimens(file.handle(), times), 0);
        ASSERT_EQ(::fstat(file.handle(), &after), 0);
        if (after.st_ctim.tv_sec != before.st_ctim.tv_sec || after.st_ctim.tv_nsec != before.st_ctim.tv_nsec)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

void linkThenRewriteWithTimePutBack(const QString& path)
{
    // link fails when the second name already exists, so this works once per path.
    ASSERT_EQ(
        ::link(QFile::encodeName(path).constData(), QFile::encodeName(path + QStringLiteral(".link")).constData()), 0);
    rewriteWithTimePutBack(path);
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
