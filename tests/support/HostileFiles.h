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

// What happens to a chosen file between its check and its upload, in place (the same file;
// grown with zeros that take no room), and the refusal it then gets.
struct FileChange
{
    const char* name;
    qint64 (*newSize)(qint64 checked, qint64 limit);
    const char* key;
};

inline const FileChange kFileChangesAfterCheck[] = {
    {"grows_past_the_limit", [](qint64, qint64 limit) { return limit + 1; }, "notifications.error.file_too_large"},
    {"grows_under_the_limit", [](qint64 checked, qint64) { return checked + 44; }, "notifications.error.file_changed"},
    {"shrinks", [](qint64 checked, qint64) { return checked / 2; }, "notifications.error.file_changed"},
    {"truncated_to_nothing", [](qint64, qint64) { return qint64(0); }, "notifications.error.file_changed"},
};

inline std::ostream& operator<<(std::ostream& os, const FileChange& change)
{
    return os << change.name;
}

// Sets the size of the file at `path` in place (truncate(2)).
void resizeInPlace(const QString& path, qint64 size);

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
