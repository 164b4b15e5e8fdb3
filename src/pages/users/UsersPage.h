#pragma once

#include "models/User.h"
#include "pages/abstract/TablePage.h"

namespace halix::ui {

// The users of the site: a table of eight columns, the usage counter in the footer and the
// selected user's detail below in three tabs.
class UsersPage : public TablePage<models::User>
{
public:
    UsersPage() : TablePage(true, false) {}

    QString pageId() const override;
    QString title() const override { return QStringLiteral("users"); }
    QString icon() const override { return QStringLiteral("user"); }

    QList<TableColumn<models::User>> getColumns(const PageContext& context) const override;
    QList<models::User> getData(state::Container& ref) const override;
    state::Subscription listenData(state::Container& ref, std::function<void()> changed) const override;
    SelectionSource getSelectionProvider() const override;
    QString rowKey(const models::User& row, qsizetype) const override { return row.username; }
    std::function<void(const PageContext&, const models::User&)> onSelectedImpl() const override;
    QWidget* getDetailImpl(const PageContext& context) const override;
    QCoro::Task<> addAction(const PageContext& context) const override;
    QCoro::Task<> deleteAction(const PageContext& context, models::User row) const override;
    QList<QWidget*> getFooterWidgets(const PageContext& context) const override;

    // The mask shown for a password, whatever its length.
    static QString passwordMask();
    // Users plus half the hotel lines (halves rounded up), as the quota counts them.
    static qint64 countedExtensions(qsizetype users, qsizetype rooms);
    // The footer counter for the PBX types that show one ("10 / 10 in use"); empty otherwise.
    static QString counterText(state::Container& ref);
    // Adds a user unless the quota or the numbering range is used up; the refusal's
    // notification key, or empty when a user was added and selected.
    static QString tryAddUser(state::Container& ref);
};

} // namespace halix::ui
