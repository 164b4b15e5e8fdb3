/*
 * Supplies a table page over the stored users and the fixture that shows it. The fixture puts the
 * sample document into its container and points the page context at that container; `show` then
 * builds the page's widget and finds the table view in it. The page reads its rows from the
 * account controller, writes a clicked row's name to the selection controller, and logs deletions
 * and action taps in lists that a test can read afterwards.
 */
#pragma once

#include "controllers/AccountConfigController.h"
#include "controllers/selection/SelectionController.h"
#include "pages/abstract/SplitPage.h"
#include "pages/abstract/TablePage.h"
#include "state/Container.h"
#include "state/Holder.h"
#include "support/ConsoleCapture.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace halix::test {

// The first widget of type W below `root`. Page views are templates over their record with no
// meta-object of their own: they are found as list page views, then told apart by record type.
template <class W> W* findView(QObject* root)
{
    // A null root gives null, so a caller can pass a widget that may not exist yet and test only
    // the result.
    if (!root)
        return nullptr;
    if constexpr (std::is_base_of_v<ui::ListPageView, W>) {
        for (ui::ListPageView* child : root->findChildren<ui::ListPageView*>())
            if (auto* view = dynamic_cast<W*>(child))
                return view;
        return nullptr;
    } else {
        return root->findChild<W*>();
    }
}

// The selected user of the test pages, by name.
class TestUserSelection : public SelectionController<QString>
{
};
inline const state::Provider<TestUserSelection> testUserSelectionProvider{.name = "testUserSelection",
                                                                          .keepAlive = true};

// A table page over the users of the document, standing in for a real list page.
class TestUsersTablePage : public ui::TablePage<models::User>
{
public:
    TestUsersTablePage(QString id, QString title, int extraColumns = 0, int actions = 0)
        : TablePage(true, false),
          m_id(std::move(id)),
          m_title(std::move(title)),
          m_extra(extraColumns),
          m_actions(actions)
    {}
    QString pageId() const override { return m_id; }
    QString title() const override { return m_title; }
    QString icon() const override { return QStringLiteral("user"); }

    // The extra columns all show the email and differ only by heading: with `extraColumns` at 2
    // the table has five columns, the last two headed "Extra 0" and "Extra 1".
    QList<ui::TableColumn<models::User>> getColumns(const ui::PageContext&) const override
    {
        using Column = ui::TableColumn<models::User>;
        QList<Column> columns = {
            Column::Text([](const models::User& u) { return u.name; }, QStringLiteral("Name"), defaultSort),
            Column::Text([](const models::User& u) { return u.firstname; }, QStringLiteral("First name")),
        };
        Column fixed = Column::Text([](const models::User& u) { return u.internalNum; }, QStringLiteral("Number"));
        fixed.sortable = false;
        columns.append(fixed);
        for (int i = 0; i < m_extra; ++i)
            columns.append(
                Column::Text([](const models::User& u) { return u.email; }, QStringLiteral("Extra %1").arg(i)));
        return columns;
    }
    // Before a document has been set there is nothing to dereference, so the table gets an empty
    // list.
    QList<models::User> getData(state::Container& ref) const override
    {
        const auto& document = ref.get(accountConfigControllerProvider).get();
        return document ? (*document)->users.allUsers : QList<models::User>{};
    }
    state::Subscription listenData(state::Container& ref, std::function<void()> changed) const override
    {
        return ref.get(accountConfigControllerProvider).listen(std::move(changed));
    }
    ui::SelectionSource getSelectionProvider() const override
    {
        return ui::SelectionSource::of(testUserSelectionProvider);
    }
    // The key is the same name that `onSelectedImpl` stores in the selection, so both must change
    // together. Two users of one name would share a key.
    QString rowKey(const models::User& user, qsizetype) const override { return user.name; }
    std::function<void(const ui::PageContext&, const models::User&)> onSelectedImpl() const override
    {
        return [](const ui::PageContext& context, const models::User& user) {
            context.container().get(testUserSelectionProvider).select(user.name);
        };
    }
    QWidget* getDetailImpl(const ui::PageContext& context) const override
    {
        const auto selected = selectedRow(context.container());
        return new QLabel(selected ? selected->name : QString());
    }
    // The name is copied into each callback because `user` may be null and need not outlive this
    // call. The callbacks also hold `this`, so the page must outlive the actions. For a user named
    // Durand, tapping the third action logs "Durand:2"; without a user it logs ":2".
    QList<ui::RowAction> getActionWidgetsImpl(const ui::PageContext&, const models::User* user) const override
    {
        QList<ui::RowAction> actions;
        const QString name = user ? user->name : QString();
        for (int i = 0; i < m_actions; ++i)
            actions.append({SVGIcon::pencil, QColor(Qt::blue), QStringLiteral("shared.delete"),
                            [this, name, i] { tappedActions.append(QStringLiteral("%1:%2").arg(name).arg(i)); }});
        return actions;
    }
    QCoro::Task<> deleteAction(const ui::PageContext&, models::User user) const override
    {
        // Throwing before the lists are touched means a refused deletion leaves no record. As this
        // is a coroutine, the exception reaches the caller when the task is awaited.
        if (failDelete)
            throw std::runtime_error("refused by the test");
        deleted.append(user.name);
        deletedRecords.append(user);
        co_return;
    }

    // Mutable because the overrides that write these logs are const.
    mutable QStringList deleted;
    mutable QList<models::User> deletedRecords; // as deleteAction received them
    // Read when `getColumns` runs, so set it before the page is shown.
    bool defaultSort = true;
    mutable QStringList tappedActions;
    bool failDelete = false;

private:
    QString m_id;
    QString m_title;
    int m_extra;
    int m_actions;
};

// The sample site's document, read from its fixture.
inline std::shared_ptr<const models::AccountConfig> sampleDocument()
{
    return std::make_shared<const models::AccountConfig>(
        models::AccountConfig::fromBytes(readFixture(QStringLiteral("sample-site/pbx-config.json"))));
}

// A container holding the sample document and a table page over its users, shown offscreen.
class UsersTableTest : public testing::Test
{
protected:
    using UsersView = ui::TablePageView<models::User>;

    void SetUp() override
    {
        container.get(accountConfigControllerProvider).setValue(sampleDocument());
        context.ref = &container;
    }
    // The widgets go first, while the page and container they use still exist: gtest calls
    // TearDown before the fixture's members are destroyed. A test that showed nothing leaves
    // `host` null, which delete accepts.
    void TearDown() override
    {
        delete host;
        processEvents();
    }

    // The fixture keeps a share of the page so that it lives as long as its widget. Call this once
    // per test, since TearDown deletes only the last `host`. The result is null if no matching
    // view was built.
    UsersView* show(std::shared_ptr<TestUsersTablePage> made)
    {
        page = std::move(made);
        host = page->getContent(context);
        host->resize(1200, 800);
        host->show();
        processEvents();
        return findView<UsersView>(host);
    }

    // The names on the rows, as the table shows them.
    static QStringList names(UsersView* view)
    {
        QStringList out;
        for (const auto& user : view->shownRows())
            out.append(user.name);
        return out;
    }

    // Declared first so that it is destroyed last, after the page and the context that points to
    // it.
    state::Container container;
    ui::PageContext context;
    std::shared_ptr<TestUsersTablePage> page;
    QWidget* host = nullptr;
};

} // namespace halix::test
