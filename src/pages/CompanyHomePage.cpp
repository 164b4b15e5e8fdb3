#include "pages/CompanyHomePage.h"

#include "components/IconPainter.h"
#include "components/WidgetUtils.h"
#include "controllers/company/TreeController.h"
#include "controllers/company/TreeCountsController.h"
#include "i18n/Translation.h"
#include "i18n/TranslationForms.h"
#include "pages/PageWidgets.h"
#include "state/Container.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace halix::ui {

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

struct Level
{
    SVGIcon icon;
    const char* key;
};

Level levelOf(qint64 type)
{
    switch (type) {
    case 0:
        return {SVGIcon::crown, "tree.admin"};
    case 1:
        return {SVGIcon::collaboration_idea, "tree.provider"};
    case 2:
        return {SVGIcon::office_worker, "tree.reseller"};
    case 3:
        return {SVGIcon::office_building, "tree.client"};
    case 4:
        return {SVGIcon::server, "tree.site"};
    default:
        return {SVGIcon::minus_circle, "shared.no_data"};
    }
}

QString countText(const std::optional<qint64>& count)
{
    // A count the server left out shows as 0.
    return QString::number(count.value_or(0));
}

QWidget* companyHomeContent(state::Container& ref)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const auto& tree = ref.get(treeControllerProvider).get();
    const auto& counts = ref.get(treeCountsControllerProvider).get();
    if (!tree)
        return content;
    const TreeChild& node = *tree;

    const Level level = levelOf(node.type);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addStretch(1);
    top->addWidget(new IconLabel(level.icon, color(colors::primary), QSize(24, 24)));
    auto* kind = new QLabel(getTranslation(QString::fromLatin1(level.key)));
    kind->setObjectName(QStringLiteral("homeKind"));
    top->addWidget(kind);
    top->addStretch(1);
    column->addLayout(top);

    auto* heading = new QLabel(node.label);
    heading->setObjectName(QStringLiteral("homeHeading"));
    heading->setTextFormat(Qt::PlainText);
    heading->setAlignment(Qt::AlignCenter);
    heading->setFont(appFont(24, true));
    column->addWidget(heading);

    const auto line = [&](SVGIcon icon, const QString& text) { column->addWidget(homeLine({icon}, text, 32)); };
    if (node.sandbox != QLatin1String("None"))
        line(SVGIcon::user_identifier_card, QStringLiteral("Sandbox : ") + node.sandbox);
    const auto countLine = [&](SVGIcon icon, const std::optional<qint64>& count, const QString& key) {
        line(icon, countText(count) + QLatin1Char(' ') + getCountTranslation(key, count.value_or(0)));
    };
    countLine(SVGIcon::user, counts ? counts->usersCount : std::nullopt, QStringLiteral("users"));
    countLine(SVGIcon::phone, counts ? counts->devicesCount : std::nullopt, QStringLiteral("devices"));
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
    return content;
}

class CompanyHomeView : public RebuildingView
{
public:
    explicit CompanyHomeView(state::Container& ref) : RebuildingView([&ref] { return companyHomeContent(ref); })
    {
        setObjectName(QStringLiteral("companyHome"));
        auto again = [this] { rebuild(); };
        m_subscriptions.push_back(ref.get(treeControllerProvider).listen(again));
        m_subscriptions.push_back(ref.get(treeCountsControllerProvider).listen(again));
    }

private:
    std::vector<state::Subscription> m_subscriptions;
};

} // namespace

QWidget* CompanyHomePage::getContent(const PageContext& context) const
{
    return BannerUtils::getWithBanner(homeBox(new CompanyHomeView(context.container())));
}

} // namespace halix::ui
