// The one check of a file chosen for an import or an upload: what is refused before any work, and
// with which notification.
#include "utils/ChosenFileUtils.h"

#include "support/EnglishTable.h"
#include "support/HostileFiles.h"
#include "support/RunTask.h"

#include "i18n/Translation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace halix {
namespace {

using P = ChosenFilePurpose;

struct ChosenFileCase
{
    const char* name;
    P purpose;
    std::function<QString(test::HostileFiles&)> make;
    QString key; // the refusal's notification; empty: accepted
};

std::ostream& operator<<(std::ostream& os, const ChosenFileCase& c)
{
    return os << c.name;
}

QByteArray csvRows(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += QByteArray::number(i) + ",value\r\n";
    return text;
}

const QString kRefusedNotRegular = QStringLiteral("notifications.error.file_not_regular");
const QString kRefusedUnreadable = QStringLiteral("notifications.error.file_unreadable");
const QString kRefusedTooLarge = QStringLiteral("notifications.error.file_too_large");
const QString kRefusedTooManyRows = QStringLiteral("notifications.error.file_too_many_rows");
const QString kRefusedNotImage = QStringLiteral("notifications.error.file_not_image");
const QString kRefusedImageTooLarge = QStringLiteral("notifications.error.image_too_large");

QString chosenPipe(test::HostileFiles& f)
{
    return f.pipe(QStringLiteral("pipe"));
}
QString chosenZeroLink(test::HostileFiles& f)
{
    return f.linkTo(QStringLiteral("zero"), QStringLiteral("/dev/zero"));
}
QString chosenFolder(test::HostileFiles& f)
{
    return f.folder();
}
// One byte over the purpose's limit.
std::function<QString(test::HostileFiles&)> oneByteOverTheLimit(P purpose)
{
    return [purpose](test::HostileFiles& f) {
        return f.sparse(QStringLiteral("large"), ChosenFileUtils::maxBytes(purpose) + 1);
    };
}

const ChosenFileCase kChosenFileCases[] = {
    // every purpose refuses what is not a regular file and what is too large
    {"menu_csv_pipe", P::menuCsv, chosenPipe, kRefusedNotRegular},
    {"menu_csv_dev_zero", P::menuCsv, chosenZeroLink, kRefusedNotRegular},
    {"menu_csv_folder", P::menuCsv, chosenFolder, kRefusedNotRegular},
    {"menu_csv_missing", P::menuCsv, [](auto& f) { return f.missing(QStringLiteral("gone.csv")); }, kRefusedUnreadable},
    {"menu_csv_too_large", P::menuCsv, oneByteOverTheLimit(P::menuCsv), kRefusedTooLarge},
    {"contacts_csv_pipe", P::contactsCsv, chosenPipe, kRefusedNotRegular},
    {"contacts_csv_dev_zero", P::contactsCsv, chosenZeroLink, kRefusedNotRegular},
    {"contacts_csv_too_large", P::contactsCsv, oneByteOverTheLimit(P::contactsCsv), kRefusedTooLarge},
    {"photo_pipe", P::photo, chosenPipe, kRefusedNotRegular},
    {"photo_dev_zero", P::photo, chosenZeroLink, kRefusedNotRegular},
    {"photo_too_large", P::photo, oneByteOverTheLimit(P::photo), kRefusedTooLarge},
    {"logo_pipe", P::logo, chosenPipe, kRefusedNotRegular},
    {"logo_dev_zero", P::logo, chosenZeroLink, kRefusedNotRegular},
    {"logo_too_large", P::logo, oneByteOverTheLimit(P::logo), kRefusedTooLarge},
    {"music_pipe", P::music, chosenPipe, kRefusedNotRegular},
    {"music_dev_zero", P::music, chosenZeroLink, kRefusedNotRegular},
    {"music_too_large", P::music, oneByteOverTheLimit(P::music), kRefusedTooLarge},
    // a menu holds at most a thousand rows (line feeds, and a last row without one)
    {"menu_csv_1000_rows", P::menuCsv, [](auto& f) { return f.withBytes(QStringLiteral("a.csv"), csvRows(1000)); }, {}},
    {"menu_csv_1001_rows", P::menuCsv, [](auto& f) { return f.withBytes(QStringLiteral("b.csv"), csvRows(1001)); },
     kRefusedTooManyRows},
    {"menu_csv_1001_rows_last_unended", P::menuCsv,
     [](auto& f) { return f.withBytes(QStringLiteral("c.csv"), csvRows(1000) + "1000,x"); }, kRefusedTooManyRows},
    {"menu_csv_a_million_line_feeds", P::menuCsv,
     [](auto& f) { return f.withBytes(QStringLiteral("d.csv"), QByteArray(1000000, '\n')); }, kRefusedTooManyRows},
    {"menu_csv_empty", P::menuCsv, [](auto& f) { return f.withBytes(QStringLiteral("e.csv"), {}); }, {}},
    // the directory import is the server's to read: no row count
    {"contacts_csv_many_rows",
     P::contactsCsv,
     [](auto& f) { return f.withBytes(QStringLiteral("f.csv"), csvRows(5000)); },
     {}},
    // pictures: readable, of an accepted format, not too many pixels
    {"photo_png", P::photo, [](auto& f) { return f.image(QStringLiteral("p.png"), 64, 48); }, {}},
    {"photo_jpeg", P::photo, [](auto& f) { return f.image(QStringLiteral("p.jpg"), 64, 48, "JPEG"); }, {}},
    {"photo_text_named_png", P::photo,
     [](auto& f) { return f.withBytes(QStringLiteral("t.png"), "not a picture at all"); }, kRefusedNotImage},
    {"photo_cut_png", P::photo,
     [](auto& f) {
         QFile whole(f.image(QStringLiteral("whole.png"), 200, 200));
         whole.open(QIODevice::ReadOnly);
         return f.withBytes(QStringLiteral("cut.png"), whole.readAll().left(60));
     },
     kRefusedNotImage},
    {"photo_too_wide", P::photo, [](auto& f) { return f.image(QStringLiteral("w.png"), 4097, 2); },
     kRefusedImageTooLarge},
    {"photo_too_high", P::photo, [](auto& f) { return f.image(QStringLiteral("h.png"), 2, 4097); },
     kRefusedImageTooLarge},
    {"photo_largest", P::photo, [](auto& f) { return f.image(QStringLiteral("l.png"), 4096, 16); }, {}},
    {"photo_bmp", P::photo, [](auto& f) { return f.image(QStringLiteral("b.png"), 8, 8, "BMP"); }, kRefusedNotImage},
    {"logo_png", P::logo, [](auto& f) { return f.image(QStringLiteral("l.png"), 64, 48); }, {}},
    {"logo_jpeg", P::logo, [](auto& f) { return f.image(QStringLiteral("l.jpg"), 64, 48, "JPEG"); }, kRefusedNotImage},
    {"logo_zeros", P::logo, [](auto& f) { return f.sparse(QStringLiteral("z.png"), 4096); }, kRefusedNotImage},
};

class ChosenFileRefusal : public testing::TestWithParam<ChosenFileCase>
{
};

// The file handles the process holds.
qsizetype openHandles()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
}

