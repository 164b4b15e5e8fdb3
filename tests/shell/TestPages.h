#pragma once

#include "controllers/AccountConfigController.h"
#include "pages/abstract/SplitPage.h"
#include "pages/abstract/TablePage.h"
#include "state/Container.h"
#include "state/Holder.h"

#include <QFile>
#include <QLabel>

namespace halix::test {

// The first widget below `root` of a class that has no meta-object of its own.
template <class W> W* findView(QObject* root)
{
    if (!root)
        return nullptr;
    for (QWidget* child : root->findChildren<QWidget*>())
        if (auto* view = dynamic_cast<W*>(child))
            return view;
    return nullptr;
}

// The selected user of the test pages.
inline const state::Provider<state::Holder<std::optional<models::User>>> testUserSelectionProvider{
    .name = "testUserSelection", .keepAlive = true};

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

    QList<ui::TableColumn<models::User>> getColumns(const ui::PageContext&) const override
    {
        using Column = ui::TableColumn<models::User>;
        QList<Column> columns = {
            Column::Text([](const models::User& u) { return u.name; }, QStringLiteral("Name"), true),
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
    QList<models::User> getData(state::Container& ref) const override
    {
        const auto& document = ref.get(accountConfigControllerProvider).get();
        return document ? (*document)->users.allUsers : QList<models::User>{};
    }
    state::Subscription listenData(state::Container& ref, std::function<void()> changed) const override
    {
        return ref.get(accountConfigControllerProvider).listen(std::move(changed));
    }
    ui::SelectionSource<models::User> getSelectionProvider() const override
    {
        return ui::SelectionSource<models::User>::of(testUserSelectionProvider);
    }
    std::function<void(const ui::PageContext&, const models::User&)> onSelectedImpl() const override
    {
        return [](const ui::PageContext& context, const models::User& user) {
            context.container().get(testUserSelectionProvider).set(user);
        };
    }
    QWidget* getDetailImpl(const ui::PageContext& context) const override
    {
        const auto selected = context.container().get(testUserSelectionProvider).get();
        return new QLabel(selected ? selected->name : QString());
    }
    QList<QWidget*> getActionWidgetsImpl(const ui::PageContext&, const models::User*) const override
    {
        QList<QWidget*> views;
        for (int i = 0; i < m_actions; ++i)
            views.append(new QLabel(QStringLiteral("a")));
        return views;
    }
    QCoro::Task<> deleteAction(const ui::PageContext&, models::User user) const override
    {
        if (failDelete)
            throw std::runtime_error("refused by the test");
        deleted.append(user.name);
        co_return;
    }

    mutable QStringList deleted;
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
    QFile file(QStringLiteral(HALIX_FIXTURES_DIR "/sample-site/pbx-config.json"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("sample document missing");
    return std::make_shared<const models::AccountConfig>(models::AccountConfig::fromBytes(file.readAll()));
}

} // namespace halix::test
