#pragma once

#include "pages/abstract/ConsumerPage.h"

namespace halix::ui {

// The internal codes: function codes and additional codes (editable), message recording and
// day/night codes (fixed).
class InternalCodesPage : public ConsumerPage
{
public:
    QString pageId() const override { return QStringLiteral("InternalCodesPage"); }
    QString title() const override { return QStringLiteral("internal_codes"); }
    QString icon() const override { return QStringLiteral("steps_number"); }
    QWidget* getContent(const PageContext& context) const override;
};

} // namespace halix::ui
