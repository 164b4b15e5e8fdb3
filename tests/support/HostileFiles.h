#pragma once

// Files an import or an upload must refuse before any work, made in a temporary folder of the
// test: a named pipe (opening it waits for a writer), a link to /dev/zero (reading it never
// ends), a folder, a file larger than a limit (sparse: it takes no room), a file that is not an
// image, an image too large in pixels.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <ostream>

namespace halix::test {

// Sets the size of the file at `path` in place (truncate(2)).
void resizeInPlace(const QString& path, qint64 size);
// Writes other bytes over the whole file at `path`, in place and at the same size, and puts its
// modification time back as it was.
void rewriteWithTimePutBack(const QString& path);
// Gives the file at `path` a second name (a hard link beside it), then rewrites it as above.
void linkThenRewriteWithTimePutBack(const QString& path);

// What happens to a chosen file of `checked` bytes at `path` between its check and its upload,
// in place (the same file; grown with zeros that take no room), and the refusal it then gets.
struct FileChange
{
    const char* name;
    void (*apply)(const QString& path, qint64 checked, qint64 limit);
    const char* key;
};

inline const FileChange kFileChangesAfterCheck[] = {
    {"grows_past_the_limit", [](const QString& path, qint64, qint64 limit) { resizeInPlace(path, limit + 1); },
     "notifications.error.file_too_large"},
    {"grows_under_the_limit", [](const QString& path, qint64 checked, qint64) { resizeInPlace(path, checked + 44); },
     "notifications.error.file_changed"},
    {"shrinks", [](const QString& path, qint64 checked, qint64) { resizeInPlace(path, checked / 2); },
     "notifications.error.file_changed"},
    {"truncated_to_nothing", [](const QString& path, qint64, qint64) { resizeInPlace(path, 0); },
     "notifications.error.file_changed"},
    {"same_size_time_restored", [](const QString& path, qint64, qint64) { rewriteWithTimePutBack(path); },
     "notifications.error.file_changed"},
    {"hard_link_then_same_size", [](const QString& path, qint64, qint64) { linkThenRewriteWithTimePutBack(path); },
     "notifications.error.file_changed"},
};

inline std::ostream& operator<<(std::ostream& os, const FileChange& change)
{
    return os << change.name;
}

class HostileFiles
{
public:
    // A file holding `bytes`.
    QString withBytes(const QString& name, const QByteArray& bytes);
    QString pipe(const QString& name);
    QString linkTo(const QString& name, const QString& target);
    // A file of `size` bytes, all zero, that takes no room on the disk.
    QString sparse(const QString& name, qint64 size);
    // A PNG or JPEG picture of width x height pixels of one colour.
    QString image(const QString& name, int width, int height, const char* format = "PNG");
    QString folder() const { return m_dir.path(); }
    QString missing(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

} // namespace halix::test