TEST_P(ChosenFileRefusal, HappensBeforeAnyWorkWithItsNotification)
{
    const test::EnglishTable english;
    test::HostileFiles files;
    const ChosenFileCase& c = GetParam();
    const QString path = c.make(files);
    try {
        const ChosenFileUtils::Contents contents = test::runTask(ChosenFileUtils::read(path, c.purpose));
        EXPECT_TRUE(c.key.isEmpty()) << "accepted";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(contents.bytes, file.readAll());
        const bool picture = c.purpose == P::photo || c.purpose == P::logo;
        EXPECT_EQ(contents.image.isNull(), !picture);
    } catch (const ChosenFileError& refused) {
        EXPECT_EQ(refused.key(), c.key) << refused.what();
        // the console text names the file and why; the notification names the file
        EXPECT_TRUE(QString::fromUtf8(refused.what()).startsWith(path + QStringLiteral(": "))) << refused.what();
        const QString text = getTranslation(refused.key(), refused.values());
        EXPECT_TRUE(text.contains(QFileInfo(path).fileName())) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1Char('$'))) << text.toStdString();
    }
    // Accepted or refused, the file opened is closed again (counted from after the first read,
    // which may have started the decoding's worker thread).
    const qsizetype handles = openHandles();
    try {
        test::runTask(ChosenFileUtils::read(path, c.purpose));
    } catch (const ChosenFileError&) {
    }
    // Opening alone (no read) refuses the kinds and sizes too.
    if (c.key == kRefusedNotRegular || c.key == kRefusedTooLarge || c.key == kRefusedUnreadable) {
        EXPECT_THROW(ChosenFileUtils::open(path, c.purpose), ChosenFileError);
    }
    EXPECT_EQ(openHandles(), handles);
}

INSTANTIATE_TEST_SUITE_P(Table, ChosenFileRefusal, testing::ValuesIn(kChosenFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What is read comes from the handle opened, never from what the path holds after; a name the
// file lost meanwhile counts as a change, as it moves the status-change time a write would.
TEST(ChosenFileOpen, NeverReadsWhatThePathHoldsAfter)
{
    test::HostileFiles files;
    const QString path = files.withBytes(QStringLiteral("menu.csv"), "1,first\n2,second\n");
    const std::shared_ptr<ChosenFile> opened = ChosenFileUtils::open(path, P::menuCsv);
    ASSERT_TRUE(QFile::remove(path));
    files.pipe(QStringLiteral("menu.csv"));
    EXPECT_TRUE(opened->readAll().isEmpty());
    ASSERT_TRUE(opened->refusal().has_value());
    EXPECT_EQ(opened->refusal()->key(), QStringLiteral("notifications.error.file_changed"));
    // The console text says the file is gone, not that its size changed to the same size.
    EXPECT_EQ(QString::fromUtf8(opened->refusal()->what()), path + QStringLiteral(": removed since it was checked"));
}

} // namespace
} // namespace halix
