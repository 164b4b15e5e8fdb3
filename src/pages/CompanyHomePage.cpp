/*
 * Fills the shared home view with the summary of a company. companyHomeSummary() reads the tree
 * and the counts from their controllers and builds plain data from them, which HomeView then
 * draws. The view listens to both controllers, and a change in either runs refresh(), which builds
 * the summary anew.
 */
#include "pages/CompanyHomePage.h"

#include "components/WidgetUtils.h"
#include "controllers/company/TreeController.h"
#include "controllers/company/TreeCountsController.h"
#include "i18n/Translation.h"
#include "i18n/TranslationForms.h"
#include "pages/HomeView.h"
#include "pages/PageWidgets.h"
#include "state/Container.h"
#include "utils/tree/TreeNodeRules.h"

namespace halix::ui {

// Sorts what getAllDescendants() returns by type code: 1 is a provider, 2 a reseller, 3 a client
// and 4 a site. Other codes are not counted.
LevelCounts CompanyHomePage::countLevels(const TreeChild& node)
{
    LevelCounts counts;
    QList<TreeChild> all;
    try {
        all = node.getAllDescendants();
    } catch (const std::exception&) {
        return counts; // a count that fails counts as 0
    }
    for (const TreeChild& child : all) {
        switch (child.type) {
        case 1:
            ++counts.providers;
            break;
        case 2:
            ++counts.resellers;
            break;
        case 3:
            ++counts.clients;
            break;
        case 4:
            ++counts.sites;
            break;
        default:
            break;
        }
    }
    return counts;
}

namespace {

QString countText(const std::optional<qint64>& count)
{
    // A count the server left out shows as 0.
    return QString::number(count.value_or(0));
}

HomeSummary companyHomeSummary(state::Container& ref)
{
    HomeSummary summary;
    const auto& tree = ref.get(treeControllerProvider).get();
    const auto& counts = ref.get(treeCountsControllerProvider).get();
    // Without a tree the summary keeps shown at false and the box stays empty. Missing counts do
    // not hold the page back; they show as 0.
    if (!tree)
        return summary;
    const TreeChild& node = *tree;

    summary.shown = true;
    summary.kindIcon = iconFromName(node.getIcon()).value_or(SVGIcon::minus_circle);
    summary.kindText = getTranslation(TreeNodeRules::levelKey(node.type));
    summary.kindCentred = true;
    summary.heading = node.label;

    const auto line = [&](SVGIcon icon, const QString& text) {
        summary.lines.append(HomeSummary::Line{{icon}, text, 32, false});
    };
    // The text "None" stands for a node without an identifier to show, so its line is left out.
    if (node.sandbox != QLatin1String("None"))
        line(SVGIcon::user_identifier_card, QStringLiteral("Sandbox : ") + node.sandbox);
    const auto countLine = [&](SVGIcon icon, const std::optional<qint64>& count, const QString& key) {
        line(icon, countText(count) + QLatin1Char(' ') + getCountTranslation(key, count.value_or(0)));
    };
    countLine(SVGIcon::user, counts ? counts->usersCount : std::nullopt, QStringLiteral("users"));
    countLine(SVGIcon::phone, counts ? counts->devicesCount : std::nullopt, QStringLiteral("devices"));
    // A level gets lines only for the levels below its own: type 0 shows all four, type 2 clients
    // and sites, type 3 sites alone and type 4 none. For other types the descendants are not even
    // gathered.
    if (node.type >= 0 && node.type <= 4) {
        const LevelCounts levels = CompanyHomePage::countLevels(node);
        const auto levelLine = [&](SVGIcon icon, int n, const char* key) {
            line(icon, QString::number(n) + QLatin1Char(' ') + getCountTranslation(QString::fromLatin1(key), n));
        };
        if (node.type == 0)
            levelLine(SVGIcon::collaboration_idea, levels.providers, "tree.providers");
        if (node.type <= 1)
            levelLine(SVGIcon::office_worker, levels.resellers, "tree.resellers");
        if (node.type <= 2)
            levelLine(SVGIcon::office_building, levels.clients, "tree.clients");
        if (node.type <= 3)
            levelLine(SVGIcon::server, levels.sites, "tree.sites");
    }
    return summary;
}

class CompanyHomeView : public HomeView
{
public:
    explicit CompanyHomeView(state::Container& ref) : m_ref(ref)
    {
        setObjectName(QStringLiteral("companyHome"));
        auto again = [this] { refresh(); };
        m_subscriptions.push_back(ref.get(treeControllerProvider).listen(again));
        m_subscriptions.push_back(ref.get(treeCountsControllerProvider).listen(again));
        // The first refresh has to come from here: summary() is still pure virtual while the
        // HomeView constructor runs, and it needs m_ref.
        refresh();
    }

protected:
    HomeSummary summary() const override { return companyHomeSummary(m_ref); }

private:
    state::Container& m_ref;
    // The listeners capture this, so the subscriptions are members and are destroyed with the
    // view, before its HomeView part and the widgets in it.
    std::vector<state::Subscription> m_subscriptions;
};

} // namespace

QWidget* CompanyHomePage::getContent(const PageContext& context) const
{
    return BannerUtils::getWithBanner(homeBox(new CompanyHomeView(context.container())));
}

} // namespace halix::ui
