#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <ctime>
#include <optional>
#include <stdexcept>

#include <sys/stat.h>

namespace halix {

// What fstat(2) tells of a file that changes with its bytes: which file it is (device and
// inode), its size, its modification and status-change times, and its link count. The system
// sets the status-change time on every write and on every change of the other times, and nobody
// can set it back: a file rewritten at the same size with its modification time put back still
// shows the change.
struct FileStamp
{
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = 0;
    timespec modified = {};
    timespec changed = {};
    nlink_t links = 0;

    static FileStamp of(const struct stat& info);
    // Whether the file may hold other bytes than when `checked` was taken: any field differs. A
    // name added or removed meanwhile counts too: the status-change time it sets would hide a
    // write made with it.
    bool differsFrom(const FileStamp& checked) const;
};

// A chosen file refused before any work. what() is the console text (the path and why);
// key() and values() the error notification.
class ChosenFileError : public std::runtime_error
{
public:
    ChosenFileError(QString key, QStringList values, const QString& detail);
    const QString& key() const { return m_key; }
    const QStringList& values() const { return m_values; }

private:
    QString m_key;
    QStringList m_values;
};

// A chosen file opened and checked (ChosenFileUtils::open). It reads as the file was when
// checked, that many bytes and no more, and stops once the file changed since (grew, shrank,
// was truncated or written again: its stamp differs): the read fails, and refusal() then tells
// why.
class ChosenFile : public QIODevice
{
public:
    // Takes `fd`, open for reading, whose fstat(2) gave `stamp`; `maxBytes` is the largest size
    // its purpose allows.
    ChosenFile(int fd, QString path, FileStamp stamp, qint64 maxBytes);
    ~ChosenFile() override;
    ChosenFile(const ChosenFile&) = delete;
    ChosenFile& operator=(const ChosenFile&) = delete;

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_stamp.size; }
    bool seek(qint64 pos) override;

    const QString& path() const { return m_path; }
    // Throws the refusal when the file is no longer the file checked.
    void recheck() const;
    // Why a read failed because the file changed; none while every read was of the file checked.
    const std::optional<ChosenFileError>& refusal() const { return m_refusal; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    std::optional<ChosenFileError> changeError() const;
    qint64 refuse(ChosenFileError error);

    int m_fd;
    QString m_path;
    FileStamp m_stamp;
    qint64 m_maxBytes;
    std::optional<ChosenFileError> m_refusal;
};

} // namespace halix
