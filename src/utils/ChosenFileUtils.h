#pragma once

#include "utils/ChosenFile.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

namespace halix {

// What a file the administrator chose is for; each use has its own limits.
enum class ChosenFilePurpose {
    menuCsv,     // the entries a module form imports (the advanced voice menu's CSV)
    contactsCsv, // the directory import, sent to the server as it is
    photo,       // a contact photo (PNG or JPEG)
    logo,        // a company or tree node logo (PNG)
    music,       // a music-on-hold file
};

// The one check of every file chosen for an import or an upload: it must be a regular file (not
// a folder, a device or a pipe, whatever a link points at) no larger than its purpose allows, a
// CSV for a menu must not hold more rows than a menu can take, and a photo or logo must be an
// image of an accepted format and size.
//
// A chosen file is opened once, without waiting (opening a pipe would wait for a writer), the
// checks run on the opened file, and whatever is read or sent is read from that handle: a file
// replaced at its path after the choice changes nothing, and a file changed in place since its
// check is refused (ChosenFile).
class ChosenFileUtils
{
public:
    static constexpr qint64 kMaxMenuCsvBytes = 1024ll * 1024;
    static constexpr qsizetype kMaxMenuCsvRows = 1000;
    static constexpr qint64 kMaxContactsCsvBytes = 32ll * 1024 * 1024;
    static constexpr qint64 kMaxImageBytes = 8ll * 1024 * 1024;
    static constexpr int kMaxImageSide = 4096;
    static constexpr qint64 kMaxMusicBytes = 256ll * 1024 * 1024;

    // The largest file of a purpose, in bytes.
    static qint64 maxBytes(ChosenFilePurpose purpose);

    // What an accepted file gave: its bytes, and for a photo or a logo its image.
    struct Contents
    {
        QByteArray bytes;
        QImage image;
    };

    // Opens the file for reading and checks it on the handle (kind and size), without reading it.
    // Throws ChosenFileError.
    static std::shared_ptr<ChosenFile> open(const QString& path, ChosenFilePurpose purpose);
    // The same for a regular file of at most `maxBytes`, whatever it is for.
    static std::shared_ptr<ChosenFile> openRegular(const QString& path, qint64 maxBytes);
    // Opens the file, reads it (never more than its purpose allows) and checks what it holds. A
    // photo or a logo is decoded on a worker thread, which sees only the bytes and hands back the
    // image: a large picture takes a second to decode, and the interface stays live meanwhile.
    // Throws ChosenFileError.
    static QCoro::Task<Contents> read(QString path, ChosenFilePurpose purpose);
};

} // namespace halix
