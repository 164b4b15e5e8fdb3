#pragma once

#include "utils/FileDialogs.h"

#include <QPointer>
#include <QWidget>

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

private:
    QPointer<QWidget> m_parent;
};

} // namespace halix::ui
