// The vertical menu: its pages by session kind, rights and options; navigation with the table
// search and sort states.
#include "ShellFixture.h"
#include "TestPages.h"

#include "app/MenuEntries.h"
#include "app/PageRegistry.h"
#include "components/OrvoAppBar.h"
#include "controllers/AdminConfigController.h"
#include "controllers/OptionsController.h"
#include "controllers/TablePageSearchController.h"
#include "controllers/TablePageSortingController.h"

#include <QHeaderView>

namespace halix::test {
namespace {

// Checks which pages the vertical menu offers an account, and what page changes do to the table
// sort, the table search and the window around the page. The menu cases need no window: they put a
// login, rights and options into a bare container, build a menu from it and compare titles. The
// navigation cases run the whole window with test pages in the registry, move by menu clicks or by
// setting the current page directly, then read the result from the shown table and the shared
// controllers. Events are processed between a state change and the check, so that the views have
// caught up.
struct MenuCase
{
    // Becomes part of the test's name, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    const char* name;
    bool site;
    bool company;
    bool restricted;
    // No map and a map with missing keys are separate inputs. For a restricted site, a page whose
    // key is absent stays hidden just like one set to false: the first case lists no groups key
    // and expects no groups page.
    std::optional<json::OrderedMap<bool>> rights;
    bool conferenceOption;
    QStringList expected; // category title, then its page titles, for each shown category
    // True in the cases without a site session, where the log-out control is expected to hold no
    // inner button.
    bool pillLogout;
};

class MenuTest : public testing::TestWithParam<MenuCase>
{
protected:
    state::Container container;
};

TEST_P(MenuTest, ListsThePagesTheAccountMayOpen)
{
    const MenuCase& c = GetParam();
    auto& login = container.get(loginControllerProvider);
    if (c.company)
        login.updateCompanyLoggedIn(CompanyLoggedInState{0, QStringLiteral("c"), QStringLiteral("cr"), false, false});
    // Rights and options are stored only along with a site login, so their values in a case
    // without a site have no effect. Both logins can be set at once, company first, which is how
    // an administrator with an open site is represented.
    if (c.site) {
        login.updateSiteLoggedIn(SiteLoggedInState{QStringLiteral("s"), QStringLiteral("sr"), c.restricted});
        models::AdminConfig params;
        params.userRigths = c.rights;
        container.get(adminConfigControllerProvider).setValue(params);
        Options options;
        options.conf = c.conferenceOption;
        container.get(optionsControllerProvider).set(options);
    }
    // The entries are computed from the container, so the login, rights and options must already
    // be in place here.
    ui::VerticalMenu menu(container);
    menu.setEntries(ui::MenuEntries::home(container), ui::MenuEntries::categories(container));
    QStringList shown;
    for (const ui::MenuCategory& category : menu.categories()) {
        // A category can be present with no pages left in it. Its title is left out of the
        // comparison, so an account that may open nothing yields an empty list.
        if (category.pages.isEmpty())
            continue;
        shown.append(category.title);
        for (const auto& page : category.pages)
            shown.append(page->title());
    }
    EXPECT_EQ(shown, c.expected);

    processEvents();
    QStringList lines;
    for (ui::MenuPageLine* line : menu.lines())
        lines.append(line->page()->title());
    // value(0) gives an empty string when there are no lines, so an empty menu fails this check
    // instead of reading out of range.
    EXPECT_EQ(lines.value(0), QStringLiteral("homepage"));
    QWidget* footer = menu.footer();
    const bool withSave = footer->findChild<QWidget*>(QStringLiteral("saveButton")) != nullptr;
    EXPECT_EQ(withSave, c.site);
    EXPECT_EQ(footer->findChild<QWidget*>(QStringLiteral("saveAndApplyButton")) != nullptr, c.site);
    // Must stop the test on failure, because the next check dereferences the same lookup.
    ASSERT_TRUE(footer->findChild<QWidget*>(QStringLiteral("logoutButton")));
    // The two forms of the log-out control are told apart by whether a button is nested inside the
    // named widget: none means the pill.
    EXPECT_EQ(footer->findChild<QWidget*>(QStringLiteral("logoutButton"))->findChild<QAbstractButton*>() == nullptr,
              c.pillLogout);
}

const QStringList kAllSitePages = {"shared.company", "global",           "devices",        "users",
                                   "groups",         "conferences",      "contacts",       "hotel",
                                   "shared.routing", "dialplans",        "inbound_routes", "internal_codes",
                                   "favourites",     "shared.utilities", "config_summary", "call_log"};

// In the first case users and callLog are granted and global is refused, so users and call_log
// remain. The conferences page has no entry in the map and still shows, as it follows the option:
// the second case turns the option off and loses it. The routing category keeps no page, so its
// title goes too.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuTest,
    testing::Values(MenuCase{"restricted_users_and_call_log",
                             true,
                             false,
                             true,
                             json::OrderedMap<bool>{{"users", true}, {"callLog", true}, {"global", false}},
                             true,
                             {"shared.company", "users", "conferences", "shared.utilities", "call_log"},
                             false},
                    MenuCase{"restricted_without_conference_option",
                             true,
                             false,
                             true,
                             json::OrderedMap<bool>{{"users", true}, {"callLog", true}},
                             false,
                             {"shared.company", "users", "shared.utilities", "call_log"},
                             false},
                    MenuCase{"unrestricted_sees_everything_whatever_the_rights", true, false, false,
                             json::OrderedMap<bool>{{"users", false}}, true, kAllSitePages, false},
                    MenuCase{"unrestricted_without_conference_option", true, false, false, std::nullopt, false,
                             [] {
                                 // Works on a copy, so the shared list stays complete for the
                                 // other cases that expect it.
                                 QStringList pages = kAllSitePages;
                                 pages.removeAll(QStringLiteral("conferences"));
                                 return pages;
                             }(),
                             false},
                    MenuCase{"restricted_without_rights_map",
                             true,
                             false,
                             true,
                             std::nullopt,
                             true,
                             {"shared.company", "conferences"},
                             false},
                    MenuCase{
                        "restricted_without_rights_map_or_option", true, false, true, std::nullopt, false, {}, false},
                    MenuCase{"company_administrator",
                             false,
                             true,
                             false,
                             std::nullopt,
                             false,
                             {"shared.configuration", "shared.company"},
                             true},
                    MenuCase{"company_administrator_with_an_open_site", true, true, false, std::nullopt, true,
                             kAllSitePages, false},
                    MenuCase{"nobody", false, false, false, std::nullopt, false, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Two table pages registered in place of the users and devices pages; the dialplans page is
// left without a page to show the placeholder.
class NavigationTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Registering returns the factory that was there before; it is kept so that TearDown can
        // put it back. All three replacements are made before the window starts.
        m_users = ui::PageRegistry::registerPage(ui::pageIds::users, [](const ui::PageArgs&) {
            return std::make_shared<TestUsersTablePage>(ui::pageIds::users, QStringLiteral("users"));
        });
        m_devices = ui::PageRegistry::registerPage(ui::pageIds::devices, [](const ui::PageArgs&) {
            return std::make_shared<TestUsersTablePage>(ui::pageIds::devices, QStringLiteral("devices"));
        });
        m_dialplans = ui::PageRegistry::registerPage(ui::pageIds::dialplans, {});
        start();
        signInAsSite();
    }
    // The registry is static and outlives the fixture, so the previous factories must return or
    // later tests in the same process would open these pages. This happens after the base fixture
    // has torn down.
    void TearDown() override
    {
        ShellTest::TearDown();
        ui::PageRegistry::registerPage(ui::pageIds::users, m_users);
        ui::PageRegistry::registerPage(ui::pageIds::devices, m_devices);
        ui::PageRegistry::registerPage(ui::pageIds::dialplans, m_dialplans);
    }
    // Looked up afresh at each call, since a page change replaces the view. It gives null on a
    // page without a table, which the sort test relies on at the homepage.
    ui::TablePageView<models::User>* table() const { return findView<ui::TablePageView<models::User>>(app.get()); }
    // Clicks 5 pixels inside the section's left edge at half the header's height, in viewport
    // coordinates. A table must be showing.
    void tapHeading(int section)
    {
        QHeaderView* header = table()->table()->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
        processEvents();
    }
    int marked() const { return table()->table()->horizontalHeader()->sortIndicatorSection(); }

    ui::PageFactory m_users;
    ui::PageFactory m_devices;
    ui::PageFactory m_dialplans;
};

// Sorts users by column 1, then visits devices and the homepage in turn. Coming back from devices
// finds the mark still on column 1; coming back from the homepage finds it on column 0, where it
// stands when no sort is stored.
TEST_F(NavigationTest, SortIsKeptAcrossTablePagesAndDroppedAfterAPageThatIsNotATablePage)
{
    ASSERT_TRUE(tapMenuLine(QStringLiteral("users")));
    ASSERT_TRUE(table());
    EXPECT_EQ(marked(), 0);
    tapHeading(1);
    EXPECT_EQ(marked(), 1);

    ASSERT_TRUE(tapMenuLine(QStringLiteral("devices")));
    EXPECT_EQ(shownTitle(), QStringLiteral("devices"));
    EXPECT_EQ(marked(), 0); // the stored sort belongs to the users page
    ASSERT_TRUE(tapMenuLine(QStringLiteral("users")));
    EXPECT_EQ(marked(), 1);
    EXPECT_EQ(table()->shownRows().first().name, QStringLiteral("Martin")); // by first name: Alice first

    ASSERT_TRUE(tapMenuLine(QStringLiteral("homepage")));
    EXPECT_FALSE(table());
    ASSERT_TRUE(tapMenuLine(QStringLiteral("users")));
    EXPECT_EQ(marked(), 0);
}

// One search state serves every table page: only a menu click (or the end of the session)
// clears it.
TEST_F(NavigationTest, TheSearchFollowsToATablePageReachedWithoutTheMenu)
{
    ASSERT_TRUE(tapMenuLine(QStringLiteral("users")));
    // Matches one of the test page's three rows, so a row count of 1 means filtered and 3 means
    // unfiltered.
    const SearchData filter{true, QStringLiteral("mar"), {"Name"}};
    container.get(tablePageSearchControllerProvider).set(filter);
    processEvents();
    EXPECT_EQ(table()->shownRows().size(), 1);

    // Sets the page directly, because a menu click would clear the search this test wants to see
    // carried over.
    container.get(uiControllerProvider)
        .set(std::make_shared<TestUsersTablePage>(ui::pageIds::devices, QStringLiteral("devices")));
    processEvents();
    EXPECT_EQ(shownTitle(), QStringLiteral("devices"));
    EXPECT_EQ(container.get(tablePageSearchControllerProvider).get(), filter);
    EXPECT_EQ(table()->shownRows().size(), 1);
    EXPECT_TRUE(table()->searchBar());

    ASSERT_TRUE(tapMenuLine(QStringLiteral("users")));
    EXPECT_EQ(container.get(tablePageSearchControllerProvider).get(), SearchData{});
    EXPECT_EQ(table()->shownRows().size(), 3);
    EXPECT_FALSE(table()->searchBar());
}

TEST_F(NavigationTest, TheNextSessionStartsWithoutTheSearch)
{
    ASSERT_TRUE(tapMenuLine(QStringLiteral("users")));
    container.get(tablePageSearchControllerProvider).set(SearchData{true, QStringLiteral("mar"), {"Name"}});
    processEvents();
    menu()->logout();
    ASSERT_TRUE(waitUntil([&] { return shownPageId() == pages::kLoginPageId; }));
    processEvents();
    signInAsSite();
    // Opened without the menu on purpose: a menu click clears the search itself and would hide a
    // search left over from the previous session.
    container.get(uiControllerProvider)
        .set(std::make_shared<TestUsersTablePage>(ui::pageIds::users, QStringLiteral("users")));
    processEvents();
    ASSERT_TRUE(table());
    EXPECT_EQ(container.get(tablePageSearchControllerProvider).get(), SearchData{});
    EXPECT_EQ(table()->shownRows().size(), 3);
    EXPECT_FALSE(table()->searchBar());
}

TEST_F(NavigationTest, ClickingTheCurrentLineResetsTheSearchAndKeepsThePage)
{
    ASSERT_TRUE(tapMenuLine(QStringLiteral("users")));
    container.get(tablePageSearchControllerProvider).set(SearchData{true, QStringLiteral("mar"), {"Name"}});
    processEvents();
    // The second click lands on the line that is already current; the title must stay while the
    // search goes back to its default.
    ASSERT_TRUE(tapMenuLine(QStringLiteral("users")));
    EXPECT_EQ(shownTitle(), QStringLiteral("users"));
    EXPECT_EQ(container.get(tablePageSearchControllerProvider).get(), SearchData{});
}

TEST_F(NavigationTest, APageNotBuiltYetShowsItsTitleAndAnEmptyArea)
{
    ASSERT_TRUE(tapMenuLine(QStringLiteral("dialplans")));
    auto* frame = static_cast<ui::PageFrame*>(app->pageWidget());
    EXPECT_EQ(shownTitle(), QStringLiteral("dialplans"));
    ASSERT_TRUE(app->appBar()->isVisible());
    EXPECT_EQ(app->appBar()->titleLabel()->text(), getTranslation(QStringLiteral("dialplans")));
    EXPECT_EQ(frame->body()->objectName(), QStringLiteral("emptyPageArea"));
    EXPECT_TRUE(frame->body()->children().isEmpty());
    // Stays false if no line bears the title, so a missing line fails the test as well as an
    // unmarked one.
    bool current = false;
    processEvents();
    for (ui::MenuPageLine* line : menu()->lines())
        if (line->page()->title() == QStringLiteral("dialplans"))
            current = line->isCurrent();
    EXPECT_TRUE(current);
}

TEST_F(NavigationTest, TheMenuAppBarAndPageSlotSurvivePageChanges)
{
    processEvents();
    // These guarded pointers turn null when their widget is destroyed, which shows whether a
    // widget was kept or rebuilt.
    QPointer<ui::VerticalMenu> menuBefore = menu();
    QPointer<QWidget> bar = app->appBar();
    QPointer<QWidget> slot = app->pageSlot();
    QList<QPointer<ui::MenuPageLine>> lines;
    for (ui::MenuPageLine* line : menu()->lines())
        lines.append(line);
    // Two empty lists would compare equal at the end and prove nothing.
    ASSERT_FALSE(lines.isEmpty());
    QPointer<QWidget> firstPage = app->pageWidget();

    for (const char* title : {"users", "dialplans", "homepage", "users"}) {
        ASSERT_TRUE(tapMenuLine(QString::fromLatin1(title))) << title;
        EXPECT_EQ(shownTitle(), QString::fromLatin1(title));
        EXPECT_EQ(app->pageWidget()->parentWidget(), slot.data());
    }
    EXPECT_FALSE(firstPage); // only the slot's content was replaced
    EXPECT_EQ(menu(), menuBefore.data());
    EXPECT_TRUE(bar && slot);
    QList<QPointer<ui::MenuPageLine>> after;
    for (ui::MenuPageLine* line : menu()->lines())
        after.append(line);
    // Compares identities, not titles: a line that was deleted and rebuilt is null in the first
    // list and set in the second.
    EXPECT_EQ(after, lines);
}

} // namespace
} // namespace halix::test
