// The lists of the table and split pages in the real main window at 1280 x 800: a tap, the detail
// panel built for another record and an edit stored from it leave the list's scroll where it
// is; a change that moves the selected row scrolls just enough to keep it in view.
#include "shell/ShellFixture.h"

#include "components/ComboboxPopup.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoTextField.h"
#include "components/PendingReports.h"
#include "controllers/site/devices/DevicesController.h"
#include "pages/abstract/ListPageView.h"
#include "support/FakeOperatorCallLog.h"

#include <QListWidget>
#include <QScrollBar>

namespace halix::test {
namespace {

class ListScrollTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Lists the console cannot add to, made longer than their view: every module of the
        // dialplans starred, and a day of calls.
        FakeSite& site = sampleSite(server);
        json::Json config = json::parse(site.config);
        for (json::Json& dialplan : config["dialPlans"]["AllDialPlans"])
            for (json::Json& module : dialplan["modules"])
                module["shared"] = true;
        site.config = QByteArray::fromStdString(config.dump());
        QList<json::Json>& calls = fakeCalls(server, site.sandbox);
        for (int i = 1; i <= 24; ++i)
            calls.append(fakeCall(FakeOperator::fixedNow().addSecs(-600 * i), QStringLiteral("201"),
                                  QStringLiteral("Reception"),
                                  QStringLiteral("0600000%1").arg(i, 3, 10, QLatin1Char('0')), QString(),
                                  QStringLiteral("answered"), 30 + i));
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_NO_FATAL_FAILURE(signInAsSite());
        app->resize(1280, 800);
        processEvents(5);
    }

    // Opens the page of a menu title and waits for its records.
    bool openPage(const QString& title)
    {
        return tapMenuLine(title) && waitUntil([&] { return shownTitle() == title; }) &&
               waitForSettled("the records of " + title.toStdString());
    }
    ui::ListPageView* listView() const
    {
        return app->pageWidget() ? app->pageWidget()->findChild<ui::ListPageView*>() : nullptr;
    }
    template <class W> W* shown(const QString& name) const
    {
        return app->pageWidget() ? app->pageWidget()->findChild<W*>(name) : nullptr;
    }
    static QModelIndex shownIndex(ui::ListPageView* view, const QString& key)
    {
        const int row = view->rowModel()->rowOfKey(key);
        if (row < 0)
            return {};
        return view->displayModel()->fromSource(view->proxyModel()->mapFromSource(view->rowModel()->index(row, 0)));
    }
    static QString keyAt(ui::ListPageView* view, int shownRow)
    {
        const QModelIndex source =
            view->proxyModel()->mapToSource(view->displayModel()->toSource(view->displayModel()->index(shownRow, 0)));
        return source.isValid() ? view->rowModel()->keyOf(source.row()) : QString();
    }
    static int scroll(ui::ListPageView* view) { return view->table()->verticalScrollBar()->value(); }
    static bool wholeInView(ui::ListPageView* view, const QString& key)
    {
        const QModelIndex index = shownIndex(view, key);
        const QRect row = view->table()->visualRect(index);
        return index.isValid() && row.top() >= 0 && row.bottom() < view->table()->viewport()->height();
    }

    // Taps the row of `key` where the window draws it, as a pointer does: it selects the row, or
    // closes the panel of the row selected.
    void tapRow(ui::ListPageView* view, const QString& key)
    {
        const std::optional<QString> before = view->rowModel()->selectedKey();
        const QRect row = view->table()->visualRect(shownIndex(view, key));
        QTest::mouseClick(app->windowHandle(), Qt::LeftButton, {},
                          view->table()->viewport()->mapTo(app.get(), row.center()));
        EXPECT_TRUE(waitFor([&] { return view->rowModel()->selectedKey() != before; },
                            "the tap on " + key.toStdString() + " to change the selection"));
        processEvents(5);
    }

    // Presses Add until the list scrolls by `rows` rows at least; false when it has no Add.
    bool addUntilItScrolls(ui::ListPageView* view, int rows)
    {
        auto* add = shown<QPushButton>(QStringLiteral("addButton"));
        if (!add || !add->isVisible())
            return false;
        waitUntil([&] { return add->isEnabled(); });
        QScrollBar* bar = view->table()->verticalScrollBar();
        const int rowHeight = view->table()->verticalHeader()->defaultSectionSize();
        for (int press = 0; press < 24 && bar->maximum() < rows * rowHeight; ++press)
            if (!pressAdd(view, add))
                break; // the list is full
        return true;
    }
};

