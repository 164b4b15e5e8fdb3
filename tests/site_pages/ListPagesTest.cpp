// The list pages of groups, conferences and inbound routes: the rows they read from their list
// holder, the keys the selection holds, what a tap does, and which changes refresh the rows.
#include "controllers/site/DialplansController.h"
#include "controllers/site/groups/GroupsController.h"
#include "controllers/site/inbound_routes/InboundRoutesController.h"
#include "pages/route/IncomingRoutesPage.h"
#include "pages/site/ConferencesPage.h"
#include "pages/site/GroupsPage.h"
#include "site_pages/SitePagesFixture.h"

namespace halix::test {

namespace {

models::AccountConfig listsSite()
{
    models::AccountConfig site;
    for (const char* name : {"Group1", "Group2"}) {
        models::Group group;
        group.groupName = QString::fromLatin1(name);
        group.label = QStringLiteral("Label ") + group.groupName;
        site.groups.allGroups.append(group);
    }
    for (qint64 channel : {3, 5}) {
        models::ConferenceConfig conference;
        conference.conferenceChannel = channel;
        site.globalConfig.conferences.append(conference);
    }
    // Two identical routes, then another.
    models::IncomingRoute same;
    same.label = QStringLiteral("Same");
    models::IncomingRoute other;
    other.label = QStringLiteral("Other");
    site.incomingRoutes.allRoutes = {same, same, other};
    Dialplan dialplan;
    dialplan.name = QStringLiteral("main");
    site.dialplans.allDialPlans = {dialplan};
    return site;
}

class ListPages : public SiteStoreTest
{
protected:
    void SetUp() override
    {
        SiteStoreTest::SetUp();
        setDocument(listsSite());
        context.ref = &container;
    }

    // Taps the rows at `taps` in turn; the selected key after each tap, "-" for none.
    template <class Page> QStringList keysAfterTaps(const Page& page, const QList<int>& taps)
    {
        QStringList keys;
        for (int tap : taps) {
            page.onSelected(context, page.getData(container).at(tap));
            keys.append(page.getSelectionProvider().key(container).value_or(QStringLiteral("-")));
        }
        return keys;
    }

    // The row keys, in list order.
    template <class Page> QStringList rowKeys(const Page& page)
    {
        QStringList keys;
        const auto rows = page.getData(container);
        for (qsizetype i = 0; i < rows.size(); ++i)
            keys.append(page.rowKey(rows[i], i));
        return keys;
    }

    ui::PageContext context;
};

} // namespace

TEST_F(ListPages, RowsKeysAndTaps)
{
    const auto groups = std::make_shared<ui::GroupsPage>();
    EXPECT_EQ(rowKeys(*groups), (QStringList{"Group1", "Group2"}));
    EXPECT_EQ(groups->getData(container).at(1).group.label, QStringLiteral("Label Group2"));
    // Not a toggle: tapping the selected group keeps it.
    EXPECT_EQ(keysAfterTaps(*groups, {1, 1, 0}), (QStringList{"Group2", "Group2", "Group1"}));

    const auto conferences = std::make_shared<ui::ConferencesPage>();
    EXPECT_EQ(rowKeys(*conferences), (QStringList{"3", "5"}));
    EXPECT_EQ(keysAfterTaps(*conferences, {1, 1, 0}), (QStringList{"5", "5", "3"}));

    // Routes by position: the identical second route is a row of its own; tapping the selected
    // row clears the selection.
    const auto routes = std::make_shared<ui::IncomingRoutesPage>();
    EXPECT_EQ(rowKeys(*routes), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(routes->getData(container).at(2).route.label, QStringLiteral("Other"));
    EXPECT_EQ(keysAfterTaps(*routes, {1, 0, 0, 2}), (QStringList{"1", "0", "-", "2"}));
}

TEST_F(ListPages, RowsFollowTheirHolders)
{
    int groupChanges = 0;
    const auto groups = std::make_shared<ui::GroupsPage>();
    auto keepGroups = groups->listenData(container, [&] { ++groupChanges; });
    container.get(groupsControllerProvider).addNewGroup(QStringLiteral("New"));
    EXPECT_GE(groupChanges, 1);
    EXPECT_EQ(groups->getData(container).size(), 3);

    // The destination column shows dialplan labels: relabelling the dialplan changes the cell of
    // a route whose record stays the same.
    auto& routes = container.get(inboundRoutesControllerProvider);
    QList<models::IncomingRoute> list = routes.routes();
    list[2].dialplan = QStringLiteral("main");
    routes.updateState(list);
    auto& dialplans = container.get(dialplansControllerProvider);
    QList<Dialplan> labelled = dialplans.list();
    labelled[0].label = QStringLiteral("Start");
    dialplans.updateState(labelled);
    const auto page = std::make_shared<ui::IncomingRoutesPage>();
    std::unique_ptr<QWidget> host(page->getContent(context));
    host->show();
    processEvents();
    ui::TablePageView<ui::RouteRow>* view = nullptr;
    for (ui::ListPageView* child : host->findChildren<ui::ListPageView*>())
        if (auto* found = dynamic_cast<ui::TablePageView<ui::RouteRow>*>(child))
            view = found;
    ASSERT_NE(view, nullptr);
    const int destination = 4;
    auto shown = [&] { return view->rowModel()->row(2).cells()[destination].text; };
    EXPECT_EQ(shown(), QStringLiteral("Start"));
    labelled[0].label = QStringLiteral("Main");
    dialplans.updateState(labelled);
    processEvents();
    EXPECT_EQ(shown(), QStringLiteral("Main"));
    labelled.clear();
    dialplans.updateState(labelled);
    processEvents();
    EXPECT_EQ(shown(), getTranslation(QStringLiteral("shared.none_m")));
}

} // namespace halix::test
