#pragma once

#include "controllers/PageDescriptor.h"
#include "pages/abstract/ConsumerPage.h"

namespace halix::ui {

// The sign-in screen: company domain, user name, password, interface language, remember me
// and the sign-in button. What is typed lives in the sign-in form holder.
class LoginPage : public ConsumerPage
{
public:
    QString pageId() const override { return pages::kLoginPageId; }
    QString title() const override { return QStringLiteral("login"); }
    QString icon() const override { return QStringLiteral("home"); }
    QWidget* getContent(const PageContext& context) const override;
};

} // namespace halix::ui
