// The user lists of the group, queue, test status and users group forms, tapped through the
// forms as the view reports them, and the group's member check boxes.

#include "FormFixture.h"

#include "models/dialplan/module/classic/group/GroupModule.h"

namespace halix::test {
namespace {

// A module of each kind whose user list is `users` (JSON array text).
struct ListForm
{
    // Used only in failure messages, so that a failing expectation inside the loop over the kinds
    // tells which one broke.
    const char* name;
    const char* controlId;
    // Gives the whole module as JSON text, ready for DialplanModule::fromJson.
    std::string (*module)(const std::string& users);
    // Reads the list back from toJson() and not from the form, because the form shows the users in
    // another order than the one stored.
    QStringList (*stored)(const DialplanModule& module);
};

// With `memberKey` each item is an object and the text under that key is taken; without it the
// items are the texts themselves. An item that is not a string makes text() throw, which fails the
// test.
QStringList textList(const json::Json& list, const char* memberKey = nullptr)
{
    QStringList out;
    for (const auto& item : list)
        out.append(text(memberKey ? item[memberKey] : item));
    return out;
}

// The control id, the JSON key and the module type are spelled differently from kind to kind: the
// list of "TestStatut" is stored under "UserTested" and edited by the control "users".
const ListForm kListForms[] = {
    {"Group", "allChild",
     [](const std::string& users) {
         // A group stores an object for each member, so ["sales"] has to become
         // [{"User":"sales"}]; the other three kinds take the array as it is.
         json::Json members = json::Json::array();
         for (const auto& u : json::parse(QByteArray::fromStdString(users)))
             members.push_back({{"User", u}});
         return R"({"ModuleType":"Group","name":"M","Strategy":"RingAll","AllChild":)" + members.dump() + "}";
     },
     [](const DialplanModule& m) { return textList(m.toJson()["AllChild"], "User"); }},
    {"ExtendedQueue", "agents",
     [](const std::string& users) { return R"({"ModuleType":"ExtendedQueue","name":"M","Agents":)" + users + "}"; },
     [](const DialplanModule& m) { return textList(m.toJson()["Agents"]); }},
    {"TestStatus", "users",
     [](const std::string& users) { return R"({"ModuleType":"TestStatut","name":"M","UserTested":)" + users + "}"; },
     [](const DialplanModule& m) { return textList(m.toJson()["UserTested"]); }},
    {"UsersGroup", "allChild",
     [](const std::string& users) { return R"({"ModuleType":"UserGroup","name":"M","AllChild":)" + users + "}"; },
     [](const DialplanModule& m) { return textList(m.toJson()["AllChild"]); }},
};

// Taps `user` in the form's multiple choice as the view does: the shown selection with that
// user toggled, reported whole; the form is built again from the changed module.
ModulePtr tap(const ModulePtr& module, const char* controlId, const QString& user)
{
    // The form is built from the module as it is now, so a chain of taps sees the result of the
    // tap before.
    const ModuleConfig form = module->getConfig(fixtureContext());
    const ModuleControl* control = form.findControl(QString::fromLatin1(controlId));
    EXPECT_TRUE(control);
    if (!control)
        return module;
    QStringList reported = control->selected;
    // removeAll returns how many entries it took out. With u101 shown, tapping u101 reports an
    // empty list; tapping sales finds nothing to remove and reports [u101, sales].
    if (!reported.removeAll(user))
        reported.append(user);
    const ModulePtr changed =
        ModuleFormChange::apply(form, *module, dialplanOf({module}), QString::fromLatin1(controlId), reported);
    EXPECT_TRUE(changed) << user.toStdString();
    // A refused change is already recorded as a failure; going on with the old module spares the
    // callers a null pointer.
    return changed ? changed : module;
}

// Site users: u101, u102, sales (in that order).
struct SelectionCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ from case to case.
    const char* name;
    const char* stored;
    QStringList taps;
    QStringList expected;
};

// Lets GoogleTest print a failing parameter by its name instead of by its bytes.
std::ostream& operator<<(std::ostream& os, const SelectionCase& c)
{
    return os << c.name;
}

class UserListForms : public ::testing::TestWithParam<SelectionCase>
{
};

TEST_P(UserListForms, TapsGiveTheStoredList)
{
    const SelectionCase& c = GetParam();
    // Each case runs over the four kinds, which must all give the same stored list.
    for (const ListForm& form : kListForms) {
        ModulePtr module = DialplanModule::fromJson(parseText(form.module(c.stored)));
        for (const QString& user : c.taps)
            module = tap(module, form.controlId, user);
        EXPECT_EQ(form.stored(*module), c.expected) << form.name;
    }
}

// The shown order differs from the stored one, and the results depend on that. In
// DuplicateDroppedAtFirstTap the form shows [u101, u102] and reports [u101, u102, sales]; the
// stored list keeps its own order, with u102 at its first place, and sales goes last.
INSTANTIATE_TEST_SUITE_P(
    Selection, UserListForms,
    ::testing::Values(
        // Members [C]: + A gives [C, A], then + B gives [C, A, B] (the stored order is kept).
        SelectionCase{"NewUsersAreAppended", R"(["sales"])", {"u101", "u102"}, {"sales", "u101", "u102"}},
        SelectionCase{"UncheckKeepsTheOthersInOrder", R"(["u102","sales","u101"])", {"sales"}, {"u102", "u101"}},
        SelectionCase{"ChosenInTapOrder", R"([])", {"u102", "u101"}, {"u102", "u101"}},
        SelectionCase{"DeselectingEveryUserLeavesNone", R"(["u101","u102"])", {"u101", "u102"}, {}},
        SelectionCase{"UnknownNameDroppedAtFirstTap", R"(["ghost","u102"])", {"u101"}, {"u102", "u101"}},
        SelectionCase{"DuplicateDroppedAtFirstTap", R"(["u102","u101","u102"])", {"sales"}, {"u102", "u101", "sales"}},
        SelectionCase{"CheckThenUncheckTheFirst", R"(["sales"])", {"u101", "sales"}, {"u101"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UserListForms, SelectionShownInTheUsersOrderWithoutUnknownNames)
{
    for (const ListForm& form : kListForms) {
        const ModulePtr module = DialplanModule::fromJson(parseText(form.module(R"(["sales","ghost","u101"])")));
        const ModuleConfig config = module->getConfig(fixtureContext());
        const ModuleControl* control = config.findControl(QString::fromLatin1(form.controlId));
        ASSERT_TRUE(control) << form.name;
        EXPECT_EQ(control->selected, (QStringList{"u101", "sales"})) << form.name;
        EXPECT_EQ(control->entries.size(), 3) << form.name;
    }
}

// The report is compared with what the stale form showed, not with the current list. The form
// showed [sales] and reports [u101, sales], so the tap is "add u101"; u102, missing from the
// report, is not taken as unchecked, and [sales, u102] becomes [sales, u102, u101].
TEST(UserListForms, AStaleFormAppliesOnlyItsTapToTheCurrentList)
{
    for (const ListForm& form : kListForms) {
        const ModulePtr built = DialplanModule::fromJson(parseText(form.module(R"(["sales"])")));
        const ModuleConfig config = built->getConfig(fixtureContext());
        // Another view added u102 since the form was built.
        const ModulePtr now = tap(built, form.controlId, QStringLiteral("u102"));
        const ModulePtr changed = ModuleFormChange::apply(
            config, *built, dialplanOf({now}), QString::fromLatin1(form.controlId), QStringList{"u101", "sales"});
        ASSERT_TRUE(changed) << form.name;
        EXPECT_EQ(form.stored(*changed), (QStringList{"sales", "u102", "u101"})) << form.name;
    }
}

// Throws std::bad_cast for another kind of module. The reference is good only while the module
// lives, so the caller has to keep its pointer.
const GroupModule& group(const ModulePtr& m)
{
    return dynamic_cast<const GroupModule&>(*m);
}

// u101 is in the list twice, so the row has to be found by its index; index 1 is the second row. A
// search by user name would change row 0 instead.
TEST(GroupMembers, CheckBoxOfRowTwoChangesOnlyRowTwo)
{
    const ModulePtr module = DialplanModule::fromJson(parseText(
        R"({"ModuleType":"Group","name":"M","Strategy":"RingAll","AllChild":[{"User":"u101"},{"User":"u101"},{"User":"u102","CallMob":true}]})"));
    const ModuleConfig form = module->getConfig(fixtureContext());
    const ModulePtr changed =
        ModuleFormChange::apply(form, *module, dialplanOf({module}), QStringLiteral("allChild[1].callMobile"), true);
    ASSERT_TRUE(changed);
    const auto& members = group(changed).allChild;
    ASSERT_EQ(members.size(), 3);
    EXPECT_EQ(members[0], group(module).allChild[0]);
    EXPECT_TRUE(members[1].callMobile);
    EXPECT_EQ(members[2], group(module).allChild[2]);
}

TEST(GroupMembers, UncheckingAUserKeepsTheOthersFlags)
{
    ModulePtr module = DialplanModule::fromJson(parseText(
        R"({"ModuleType":"Group","name":"M","Strategy":"RingAll","AllChild":[{"User":"sales","CallTel":false,"CallSecondary":true},{"User":"u101"},{"User":"u102","CallMob":true}]})"));
    module = tap(module, "allChild", QStringLiteral("u101"));
    const auto& members = group(module).allChild;
    ASSERT_EQ(members.size(), 2);
    // The flags stand in the order telephone, mobile, secondary. u102 stores only CallMob and
    // still reads true for the telephone, as a flag left out takes its default.
    EXPECT_EQ(members[0], (GroupUser{QStringLiteral("sales"), false, false, true}));
    EXPECT_EQ(members[1], (GroupUser{QStringLiteral("u102"), true, true, false}));
    // Checking u101 again makes a new member at the end of the list, with the default flags.
    module = tap(module, "allChild", QStringLiteral("u101"));
    EXPECT_EQ(group(module).allChild.last(), (GroupUser{QStringLiteral("u101"), true, false, false}));
}

TEST(GroupMembers, ACheckBoxOfAMovedRowIsRefused)
{
    const ModulePtr built = DialplanModule::fromJson(parseText(
        R"({"ModuleType":"Group","name":"M","Strategy":"RingAll","AllChild":[{"User":"u101"},{"User":"u102"}]})"));
    const ModuleConfig form = built->getConfig(fixtureContext());
    // Another view removed u101: row 1 no longer holds u102.
    const ModulePtr now = tap(built, "allChild", QStringLiteral("u101"));
    // The current list is [u102] alone, so index 1 is past its end.
    EXPECT_FALSE(
        ModuleFormChange::apply(form, *built, dialplanOf({now}), QStringLiteral("allChild[1].callTel"), false));
    // Index 0 exists, but it held u101 when the form was built and holds u102 now. Applying the
    // change would set the flag of the wrong user, so it is refused as well.
    EXPECT_FALSE(ModuleFormChange::apply(form, *built, dialplanOf({now}), QStringLiteral("allChild[0].callTel"), true));
}

} // namespace
} // namespace halix::test
