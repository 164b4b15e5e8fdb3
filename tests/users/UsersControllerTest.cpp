/*
 * Checks the numbers, names and defaults a new user gets, how the range of internal numbers is
 * counted and listed, and how the selection reads and writes users. The first two tests are tables
 * over plain functions; the others set a document and go through the controllers. The selection
 * holds a username and no record, so reads and writes go to the first record with that name in the
 * current document.
 */
#include "controllers/site/users/UsersController.h"
#include "controllers/selection/site/UsersSelectionController.h"
#include "users/UsersFixture.h"
#include "utils/users/UsersUtils.h"

#include <QRegularExpression>

namespace halix::test {
namespace {

using models::User;

TEST(NewUserNumbers, FirstFreeInternalNumberAndName)
{
    struct Case
    {
        const char* name;
        qint64 min, max;
        QStringList numbers; // internalNum of the users
        QStringList names;   // username of the users
        qint64 number;
        qint64 userNumber;
    };
    const qint64 top = std::numeric_limits<qint64>::max();
    const qint64 bottom = std::numeric_limits<qint64>::min();
    // A number is free when no user has its exact text, so "010" does not take 10. User numbers
    // count names of the form User and a number: Bob and user1 take none, and User1 with User3
    // leaves 2. The result -1 means that the range has no free number. The rows at the ends of
    // int64 would catch a search that lists the range first or steps past its last value.
    const Case cases[] = {
        {"gap_in_range", 2, 5, {"2", "4"}, {"User1", "User3"}, 3, 2},
        {"full_range", 2, 3, {"3", "2"}, {"User2", "User1"}, -1, 3},
        {"empty_range", 5, 4, {}, {}, -1, 1},
        {"number_outside_range_ignored", 10, 11, {"9", "12"}, {"Bob"}, 10, 1},
        {"leading_zero_is_another_text", 10, 11, {"010"}, {"user1"}, 10, 1},
        {"huge_range_found_at_once", 0, top, {"0", "1"}, {}, 2, 1},
        {"whole_range_of_int64", bottom, top, {}, {}, bottom, 1},
        {"last_number_of_int64", top, top, {}, {}, top, 1},
        {"last_number_of_int64_taken", top - 1, top, {QString::number(top - 1), QString::number(top)}, {}, -1, 1},
    };
    for (const auto& c : cases) {
        models::AdminConfig params;
        params.plageMin = c.min;
        params.plageMax = c.max;
        QList<User> users;
        // The two lists may differ in length. A missing name becomes x0, x1 and so on, which takes
        // no user number; a missing internal number becomes empty text.
        for (qsizetype i = 0; i < std::max(c.numbers.size(), c.names.size()); ++i)
            users.append(makeUser(c.names.value(i, QStringLiteral("x%1").arg(i)), c.numbers.value(i)));
        EXPECT_EQ(UsersUtils::firstFreeInternalNumber(params, users), c.number) << c.name;
        EXPECT_EQ(UsersUtils::firstFreeUserNumber(users), c.userNumber) << c.name;
    }
}

TEST(InternalNumberRange, CountedWithoutOverflowAndRefusedWhenHuge)
{
    const qint64 top = std::numeric_limits<qint64>::max();
    const qint64 bottom = std::numeric_limits<qint64>::min();
    struct Case
    {
        qint64 min, max;
        quint64 count;
        bool listed;
    };
    // One million numbers are still listed, one more is refused. The range from 0 to the top has
    // 2^63 numbers, too many for qint64, hence the unsigned count. The full range has 2^64, one
    // more than quint64 can hold, so its count stays at the maximum.
    const Case cases[] = {
        {10, 12, 3, true},
        {12, 10, 0, true},
        {1, 1'000'000, 1'000'000, true},
        {0, 1'000'000, 1'000'001, false},
        {0, top, quint64(top) + 1, false},
        {bottom, top, std::numeric_limits<quint64>::max(), false},
    };
    for (const auto& c : cases) {
        models::AdminConfig params;
        params.plageMin = c.min;
        params.plageMax = c.max;
        EXPECT_EQ(params.internalNumberCount(), c.count) << c.min << ".." << c.max;
        if (c.listed) {
            EXPECT_EQ(quint64(params.getAllInternalNumbers().size()), c.count);
        } else {
            // Caught by hand rather than with EXPECT_THROW, because the message must also name the
            // limit.
            try {
                params.getAllInternalNumbers();
                ADD_FAILURE() << "listed " << c.min << ".." << c.max;
            } catch (const std::length_error& e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("more than 1000000")));
            }
        }
    }
}

using UsersControllerTest = UsersStoreTest;

