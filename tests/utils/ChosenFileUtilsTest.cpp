// The one check of a file chosen for an import or an upload: what is refused before any work, and
// with which notification.
#include "utils/ChosenFileUtils.h"

#include "support/EnglishTable.h"
#include "support/HostileFiles.h"

#include "i18n/Translation.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace halix {
namespace {

using P = ChosenFilePurpose;

struct Case
{
    const char* name;
    P purpose;
    std::function<QString(test::HostileFiles&)> make;
    QString key; // the refusal's notification; empty: accepted
};

std::ostream& operator<<(std::ostream& os, const Case& c)
{
    return os << c.name;
}

QByteArray rows(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += QByteArray::number(i) + ",value\r\n";
    return text;
}

const QString kNotRegular = QStringLiteral("notifications.error.file_not_regular");
const QString kUnreadable = QStringLiteral("notifications.error.file_unreadable");
const QString kTooLarge = QStringLiteral("notifications.error.file_too_large");
const QString kTooManyRows = QStringLiteral("notifications.error.file_too_many_rows");
const QString kNotImage = QStringLiteral("notifications.error.file_not_image");
const QString kImageTooLarge = QStringLiteral("notifications.error.image_too_large");

QString pipe(test::HostileFiles& f)
{
    return f.pipe(QStringLiteral("pipe"));
}
QString zero(test::HostileFiles& f)
{
    return f.linkTo(QStringLiteral("zero"), QStringLiteral("/dev/zero"));
}
QString folder(test::HostileFiles& f)
{
    return f.folder();
}
// One byte over the purpose's limit.
std::function<QString(test::HostileFiles&)> oneByteOver(P purpose)
{
    return [purpose](test::HostileFiles& f) {
        return f.sparse(QStringLiteral("large"), ChosenFileUtils::maxBytes(purpose) + 1);
    };
}

const Case kCases[] = {
    // every purpose refuses what is not a regular file and what is too large
    {"menu_csv_pipe", P::menuCsv, pipe, kNotRegular},
    {"menu_csv_dev_zero", P::menuCsv, zero, kNotRegular},
    {"menu_csv_folder", P::menuCsv, folder, kNotRegular},
    {"menu_csv_missing", P::menuCsv, [](auto& f) { return f.missing(QStringLiteral("gone.csv")); }, kUnreadable},
    {"menu_csv_too_large", P::menuCsv, oneByteOver(P::menuCsv), kTooLarge},
    {"contacts_csv_pipe", P::contactsCsv, pipe, kNotRegular},
    {"contacts_csv_dev_zero", P::contactsCsv, zero, kNotRegular},
    {"contacts_csv_too_large", P::contactsCsv, oneByteOver(P::contactsCsv), kTooLarge},
    {"photo_pipe", P::photo, pipe, kNotRegular},
    {"photo_dev_zero", P::photo, zero, kNotRegular},
    {"photo_too_large", P::photo, oneByteOver(P::photo), kTooLarge},
    {"logo_pipe", P::logo, pipe, kNotRegular},
    {"logo_dev_zero", P::logo, zero, kNotRegular},
    {"logo_too_large", P::logo, oneByteOver(P::logo), kTooLarge},
    {"music_pipe", P::music, pipe, kNotRegular},
    {"music_dev_zero", P::music, zero, kNotRegular},
    {"music_too_large", P::music, oneByteOver(P::music), kTooLarge},
    // a menu holds at most a thousand rows (line feeds, and a last row without one)
    {"menu_csv_1000_rows", P::menuCsv, [](auto& f) { return f.withBytes(QStringLiteral("a.csv"), rows(1000)); }, {}},
    {"menu_csv_1001_rows", P::menuCsv, [](auto& f) { return f.withBytes(QStringLiteral("b.csv"), rows(1001)); },
     kTooManyRows},
    {"menu_csv_1001_rows_last_unended", P::menuCsv,
     [](auto& f) { return f.withBytes(QStringLiteral("c.csv"), rows(1000) + "1000,x"); }, kTooManyRows},
    {"menu_csv_a_million_line_feeds", P::menuCsv,
     [](auto& f) { return f.withBytes(QStringLiteral("d.csv"), QByteArray(1000000, '\n')); }, kTooManyRows},
    {"menu_csv_empty", P::menuCsv, [](auto& f) { return f.withBytes(QStringLiteral("e.csv"), {}); }, {}},
    // the directory import is the server's to read: no row count
    {"contacts_csv_many_rows",
     P::contactsCsv,
     [](auto& f) { return f.withBytes(QStringLiteral("f.csv"), rows(5000)); },
     {}},
    // pictures: readable, of an accepted format, not too many pixels
    {"photo_png", P::photo, [](auto& f) { return f.image(QStringLiteral("p.png"), 64, 48); }, {}},
    {"photo_jpeg", P::photo, [](auto& f) { return f.image(QStringLiteral("p.jpg"), 64, 48, "JPEG"); }, {}},
    {"photo_text_named_png", P::photo,
     [](auto& f) { return f.withBytes(QStringLiteral("t.png"), "not a picture at all"); }, kNotImage},
    {"photo_cut_png", P::photo,
     [](auto& f) {
         QFile whole(f.image(QStringLiteral("whole.png"), 200, 200));
         whole.open(QIODevice::ReadOnly);
         return f.withBytes(QStringLiteral("cut.png"), whole.readAll().left(60));
     },
     kNotImage},
    {"photo_too_wide", P::photo, [](auto& f) { return f.image(QStringLiteral("w.png"), 4097, 2); }, kImageTooLarge},
    {"photo_too_high", P::photo, [](auto& f) { return f.image(QStringLiteral("h.png"), 2, 4097); }, kImageTooLarge},
    {"photo_largest", P::photo, [](auto& f) { return f.image(QStringLiteral("l.png"), 4096, 16); }, {}},
    {"photo_bmp", P::photo, [](auto& f) { return f.image(QStringLiteral("b.png"), 8, 8, "BMP"); }, kNotImage},
    {"logo_png", P::logo, [](auto& f) { return f.image(QStringLiteral("l.png"), 64, 48); }, {}},
    {"logo_jpeg", P::logo, [](auto& f) { return f.image(QStringLiteral("l.jpg"), 64, 48, "JPEG"); }, kNotImage},
    {"logo_zeros", P::logo, [](auto& f) { return f.sparse(QStringLiteral("z.png"), 4096); }, kNotImage},
};

class ChosenFileRefusal : public testing::TestWithParam<Case>
{
};

TEST_P(ChosenFileRefusal, HappensBeforeAnyWorkWithItsNotification)
{
    const test::EnglishTable english;
    test::HostileFiles files;
    const Case& c = GetParam();
    const QString path = c.make(files);
    try {
        const ChosenFileUtils::Contents contents = ChosenFileUtils::read(path, c.purpose);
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
    // The check alone (no read) refuses the kinds and sizes too.
    if (c.key == kNotRegular || c.key == kTooLarge || c.key == kUnreadable)
        EXPECT_THROW(ChosenFileUtils::check(path, c.purpose), ChosenFileError);
}

INSTANTIATE_TEST_SUITE_P(Table, ChosenFileRefusal, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace halix
