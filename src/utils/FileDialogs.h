#pragma once

#include "state/Container.h"
#include "state/Holder.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace halix {

// The file dialogs core code asks for. The interface installs the real dialogs in
// `fileDialogsProvider`; tests install a fake.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;

    // The path of one existing file chosen in a file-open dialog titled `title` that offers
    // only `extensions` ("csv", no dot); none when cancelled.
    virtual QCoro::Task<std::optional<QString>> openFile(QString title, QStringList extensions) = 0;

    // The path of a folder chosen in a folder picker; none when cancelled.
    virtual QCoro::Task<std::optional<QString>> pickFolder() = 0;
};

// Answers every dialog as cancelled: the default until the interface installs its dialogs
// (core code never opens a window itself).
class NoFileDialogs : public FileDialogs
{
public:
    QCoro::Task<std::optional<QString>> openFile(QString, QStringList) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> pickFolder() override { co_return std::nullopt; }
};

using FileDialogsHolder = state::Holder<std::shared_ptr<FileDialogs>>;

inline const state::Provider<FileDialogsHolder> fileDialogsProvider{
    .name = "fileDialogs",
    .create = [](state::Container&) { return std::make_unique<FileDialogsHolder>(std::make_shared<NoFileDialogs>()); },
    .keepAlive = true};

} // namespace halix
