#pragma once

#include "utils/FileDialogs.h"

#include <QPointer>
#include <QWidget>

class QFileDialog;

namespace halix::ui {

// The platform's file-open dialog and folder picker, as windows over `parent`.
class WidgetFileDialogs : public FileDialogs
{
public:
    explicit WidgetFileDialogs(QWidget* parent) : m_parent(parent) {}

    QCoro::Task<std::optional<QString>> openFile(QString title, QStringList extensions) override;
    QCoro::Task<std::optional<QString>> pickFolder() override;

    // The name filter of a file-open dialog offering `extensions` ("csv", no dot).
    static QString nameFilter(const QStringList& extensions);

    // The path of one existing file chosen in a file-open dialog over `parent` that offers the
    // files of `filter` (all files when empty); none when cancelled.
    static QCoro::Task<std::optional<QString>> askFile(QWidget* parent, QString title, QString filter);
    // The path of a folder chosen in a folder picker over `parent`; none when cancelled.
    static QCoro::Task<std::optional<QString>> askFolder(QWidget* parent);

    // What the user chose in a finished file dialog: the path its name field names (relative to
    // the folder shown) when that is an entry of the kind asked for, else its one selected entry
    // of that kind; in a folder dialog never the folder shown when another was typed or selected.
    // None when cancelled or when no single entry is chosen.
    static std::optional<QString> chosenPath(QFileDialog& dialog);

private:
    QPointer<QWidget> m_parent;
};

} // namespace halix::ui
