#pragma once

#include "utils/FileDialogs.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace halix::test {

// Answers the file dialogs as a test scripts them, and records what was asked.
class ScriptedFileDialogs : public FileDialogs
{
public:
    QCoro::Task<std::optional<QString>> openFile(QString title, QStringList extensions) override
    {
        openTitles.append(title);
        openExtensions.append(extensions);
        if (onOpen)
            onOpen();
        std::optional<QString> answer = chosenFile; // co_return would move a member out
        co_return answer;
    }
    QCoro::Task<std::optional<QString>> pickFolder() override
    {
        ++folderPicks;
        std::optional<QString> answer = chosenFolder;
        co_return answer;
    }

    std::optional<QString> chosenFile;
    std::optional<QString> chosenFolder;
    std::function<void()> onOpen; // runs while the file dialog is "open"
    QStringList openTitles;
    QList<QStringList> openExtensions;
    int folderPicks = 0;
};

} // namespace halix::test
