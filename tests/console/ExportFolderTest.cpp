// The contacts export writes into the folder the user chose in the real folder dialog, whichever
// way the folder was given: typed whole, typed with a trailing slash, relative to the folder shown,
// picked from the completer, or typed in one burst as soon as the dialog opens, then Choose or Enter.
// Nothing is written into the folder shown.
#include "shell/ShellFixture.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

namespace halix::test {
namespace {

struct FolderAnswer
{
    const char* name;
    // Fills the dialog, which shows `shown`, so that it names `sub`, and accepts it.
    std::function<void(QFileDialog*, const QString& shown, const QString& sub)> answer;
    // Answered as soon as the dialog is pointed at `shown`, before it has read its folders.
    bool atOnce = false;
};

void PrintTo(const FolderAnswer& answer, std::ostream* out)
{
    *out << answer.name;
}

QLineEdit* nameField(QFileDialog* dialog)
{
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

QPushButton* chooseButton(QFileDialog* dialog)
{
    auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    return box ? box->button(QDialogButtonBox::Open) : nullptr;
}

// Types `text` in one burst: no event is handled between the keys.
void typeInOneBurst(QFileDialog* dialog, const QString& text)
{
    QLineEdit* field = nameField(dialog);
    ASSERT_TRUE(field);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Types `text` into the name field key by key, as a user does.
void type(QFileDialog* dialog, const QString& text)
{
    typeInOneBurst(dialog, text);
    processEvents(5);
}

bool completerOpen(QFileDialog* dialog)
{
    QCompleter* completer = nameField(dialog)->completer();
    return completer && completer->popup()->isVisible();
}

// Presses Choose with the mouse; a first press that only closes the completer's list is followed
// by a second, as a user does.
void pressChoose(QFileDialog* dialog)
{
    QPushButton* choose = chooseButton(dialog);
    ASSERT_TRUE(choose);
    ASSERT_TRUE(waitUntil([&] { return choose->isEnabled(); })) << "Choose stays disabled";
    if (completerOpen(dialog))
        QTest::mouseClick(choose, Qt::LeftButton);
    if (dialog->isVisible())
        QTest::mouseClick(choose, Qt::LeftButton);
}

void pressEnter(QFileDialog* dialog)
{
    if (completerOpen(dialog))
        QTest::keyClick(nameField(dialog)->completer()->popup(), Qt::Key_Escape);
    QTest::keyClick(nameField(dialog), Qt::Key_Return);
}

const FolderAnswer kAnswers[] = {
    {"typed_whole_then_choose",
     [](QFileDialog* d, const QString&, const QString& sub) {
         type(d, sub);
         pressChoose(d);
     }},
    {"typed_whole_then_enter",
     [](QFileDialog* d, const QString&, const QString& sub) {
         type(d, sub);
         pressEnter(d);
     }},
    {"typed_with_trailing_slash_then_choose",
     [](QFileDialog* d, const QString&, const QString& sub) {
         type(d, sub + QLatin1Char('/'));
         pressChoose(d);
     }},
    {"typed_with_trailing_slash_then_enter",
     [](QFileDialog* d, const QString&, const QString& sub) {
         type(d, sub + QLatin1Char('/'));
         pressEnter(d);
     }},
    {"typed_relative_then_choose",
     [](QFileDialog* d, const QString&, const QString& sub) {
         type(d, QFileInfo(sub).fileName());
         pressChoose(d);
     }},
    {"completer_entry_then_choose",
     [](QFileDialog* d, const QString& shown, const QString& sub) {
         const QString name = QFileInfo(sub).fileName();
         type(d, shown + QLatin1Char('/') + name.left(2));
         ASSERT_TRUE(waitUntil([&] { return completerOpen(d); })) << "no completer list";
         QAbstractItemView* list = nameField(d)->completer()->popup();
         // The entry of the typed subfolder, highlighted and taken.
         for (int row = 0; row < list->model()->rowCount(); ++row) {
             const QModelIndex index = list->model()->index(row, 0);
             if (index.data().toString() == name) {
                 list->setCurrentIndex(index);
                 QTest::keyClick(list, Qt::Key_Return);
                 break;
             }
         }
         EXPECT_EQ(nameField(d)->text(), name);
         pressChoose(d);
     }},
    {"row_clicked_then_typed_then_choose",
     [](QFileDialog* d, const QString&, const QString& sub) {
         auto* list = d->findChild<QListView*>(QStringLiteral("listView"));
         ASSERT_TRUE(list);
         QModelIndex other;
         ASSERT_TRUE(waitUntil([&] {
             for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
                 const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
                 if (index.data().toString() == QLatin1String("other"))
                     other = index;
             }
             return other.isValid();
         }));
         QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(other).center());
         type(d, sub);
         pressChoose(d);
     }},
    {"typed_in_one_burst_then_enter",
     [](QFileDialog* d, const QString&, const QString& sub) {
         typeInOneBurst(d, sub);
         QTest::keyClick(nameField(d), Qt::Key_Return);
     },
     true},
    {"typed_in_one_burst_then_choose",
     [](QFileDialog* d, const QString&, const QString& sub) {
         typeInOneBurst(d, sub);
         pressChoose(d);
     },
     true},
    {"typed_in_one_burst_then_escape_and_choose",
     [](QFileDialog* d, const QString&, const QString& sub) {
         typeInOneBurst(d, sub);
         // The folders come in and the completer opens over the field; Escape closes it.
         ASSERT_TRUE(waitUntil([&] { return completerOpen(d); })) << "no completer list";
         QTest::keyClick(nameField(d)->completer()->popup(), Qt::Key_Escape);
         pressChoose(d);
     },
     true},
};

class ExportFolder : public ShellTest, public testing::WithParamInterface<FolderAnswer>
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(files.isValid());
        ASSERT_TRUE(QDir(files.path()).mkpath(QStringLiteral("shown/subfolder/inner")));
        ASSERT_TRUE(QDir(files.path()).mkpath(QStringLiteral("shown/subsidiary")));
        ASSERT_TRUE(QDir(files.path()).mkpath(QStringLiteral("shown/other")));
        ASSERT_NO_FATAL_FAILURE(start());
    }

    QString shown() const { return files.filePath(QStringLiteral("shown")); }
    QString sub() const { return files.filePath(QStringLiteral("shown/subfolder")); }

    QTemporaryDir files;
};

TEST_P(ExportFolder, WritesIntoTheFolderChosenAndNowhereElse)
{
    ASSERT_NO_FATAL_FAILURE(signInAsSite());
    QFileDialog* dialog = openContactsExportDialog();
    ASSERT_TRUE(dialog) << "no folder dialog";
    // The user went to `shown` first ("Look in").
    dialog->setDirectory(shown());
    if (GetParam().atOnce) {
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        ASSERT_TRUE(list);
        ASSERT_EQ(list->model()->rowCount(list->rootIndex()), 0) << "the dialog has read its folders already";
    } else {
        processEvents(5);
    }

    ASSERT_NO_FATAL_FAILURE(GetParam().answer(dialog, shown(), sub()));
    const QString written = sub() + QStringLiteral("/contacts.csv");
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(written); })) << "nothing written in the folder typed";
    processEvents(5);
    const QStringList elsewhere = {shown(), files.filePath(QStringLiteral("shown/other")),
                                   files.filePath(QStringLiteral("shown/subsidiary")), sub() + QStringLiteral("/inner"),
                                   QDir::currentPath()};
    for (const QString& folder : elsewhere)
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/contacts.csv")))
            << "written into " << folder.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Console, ExportFolder, testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace halix::test