TEST_F(UsersControllerTest, NewUserHasTheDefaultsAndIsAppended)
{
    models::AccountConfig doc;
    doc.globalConfig.language = QStringLiteral("nl");
    doc.users.allUsers = {makeUser("User1", "2"), makeUser("User3", "4")};
    setDocument(doc);
    setRange(2, 5);
    auto& users = container.get(usersControllerProvider);

    const User made = users.addNewUser();
    // Two separate counters are at work. The username takes the first free user number, 2, while
    // the name is built from the internal number, 3. It therefore reads User3 without clashing
    // with the existing username.
    EXPECT_EQ(made.username, "User2");
    EXPECT_EQ(made.internalNum, "3");
    EXPECT_EQ(made.name, "User3");
    EXPECT_EQ(made.firstname, "New");
    EXPECT_EQ(made.userLogin, "User3.New");
    // Both secrets differ from user to user, so their length and character set are checked instead
    // of a value.
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9]{11}$").match(made.userPassword).hasMatch())
        << made.userPassword.toStdString();
    EXPECT_TRUE(QRegularExpression("^[0-9]{4}$").match(made.voicemailPswd).hasMatch())
        << made.voicemailPswd.toStdString();
    EXPECT_EQ(made.language, "nl");
    EXPECT_EQ(made.ringTime, "15");
    EXPECT_EQ(made.noAnswer, "VoiceMail");
    EXPECT_EQ(made.maxCall, 0);
    EXPECT_EQ(made.type, 0);
    EXPECT_EQ(made.viewRealName, 1);
    EXPECT_EQ(made.ringOnlyFree, 0);
    EXPECT_TRUE(made.telRes.isEmpty());
    EXPECT_TRUE(made.chanSpy.isEmpty());
    ASSERT_EQ(made.blfKeys.size(), 10);
    for (const auto& k : made.blfKeys)
        EXPECT_EQ(k, key(0, "", ""));
    // The fallback "unset" makes the check fail if lastInternalNum has no value: it must be
    // present and empty.
    for (const QString& text :
         {made.logo, made.email, made.mobile, made.second, made.userCIDName, made.sdaIn, made.sdaOut, made.voicemailUna,
          made.voicemailBusy, made.forceDialplan, made.insee, made.fennixId, made.lastInternalNum.value_or("unset")})
        EXPECT_EQ(text, "");

    ASSERT_EQ(document().users.allUsers.size(), 3);
    EXPECT_EQ(document().users.allUsers.last(), made);

    // The range is now full.
    users.addNewUser();
    // Of the range 2 to 5, the numbers 2 and 4 were taken at the start, and the two calls before
    // this one took 3 and 5. The user is still created, with -1 as its number and in its name.
    const User full = users.addNewUser();
    EXPECT_EQ(full.internalNum, "-1");
    EXPECT_EQ(full.name, "User-1");
}

TEST_F(UsersControllerTest, SelectionHoldsTheNameAndWritesTheFirstRecord)
{
    models::AccountConfig doc;
    doc.users.allUsers = {makeUser("User1", "10"), makeUser("User2", "11"), makeUser("User2", "12")};
    setDocument(doc);
    auto& selection = container.get(usersSelectionControllerProvider);
    int notified = 0;
    auto s = selection.listen([&] { ++notified; });

    // The argument carries nothing but a name, and that is enough: the record is looked up in the
    // document afterwards.
    selection.selectUser(makeUser("User2"));
    EXPECT_TRUE(selection.hasSelection());
    ASSERT_TRUE(selection.selectedUser());
    EXPECT_EQ(selection.selectedUser()->internalNum, "11") << "the first record with that name";

    User edited = *selection.selectedUser();
    edited.name = QStringLiteral("Durand");
    selection.updateState(edited);
    EXPECT_EQ(document().users.allUsers[1].name, "Durand");
    EXPECT_EQ(document().users.allUsers[2].name, "") << "a second record with that name stays";
    EXPECT_EQ(selection.selectedUser()->name, "Durand");

    // Keeps the stored document, so that the comparison below tells a write by the changed
    // pointer, even one with equal content.
    const auto before = container.get(accountConfigControllerProvider).get();
    selection.updateState(makeUser("Ghost"));
    EXPECT_EQ(container.get(accountConfigControllerProvider).get(), before) << "a name with no record writes nothing";
    EXPECT_EQ(*selection.get(), "User2") << "and leaves the selection";

    selection.selectUser(std::nullopt);
    EXPECT_FALSE(selection.hasSelection());
    EXPECT_FALSE(selection.selectedUser());
    // Choosing User2 and clearing the choice are the two notifications. The updates between them
    // change no selected name, so they add none.
    EXPECT_EQ(notified, 2);
}

} // namespace
} // namespace halix::test
