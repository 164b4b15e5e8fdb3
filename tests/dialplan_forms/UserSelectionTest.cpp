// The rule of the user lists: a tap toggles one user; stored order kept, new users appended.

#include "models/dialplan/form/UserSelection.h"

#include <gtest/gtest.h>

namespace halix::test {
namespace {

struct UserSelectionCase
{
    const char* name;
    QStringList stored;
    QStringList taps;
    QStringList expected;
};

class UserSelectionTable : public ::testing::TestWithParam<UserSelectionCase>
{
};

TEST_P(UserSelectionTable, TapsGiveTheList)
{
    // X and Z in the table are missing from this set on purpose, so they stand for names that are
    // stored or tapped but unknown.
    const QSet<QString> users{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    QStringList list = GetParam().stored;
    // Feeding each result into the next tap checks that the order survives a chain: stored C with
    // taps A, B goes C, then C A, then C A B.
    for (const QString& tap : GetParam().taps)
        list = UserSelection::toggle(users, list, tap);
    EXPECT_EQ(list, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, UserSelectionTable,
    ::testing::Values(UserSelectionCase{"AppendKeepsStoredOrder", {"C"}, {"A", "B"}, {"C", "A", "B"}},
                      UserSelectionCase{"UncheckKeepsOthersInOrder", {"C", "A", "B"}, {"A"}, {"C", "B"}},
                      UserSelectionCase{"UnknownNameDroppedAtFirstTap", {"X", "B"}, {"A"}, {"B", "A"}},
                      UserSelectionCase{"DuplicateDroppedAtFirstTap", {"B", "A", "B"}, {"C"}, {"B", "A", "C"}},
                      UserSelectionCase{"UncheckingADuplicateRemovesBoth", {"B", "A", "B"}, {"B"}, {"A"}},
                      UserSelectionCase{"UnknownTapChangesNothingElse", {"A"}, {"Z"}, {"A"}},
                      UserSelectionCase{"EmptyStart", {}, {"B"}, {"B"}}),
    [](const auto& info) { return std::string(info.param.name); });

// List entry with data besides its name, to check that toggling doesn't rebuild the entries it
// keeps.
struct Member
{
    QString name;
    bool mobile = false;
    // Compares the flag as well as the name, so the list comparison below fails if a kept entry
    // loses its flag.
    bool operator==(const Member&) const = default;
};

TEST(UserSelection, KeptMembersKeepTheirFlags)
{
    const QSet<QString> users{QStringLiteral("A"), QStringLiteral("B")};
    const QList<Member> stored{{QStringLiteral("B"), true}};
    // The first lambda reads an entry's name, the second makes an entry for a newly checked user.
    // B must come through as stored: remade by the second lambda it would have mobile false.
    const auto out = UserSelection::toggle(
        users, stored, QStringLiteral("A"), [](const Member& m) { return m.name; },
        [](const QString& n) {
            return Member{n, false};
        });
    EXPECT_EQ(out, (QList<Member>{{QStringLiteral("B"), true}, {QStringLiteral("A"), false}}));
}

} // namespace
} // namespace halix::test
