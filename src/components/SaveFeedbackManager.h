#pragma once

#include "components/OrvoDialog.h"

class QListWidget;

namespace halix::ui {

// What the save-feedback dialog shows; the save feedback's content function fills it.
struct SaveFeedbackView
{
    enum class Kind { error, warning };
    struct Line
    {
        Kind kind;
        QString text;       // shown as plain text
        QString messageKey; // copied when the line is clicked
    };

    bool applied = false; // answers a save-and-apply
    QString statusLine;
    bool hasAlerts = false; // false: the list shows "shared.no_data"
    QList<Line> lines;      // errors first, then warnings
    QString copyText;
};

// The dialog that reports a save the server did not fully accept: 800 x 600, the status line,
// the error and warning lines, a copy button and a done button.
class SaveFeedbackManager : public OrvoDialog
{
    Q_OBJECT

public:
    explicit SaveFeedbackManager(const SaveFeedbackView& view, QWidget* parent = nullptr);

    const SaveFeedbackView& view() const { return m_view; }
    QListWidget* list() const { return m_list; }

private:
    static QWidget* buildContent(const SaveFeedbackView& view, SaveFeedbackManager* self);
    SaveFeedbackView m_view;
    QListWidget* m_list = nullptr;
};

} // namespace halix::ui
