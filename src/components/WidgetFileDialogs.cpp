#include "components/WidgetFileDialogs.h"

#include "components/AskDialog.h"

#include <QFileDialog>

namespace halix::ui {

namespace {

std::optional<QString> chosenPath(QFileDialog& dialog)
{
    if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString WidgetFileDialogs::nameFilter(const QStringList& extensions)
{
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    return QStringLiteral("(") + patterns.join(QLatin1Char(' ')) + QStringLiteral(")");
}

QCoro::Task<std::optional<QString>> WidgetFileDialogs::askFile(QWidget* parent, QString title, QString filter)
{
    auto* dialog = new QFileDialog(parent, title);
    dialog->setObjectName(QStringLiteral("fileOpenDialog"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    if (!filter.isEmpty())
        dialog->setNameFilter(filter);
    auto asking = AskDialog::answer(dialog, chosenPath);
    const std::optional<QString> path = co_await std::move(asking);
    co_return path;
}

QCoro::Task<std::optional<QString>> WidgetFileDialogs::askFolder(QWidget* parent)
{
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(QStringLiteral("folderDialog"));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    auto asking = AskDialog::answer(dialog, chosenPath);
    const std::optional<QString> path = co_await std::move(asking);
    co_return path;
}

QCoro::Task<std::optional<QString>> WidgetFileDialogs::openFile(QString title, QStringList extensions)
{
    const QString filter = extensions.isEmpty() ? QString() : nameFilter(extensions);
    auto asking = askFile(m_parent, title, filter);
    const std::optional<QString> path = co_await std::move(asking);
    co_return path;
}

QCoro::Task<std::optional<QString>> WidgetFileDialogs::pickFolder()
{
    auto asking = askFolder(m_parent);
    const std::optional<QString> path = co_await std::move(asking);
    co_return path;
}

} // namespace halix::ui
