/*
 * Opens Qt's file dialogs and reduces the answer to one path or none. openFile() and pickFolder()
 * pass the stored parent to askFile() and askFolder(), which set the dialog's mode and hand
 * chosenPath() to AskDialog to read the result. chosenPath() relies on that mode to tell a folder
 * question from a file question.
 */
#include "components/WidgetFileDialogs.h"

#include "components/AskDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace halix::ui {

std::optional<QString> WidgetFileDialogs::chosenPath(QFileDialog& dialog)
{
    if (dialog.result() != QDialog::Accepted)
        return std::nullopt;
    const bool folders = dialog.fileMode() == QFileDialog::Directory;
    const auto ofKind = [folders](const QString& path) {
        const QFileInfo info(path);
        return info.exists() && info.isDir() == folders;
    };
    // The name field holds what the user typed, or the entry a click or the completer put there.
    const auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // Without such a field the text counts as empty, and the selection alone decides.
    const QString typed = field ? field->text() : QString();
    if (!typed.isEmpty()) {
        // With /data shown, "a/../b.csv" becomes /data/b.csv; an absolute path is kept and only
        // cleaned.
        const QString path = QDir::cleanPath(dialog.directory().absoluteFilePath(typed));
        if (ofKind(path))
            return path;
    }
    // Typing selects each entry the text names on the way, so the dialog may still hold the
    // folder shown beside the one chosen, in either order.
    QStringList entries = dialog.selectedFiles();
    entries.removeIf([&](const QString& entry) { return !ofKind(entry); });
    // With /data shown, the entries /data and /data/logs leave /data/logs. If /data is the only
    // entry and nothing was typed, it stays, so the shown folder can itself be chosen.
    if (folders && (!typed.isEmpty() || entries.size() > 1))
        entries.removeAll(QDir::cleanPath(dialog.directory().absolutePath()));
    if (entries.size() != 1)
        return std::nullopt;
    return entries.constFirst();
}

// "csv" and "txt" give "(*.csv *.txt)". An empty list would give "()", so openFile() passes an
// empty filter in that case.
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
    auto asking = AskDialog::answer(dialog, &WidgetFileDialogs::chosenPath);
    const std::optional<QString> path = co_await std::move(asking);
    co_return path;
}

QCoro::Task<std::optional<QString>> WidgetFileDialogs::askFolder(QWidget* parent)
{
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(QStringLiteral("folderDialog"));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    auto asking = AskDialog::answer(dialog, &WidgetFileDialogs::chosenPath);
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
