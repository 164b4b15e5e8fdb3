#pragma once

#include "pages/abstract/ConsumerPage.h"

namespace halix::ui {

// The site-wide settings: language and address, parking, ringtones, calls and voicemail.
class GlobalPage : public ConsumerPage
{
public:
    QString pageId() const override { return QStringLiteral("GlobalPage"); }
    QString title() const override { return QStringLiteral("global"); }
    QString icon() const override { return QStringLiteral("web"); }
    QWidget* getContent(const PageContext& context) const override;
};

} // namespace halix::ui
