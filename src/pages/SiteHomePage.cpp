/*
 * Builds the home page of a signed-in site from three holders: the account configuration, the
 * administration parameters and the domain. A change in any of them makes the view refresh, and
 * summary() then reads all three again, so no counts are stored between refreshes. The counting
 * itself is a static function that needs no container or widgets.
 */
#include "pages/SiteHomePage.h"

#include "components/WidgetUtils.h"
#include "constants/Constants.h"
#include "controllers/AccountConfigController.h"
#include "controllers/AdminConfigController.h"
#include "controllers/DomainController.h"
#include "i18n/Translation.h"
#include "i18n/TranslationForms.h"
#include "pages/HomeView.h"
#include "pages/PageWidgets.h"
#include "state/Container.h"

namespace halix::ui {

// Each user falls into exactly one of two counts, by whether telRes is empty: three users, one of
// them with an empty telRes, give 2 with and 1 without. A null config leaves users and groups at
// 0, but the external numbers are still passed through.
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

// Either document may be absent. Without the configuration the user and group lines show 0;
// without the parameters the heading is empty and the external numbers are 0. The lines themselves
// are present in every case.
HomeSummary siteHomeSummary(state::Container& ref)
{
    const auto& document = ref.get(accountConfigControllerProvider).get();
    const auto& params = ref.get(adminConfigControllerProvider).get();
    const QString domain = ref.get(domainControllerProvider).get();
    const SiteHomeCounts counts =
        SiteHomePage::count(document ? document->get() : nullptr, params ? params->allSda.size() : 0);

    HomeSummary summary;
    summary.shown = true;
    summary.kindIcon = SVGIcon::server;
    summary.kindText = getTranslation(QStringLiteral("tree.site"));
    summary.heading = params ? params->label : QString();
    // Puts the figure before a text chosen for that same figure, so singular and plural forms can
    // differ.
    const auto number = [](int n, const char* key) {
        return QString::number(n) + QLatin1Char(' ') + getCountTranslation(QString::fromLatin1(key), n);
    };
    summary.lines = {
        {{SVGIcon::user, SVGIcon::phone}, number(counts.usersWithPhone, "homepage.users_with_phone_assigned"), 8, true},
        {{SVGIcon::user, SVGIcon::phone_cross},
         number(counts.usersWithoutPhone, "homepage.users_without_phone_assigned"),
         8,
         true},
        {{SVGIcon::user_multiple_group}, number(counts.groups, "homepage.user_groups"), 8, false},
        {{SVGIcon::outgoing_call}, number(counts.externalNumbers, "homepage.external_numbers"), 8, false},
        {{SVGIcon::link}, getTranslation(QStringLiteral("homepage.sip_domain")) + kSipUrl(domain), 8, false},
    };
    return summary;
}

// Follows the configuration document, the PBX parameters and the domain.
class SiteHomeView : public HomeView
{
public:
    // Keeps a reference to the container, which must therefore outlive the view.
    explicit SiteHomeView(state::Container& ref) : m_ref(ref)
    {
        setObjectName(QStringLiteral("siteHome"));
        auto again = [this] { refresh(); };
        m_subscriptions.push_back(ref.get(accountConfigControllerProvider).listen(again));
        m_subscriptions.push_back(ref.get(adminConfigControllerProvider).listen(again));
        m_subscriptions.push_back(ref.get(domainControllerProvider).listen(again));
        // Fills the page at once instead of waiting for a first change. It belongs in this
        // constructor: during HomeView's own, the summary() override below could not be reached
        // yet.
        refresh();
    }

protected:
    HomeSummary summary() const override { return siteHomeSummary(m_ref); }

private:
    state::Container& m_ref;
    std::vector<state::Subscription> m_subscriptions;
};

} // namespace

QWidget* SiteHomePage::getContent(const PageContext& context) const
{
    return BannerUtils::getWithBanner(homeBox(new SiteHomeView(context.container())));
}

} // namespace halix::ui
