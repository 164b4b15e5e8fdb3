#pragma once

// Files an import or an upload must refuse before any work, made in a temporary folder of the
// test: a named pipe (opening it waits for a writer), a link to /dev/zero (reading it never
// ends), a folder, a file larger than a limit (sparse: it takes no room), a file that is not an
// image, an image too large in pixels.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace halix::test {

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
