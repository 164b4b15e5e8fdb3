#include "pages/SiteHomePage.h"

#include "components/IconPainter.h"
#include "components/WidgetUtils.h"
#include "constants/Constants.h"
#include "controllers/AccountConfigController.h"
#include "controllers/AdminConfigController.h"
#include "controllers/DomainController.h"
#include "i18n/Translation.h"
#include "i18n/TranslationForms.h"
#include "pages/PageWidgets.h"
#include "state/Container.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace halix::ui {

SiteHomeCounts SiteHomePage::count(const models::AccountConfig* config, qsizetype externalNumbers)
{
    SiteHomeCounts counts;
    if (config) {
        for (const auto& user : config->users.allUsers) {
            if (user.telRes.isEmpty())
                ++counts.usersWithoutPhone;
            else
                ++counts.usersWithPhone;
        }
        counts.groups = int(config->groups.allGroups.size());
    }
    counts.externalNumbers = int(externalNumbers);
    return counts;
}

namespace {

QWidget* siteHomeContent(state::Container& ref)
{
    const auto& document = ref.get(accountConfigControllerProvider).get();
    const auto& params = ref.get(adminConfigControllerProvider).get();
    const QString domain = ref.get(domainControllerProvider).get();
    const SiteHomeCounts counts =
        SiteHomePage::count(document ? document->get() : nullptr, params ? params->allSda.size() : 0);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* corner = new QHBoxLayout;
    corner->setSpacing(8);
    corner->addWidget(new IconLabel(SVGIcon::server, color(colors::primary), QSize(24, 24)));
    auto* kind = new QLabel(getTranslation(QStringLiteral("tree.site")));
    kind->setObjectName(QStringLiteral("homeKind"));
    corner->addWidget(kind);
    corner->addStretch(1);
    column->addLayout(corner);

    auto* heading = new QLabel(params ? params->label : QString());
    heading->setObjectName(QStringLiteral("homeHeading"));
    heading->setTextFormat(Qt::PlainText);
    heading->setAlignment(Qt::AlignCenter);
    heading->setFont(appFont(24, true));
    column->addWidget(heading);

    const auto number = [](int n, const char* key) {
        return QString::number(n) + QLatin1Char(' ') + getCountTranslation(QString::fromLatin1(key), n);
    };
    auto* withPhone = homeLine({SVGIcon::user, SVGIcon::phone},
                               number(counts.usersWithPhone, "homepage.users_with_phone_assigned"), 8);
    auto* withoutPhone = homeLine({SVGIcon::user, SVGIcon::phone_cross},
                                  number(counts.usersWithoutPhone, "homepage.users_without_phone_assigned"), 8);
    for (QWidget* line : {withPhone, withoutPhone})
        line->findChild<QLabel*>(QStringLiteral("homeLineText"))
            ->setMaximumHeight(2 * line->fontMetrics().height() + 8);
    column->addWidget(withPhone);
    column->addWidget(withoutPhone);
    column->addWidget(homeLine({SVGIcon::user_multiple_group}, number(counts.groups, "homepage.user_groups"), 8));
    column->addWidget(
        homeLine({SVGIcon::outgoing_call}, number(counts.externalNumbers, "homepage.external_numbers"), 8));
    column->addWidget(
        homeLine({SVGIcon::link}, getTranslation(QStringLiteral("homepage.sip_domain")) + kSipUrl(domain), 8));
    return content;
}

// Follows the configuration document, the PBX parameters and the domain.
class SiteHomeView : public RebuildingView
{
public:
    explicit SiteHomeView(state::Container& ref) : RebuildingView([&ref] { return siteHomeContent(ref); })
    {
        setObjectName(QStringLiteral("siteHome"));
        auto again = [this] { rebuild(); };
        m_subscriptions.push_back(ref.get(accountConfigControllerProvider).listen(again));
        m_subscriptions.push_back(ref.get(adminConfigControllerProvider).listen(again));
        m_subscriptions.push_back(ref.get(domainControllerProvider).listen(again));
    }

private:
    std::vector<state::Subscription> m_subscriptions;
};

} // namespace

QWidget* SiteHomePage::getContent(const PageContext& context) const
{
    return BannerUtils::getWithBanner(homeBox(new SiteHomeView(context.container())));
}

} // namespace halix::ui
