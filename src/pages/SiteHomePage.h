#pragma once

#include "controllers/PageDescriptor.h"
#include "pages/abstract/ConsumerPage.h"

namespace halix::models {
struct AccountConfig;
}

namespace halix::ui {

// What the site home page counts.
struct SiteHomeCounts
{
    int usersWithPhone = 0;
    int usersWithoutPhone = 0;
    int groups = 0;
    int externalNumbers = 0;
};

// The summary of the signed-in site: its name, its users with and without a phone, its
// groups, its external numbers and its SIP address.
class SiteHomePage : public ConsumerPage
{
public:
    QString pageId() const override { return pages::kSiteHomePageId; }
    QString title() const override { return QStringLiteral("homepage"); }
    QString icon() const override { return QStringLiteral("home"); }
    QWidget* getContent(const PageContext& context) const override;

    static SiteHomeCounts count(const models::AccountConfig* config, qsizetype externalNumbers);
};

} // namespace halix::ui
