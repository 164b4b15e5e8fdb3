#pragma once

#include "pages/abstract/ConsumerPage.h"

namespace halix::ui {

// The site's configuration as one block of plain text, rebuilt once per event-loop turn when
// any of its sources changes. Secrets stay masked until the reveal button is pressed.
class ConfigSummaryPage : public ConsumerPage
{
public:
    QString pageId() const override { return QStringLiteral("ConfigSummaryPage"); }
    QString title() const override { return QStringLiteral("config_summary"); }
    QString icon() const override { return QStringLiteral("task_list"); }
    QWidget* getContent(const PageContext& context) const override;
};

} // namespace halix::ui
