#pragma once

#include "controllers/selection/site/GroupsSelectionController.h"
#include "models/Group.h"
#include "pages/abstract/HeldListPage.h"
#include "pages/abstract/SplitPage.h"

namespace halix::ui {

// One entry of the groups list.
struct GroupRow
{
    models::Group group;

    // How the deletion confirmation names the group.
    QString toString() const { return group.label; }
    QString key() const { return group.groupName; }
    bool operator==(const GroupRow&) const = default;
};

using GroupsListPage = HeldListPage<SplitPage<GroupRow>, groupsControllerProvider, &GroupsController::groups,
                                    groupsSelectionControllerProvider>;

// The user groups: names, caller identity, music, voicemail, allowed calls, members and
// supervised groups.
class GroupsPage : public GroupsListPage
{
public:
    QString pageId() const override { return QStringLiteral("GroupsPage"); }
    QString title() const override { return QStringLiteral("groups"); }
    QString icon() const override { return QStringLiteral("user_multiple_group"); }

    QList<TableColumn<GroupRow>> getColumns(const PageContext& context) const override;
    QWidget* getDetailImpl(const PageContext& context) const override;
    QCoro::Task<> addAction(const PageContext& context) const override;
    QCoro::Task<> deleteAction(const PageContext& context, GroupRow row) const override;

    // "MyNumber", then the two caller numbers of the setting HALIX_GROUP_CALLER_NUMBERS (two
    // ten-digit numbers separated by a comma); without a valid setting, "MyNumber" alone.
    static QStringList callerNumbers();
};

} // namespace halix::ui
