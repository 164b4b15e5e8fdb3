#pragma once

#include "components/OrvoDialog.h"
#include "models/SaveFeedbackContent.h"
#include "state/Container.h"

class QListWidget;

namespace halix::ui {

// The dialog that reports a save the server did not fully accept: 800 x 600, the status line,
// the error and warning lines, a copy button and a done button.
class SaveFeedbackManager : public OrvoDialog
{
    Q_OBJECT

public:
    // The copies are confirmed by notifications through `container`.
    SaveFeedbackManager(state::Container& container, const SaveFeedbackContent& content, QWidget* parent = nullptr);

    const SaveFeedbackContent& content() const { return m_content; }
    QListWidget* list() const { return m_list; }

private:
    static QWidget* buildContent(state::Container& container, const SaveFeedbackContent& content,
                                 SaveFeedbackManager* self);
    SaveFeedbackContent m_content;
    QListWidget* m_list = nullptr;
};

} // namespace halix::ui
