#pragma once

#include "models/Group.h"
#include "pages/abstract/SplitPage.h"

namespace halix::ui {

// One entry of the groups list.
struct GroupRow
{
    models::Group group;

    // How the deletion confirmation names the group.
    QString toString() const { return group.label; }
    bool operator==(const GroupRow&) const = default;
};

// The user groups: names, caller identity, music, voicemail, allowed calls, members and
// supervised groups.
class GroupsPage : public SplitPage<GroupRow>
{
public:
    QString pageId() const override { return QStringLiteral("GroupsPage"); }
    QString title() const override { return QStringLiteral("groups"); }
    QString icon() const override { return QStringLiteral("user_multiple_group"); }

    QList<TableColumn<GroupRow>> getColumns(const PageContext& context) const override;
    QList<GroupRow> getData(state::Container& ref) const override;
    state::Subscription listenData(state::Container& ref, std::function<void()> changed) const override;
    SelectionSource getSelectionProvider() const override;
    QString rowKey(const GroupRow& row, qsizetype) const override { return row.group.groupName; }
    std::function<void(const PageContext&, const GroupRow&)> onSelectedImpl() const override;
    QWidget* getDetailImpl(const PageContext& context) const override;
    QCoro::Task<> addAction(const PageContext& context) const override;
    QCoro::Task<> deleteAction(const PageContext& context, GroupRow row) const override;

    // "MyNumber", then the two caller numbers of the setting HALIX_GROUP_CALLER_NUMBERS (two
    // ten-digit numbers separated by a comma); without a valid setting, "MyNumber" alone.
    static QStringList callerNumbers();
};

} // namespace halix::ui
