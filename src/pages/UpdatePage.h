#pragma once

#include "pages/abstract/ConsumerPage.h"

namespace halix::ui {

// Tells the administrator that a new release is being installed.
class UpdatePage : public ConsumerPage
{
public:
    QString pageId() const override { return QStringLiteral("update"); }
    QString title() const override { return QStringLiteral("update"); }
    QString icon() const override { return QStringLiteral("cloud_refresh"); }
    QWidget* getContent(const PageContext& context) const override;
};

} // namespace halix::ui
