// What the console reads from a finished file dialog: the entry the user typed or picked, whatever
// else the dialog holds selected and in whichever order it holds it.
#include "WidgetTestSupport.h"

#include "components/WidgetFileDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>

#include <optional>

namespace halix::ui {
namespace {

struct Choice
{
    const char* name;
    QFileDialog::FileMode mode;
    // What the name field holds; a leading "/" stands for the test's folder.
    QString typed;
    // The entries the dialog holds selected, below the test's folder; each case is read with
    // them in this order and in the reverse order.
    QStringList selected;
    // The path read, below the test's folder; none when empty.
    QString chosen;
};

void PrintTo(const Choice& choice, std::ostream* out)
{
    *out << choice.name;
}

const QFileDialog::FileMode kFolder = QFileDialog::Directory;
const QFileDialog::FileMode kFile = QFileDialog::ExistingFile;
const QString kShown = QStringLiteral("shown");
const QString kExp1 = QStringLiteral("shown/exp1");
const QString kExp2 = QStringLiteral("shown/exp2");
const QString kOutside = QStringLiteral("outside");
const QString kList = QStringLiteral("shown/list.csv");
const QString kInnerList = QStringLiteral("shown/exp1/list.csv");

const Choice kChoices[] = {
    {"folder_typed_whole", kFolder, QStringLiteral("/shown/exp1"), {kShown, kExp1}, kExp1},
    {"folder_typed_relative", kFolder, QStringLiteral("exp1"), {kShown, kExp1}, kExp1},
    {"folder_typed_with_trailing_slash", kFolder, QStringLiteral("/shown/exp1/"), {kShown, kExp1}, kExp1},
    {"folder_typed_outside_the_one_shown", kFolder, QStringLiteral("/outside"), {kShown, kOutside}, kOutside},
    {"folder_picked_nothing_typed", kFolder, QString(), {kExp2}, kExp2},
    {"folder_shown_chosen_as_it_is", kFolder, QString(), {}, kShown},
    {"folder_typed_is_not_there", kFolder, QStringLiteral("/shown/exp3"), {kShown}, QString()},
    {"file_typed_relative", kFile, QStringLiteral("list.csv"), {kShown, kList}, kList},
    {"file_typed_whole", kFile, QStringLiteral("/shown/exp1/list.csv"), {kExp1, kInnerList}, kInnerList},
    {"file_picked_nothing_typed", kFile, QString(), {kList}, kList},
};

class FileDialogChoice : public testing::TestWithParam<Choice>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        for (const QString& folder : {kExp1, kExp2, kOutside})
            ASSERT_TRUE(QDir(root.path()).mkpath(folder));
        for (const QString& file : {kList, kInnerList}) {
            QFile made(root.filePath(file));
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        }
    }

    QString path(const QString& below) const { return below.isEmpty() ? root.path() : root.filePath(below); }

    // A dialog over the folder shown whose name field holds `typed` and that holds `selected`,
    // in that order, as accepted.
    std::unique_ptr<QFileDialog> finished(const Choice& choice, const QStringList& selected) const
    {
        auto dialog = std::make_unique<QFileDialog>();
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setFileMode(choice.mode);
        if (choice.mode == kFolder)
            dialog->setOption(QFileDialog::ShowDirsOnly);
        dialog->setDirectory(path(kShown));
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        auto* model = list ? qobject_cast<QFileSystemModel*>(list->model()) : nullptr;
        if (!field || !model)
            return nullptr;
        QString typed = choice.typed;
        if (typed.startsWith(QLatin1Char('/')))
            typed.replace(0, 1, root.path() + QLatin1Char('/'));
        field->setText(typed);
        // Typing selects what it names; the case's entries replace that, in their order.
        list->selectionModel()->clearSelection();
        for (const QString& entry : selected)
            list->selectionModel()->select(model->index(path(entry)),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        dialog->setResult(QDialog::Accepted);
        return dialog;
    }

    QTemporaryDir root;
};

TEST_P(FileDialogChoice, IsTheEntryTypedOrPickedInEitherOrder)
{
    const Choice& choice = GetParam();
    QStringList reversed = choice.selected;
    std::reverse(reversed.begin(), reversed.end());
    for (const QStringList& order : {choice.selected, reversed}) {
        SCOPED_TRACE(order.join(QStringLiteral(", ")).toStdString());
        const std::unique_ptr<QFileDialog> dialog = finished(choice, order);
        ASSERT_TRUE(dialog) << "no name field or list in the dialog";
        QStringList held;
        for (const QString& entry : order)
            held.append(path(entry));
        if (held.isEmpty())
            held.append(path(kShown));
        ASSERT_EQ(dialog->selectedFiles().join(QLatin1Char('|')).toStdString(),
                  held.join(QLatin1Char('|')).toStdString())
            << "the dialog holds the case's entries in its order";
        const QString none = QStringLiteral("(none)");
        EXPECT_EQ(WidgetFileDialogs::chosenPath(*dialog).value_or(none).toStdString(),
                  (choice.chosen.isEmpty() ? none : path(choice.chosen)).toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Kit, FileDialogChoice, testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileDialogChoiceCancelled, ReadsNothing)
{
    QTemporaryDir root;
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setDirectory(root.path());
    dialog.setResult(QDialog::Rejected);
    EXPECT_FALSE(WidgetFileDialogs::chosenPath(dialog));
}

} // namespace
} // namespace halix::ui
