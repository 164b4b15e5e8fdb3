#include "components/WidgetFileDialogs.h"

#include <QCoroSignal>
#include <QFileDialog>

namespace halix::ui {

QString WidgetFileDialogs::nameFilter(const QStringList& extensions)
{
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    return QStringLiteral("(") + patterns.join(QLatin1Char(' ')) + QStringLiteral(")");
}

QCoro::Task<std::optional<QString>> WidgetFileDialogs::openFile(QString title, QStringList extensions)
{
    QPointer<QFileDialog> dialog = new QFileDialog(m_parent, title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    if (!extensions.isEmpty())
        dialog->setNameFilter(nameFilter(extensions));
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (result != QDialog::Accepted || !dialog || dialog->selectedFiles().isEmpty())
        co_return std::nullopt;
    co_return dialog->selectedFiles().constFirst();
}

QCoro::Task<std::optional<QString>> WidgetFileDialogs::pickFolder()
{
    QPointer<QFileDialog> dialog = new QFileDialog(m_parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (result != QDialog::Accepted || !dialog || dialog->selectedFiles().isEmpty())
        co_return std::nullopt;
    co_return dialog->selectedFiles().constFirst();
}

} // namespace halix::ui