// Every list page of the menu with a detail, its list longer than its view: scrolled down, with
// the panel of a record open, a tap on a lower row selects it where it stands.
TEST_F(ListScrollTest, ATappedRowStaysUnderThePointerOnEveryListPage)
{
    QStringList titles;
    for (ui::MenuPageLine* line : menu()->lines())
        titles.append(line->page()->title());
    QStringList checked;
    QStringList unscrolled;
    for (const QString& title : titles) {
        ASSERT_TRUE(openPage(title)) << title.toStdString();
        processEvents(5);
        ui::ListPageView* view = listView();
        if (!view)
            continue;
        const std::string page = title.toStdString();
        QTableView* table = view->table();
        const int rowHeight = table->verticalHeader()->defaultSectionSize();
        addUntilItScrolls(view, 4);
        if (!view->rowModel()->selectedKey()) {
            tapRow(view, keyAt(view, 0)); // the panel opens
            ASSERT_TRUE(view->rowModel()->selectedKey()) << page;
        }
        ASSERT_TRUE(view->detailPanel() && view->detailPanel()->isVisible()) << page;
        QScrollBar* bar = table->verticalScrollBar();
        if (bar->maximum() < 4 * rowHeight) {
            unscrolled.append(title);
            continue;
        }

        // Scrolled down by half a row more than the middle, so that rows stand across the edges;
        // the lowest row whose middle shows is tapped.
        bar->setValue(bar->maximum() / 2 + rowHeight / 2);
        processEvents(3);
        const int scrolled = scroll(view);
        QString target;
        for (int row = table->rowAt(table->viewport()->height() - 1); row >= 0 && target.isEmpty(); --row)
            if (const QString key = keyAt(view, row);
                key != view->rowModel()->selectedKey() &&
                table->viewport()->rect().contains(table->visualRect(shownIndex(view, key)).center()))
                target = key;
        ASSERT_FALSE(target.isEmpty()) << page;
        const int y = table->visualRect(shownIndex(view, target)).top();
        tapRow(view, target);
        EXPECT_EQ(view->rowModel()->selectedKey(), target) << page;
        EXPECT_EQ(table->visualRect(shownIndex(view, target)).top(), y)
            << page << ": the row tapped at " << y << " moved, the scroll from " << scrolled << " to " << scroll(view);
        EXPECT_EQ(scroll(view), scrolled) << page;
        EXPECT_EQ(app->size(), QSize(1280, 800)) << page << ": the window keeps its size";
        checked.append(title);
    }
    EXPECT_GE(checked.size(), 9) << checked.join(QLatin1Char(' ')).toStdString();
    // Ten conferences at most, and ten fit in the view.
    EXPECT_EQ(unscrolled.join(QLatin1Char(' ')), QStringLiteral("conferences"));
}

// A tap on a device's row with no panel open keeps the row in view above the panel that opens. A
// comment stored from the panel leaves it where it is. The driver changed to the mobile softphone
// renames the account: the table sorted by the account puts the row elsewhere and scrolls just
// enough to keep it in view.
TEST_F(ListScrollTest, TheSelectedDeviceStaysInViewWhenItsRowMovesOrThePanelOpens)
{
    ASSERT_TRUE(openPage(QStringLiteral("devices")));
    processEvents(5);
    ui::ListPageView* view = listView();
    ASSERT_TRUE(view);
    ASSERT_TRUE(addUntilItScrolls(view, 3));
    QTableView* table = view->table();
    // A tap on the selected device closes its panel; the list grows taller.
    const std::optional<QString> added = view->rowModel()->selectedKey();
    ASSERT_TRUE(added);
    tapRow(view, *added);
    ASSERT_TRUE(waitUntil([&] { return !view->rowModel()->selectedKey(); }));
    processEvents(5);
    const int tall = table->viewport()->height();
    QScrollBar* bar = table->verticalScrollBar();
    bar->setValue(bar->maximum());
    processEvents(3);
    const QString last = keyAt(view, view->displayModel()->rowCount() - 1);
    ASSERT_TRUE(wholeInView(view, last));
    tapRow(view, last);
    ASSERT_EQ(view->rowModel()->selectedKey(), last);
    ASSERT_LT(table->viewport()->height(), tall) << "the panel opened below the list";
    EXPECT_TRUE(wholeInView(view, last)) << "at " << table->visualRect(shownIndex(view, last)).top() << " in a view "
                                         << table->viewport()->height() << " high";

    // Shown at the bottom of the view, the top rows out of it.
    table->scrollTo(shownIndex(view, last));
    processEvents(3);
    ASSERT_TRUE(wholeInView(view, last));
    ASSERT_FALSE(wholeInView(view, keyAt(view, 0)));

    // A comment stored from the panel leaves the row where it is.
    const int y = table->visualRect(shownIndex(view, last)).top();
    auto* comment = shown<ui::OrvoFieldBase>(QStringLiteral("deviceComment"));
    ASSERT_TRUE(comment);
    comment->lineEdit()->setFocus();
    comment->lineEdit()->end(false);
    QTest::keyClicks(comment->lineEdit(), QStringLiteral(" 2"));
    ui::flushAllPendingReports();
    processEvents(5);
    ASSERT_TRUE(container.get(devicesControllerProvider).device(last)->label.endsWith(QStringLiteral(" 2")));
    EXPECT_EQ(table->visualRect(shownIndex(view, last)).top(), y);

    // The mobile softphone renames the account "SIPS_...": its row moves.
    auto* driver = shown<ui::OrvoCombobox<QString>>(QStringLiteral("deviceDriver"));
    ASSERT_TRUE(driver);
    driver->openPopup();
    processEvents();
    const QString mobile = QStringLiteral("SoftPhone VM");
    QListWidget* entries = driver->popup()->list();
    for (int i = 0; i < entries->count() && driver->value() != mobile; ++i)
        driver->popup()->choose(i);
    ASSERT_EQ(driver->value(), mobile);
    processEvents(5);
    const int row = shownIndex(view, last).row();
    EXPECT_NE(row, view->displayModel()->rowCount() - 1) << "the renamed account sorts elsewhere";
    EXPECT_TRUE(wholeInView(view, last)) << "row " << row << " at " << table->visualRect(shownIndex(view, last)).top()
                                         << " in a view " << table->viewport()->height() << " high";
}

} // namespace
} // namespace halix::test
