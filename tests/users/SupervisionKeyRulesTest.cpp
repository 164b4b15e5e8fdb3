// Presets, choices and labels of the supervision keys.
#include "UsersFixture.h"

#include "controllers/site/internal_codes/FlipFlopController.h"
#include "utils/users/BlfKeyUtils.h"

namespace halix::test {
namespace {

using models::BlfKeyTypeEnum;

// Builds one document with users, a group, a dialplan, internal codes and function keys, from
// which the tests derive presets, choices and labels. The document is passed to BlfKeyUtils as an
// argument instead of being set in the container, so a test can change it in place.
class SupervisionKeyRules : public UsersStoreTest
{
protected:
    void SetUp() override
    {
        UsersStoreTest::SetUp();
        // User7 with number 17 stands before User1 with number 11, so a preset that sorted by name
        // or number would pick the wrong user.
        models::User ann = makeUser("User7", "17");
        ann.name = QStringLiteral("Martin");
        ann.firstname = QStringLiteral("Ann");
        doc.users.allUsers = {ann, makeUser("User1", "11")};
        models::Group sales;
        sales.groupName = QStringLiteral("Group2");
        sales.label = QStringLiteral("Sales");
        doc.groups.allGroups = {sales};
        Dialplan night;
        night.name = QStringLiteral("DialPlan4");
        night.label = QStringLiteral("Night");
        doc.dialplans.allDialPlans = {night};
        // Three cases: DialPlan4 has a record and is shown by its label, Night; an empty target
        // gives no choice; DialPlan9 has no record and is shown by its bare name.
        doc.internalCodes.allCodes = {{"*40", "DialPlan4"}, {"*41", ""}, {"*42", "DialPlan9"}};
        doc.functionKeys.insert("firmVM", "*96");
        doc.functionKeys.insert("personnalVM", "*97");
        doc.functionKeys.insert("echoTest", "*43");
        doc.functionKeys.insert("clock", "*44");
        doc.functionKeys.insert("chanTrf", "*8");
        dayNight = FlipFlopController().get();
    }

    models::AccountConfig doc;
    QList<models::InternalCode> dayNight;
};

TEST_F(SupervisionKeyRules, AKindChangePresetsActionAndLabel)
{
    struct Case
    {
        BlfKeyTypeEnum kind;
        const char* action;
        const char* label;
    };
    // Internal labels the key with the name followed by the first name. Internal_Code presets the
    // personnalVM code *97, not *40, although *40 comes first among its choices. The last three
    // kinds start with nothing filled in.
    const Case cases[] = {
        {BlfKeyTypeEnum::Internal, "User7", "Martin Ann"}, // the first user of the list
        {BlfKeyTypeEnum::Advanced, "*96", "Company voicemail"},
        {BlfKeyTypeEnum::Internal_Code, "*97", "Personal voicemail"},
        {BlfKeyTypeEnum::None, "", ""},
        {BlfKeyTypeEnum::Line, "", ""},
        {BlfKeyTypeEnum::Custom, "", ""},
    };
    for (const auto& c : cases) {
        const models::BlfKey key = BlfKeyUtils::withKind(c.kind, doc.users.allUsers, doc);
        EXPECT_EQ(key.type, qint64(c.kind));
        // With value_or, an action that is unset and one that is empty pass alike.
        EXPECT_EQ(key.action.value_or(""), c.action) << int(c.kind);
        EXPECT_EQ(key.label.value_or(""), c.label) << int(c.kind);
    }
}

TEST_F(SupervisionKeyRules, ChoicesStoreCodesNotFunctionKeys)
{
    QStringList advanced;
    for (const auto& choice : BlfKeyUtils::advancedChoices(doc, dayNight))
        advanced.append(choice.key + "=" + choice.text);
    // The order is part of the check: the firmVM code, a voicemail entry for the group made of
    // EGRP and its name, the codes *51 to *55, then the chanTrf code. The stored key is the code,
    // such as *96, and not the function's name, firmVM.
    EXPECT_EQ(advanced, (QStringList{"*96=Company voicemail", "EGRPGroup2=Sales - Voicemail", "*51=1", "*52=2", "*53=3",
                                     "*54=4", "*55=5", "*8=Call pickup"}));
    QStringList codes;
    for (const auto& choice : BlfKeyUtils::internalCodeChoices(doc))
        codes.append(choice.key + "=" + choice.text);
    // The document's own codes come first in list order, then the function codes. *96 is offered
    // in both lists, while *8 appears among the advanced choices and not here.
    EXPECT_EQ(codes, (QStringList{"*40=Night", "*42=DialPlan9", "*96=Company voicemail", "*97=Personal voicemail",
                                  "*43=Echo test", "*44=Speaking clock"}));
}

TEST_F(SupervisionKeyRules, LabelsOfChosenActions)
{
    // A label matches the text of the choice with the same key, so "*53" gives "3", as in the list
    // of the advanced choices.
    EXPECT_EQ(BlfKeyUtils::advancedLabel("*53", doc, dayNight), "3");
    EXPECT_EQ(BlfKeyUtils::advancedLabel("EGRPGroup2", doc, dayNight), "Sales - Voicemail");
    EXPECT_EQ(BlfKeyUtils::advancedLabel("*96", doc, dayNight), "Company voicemail");
    EXPECT_EQ(BlfKeyUtils::advancedLabel("*8", doc, dayNight), "Call pickup");
    EXPECT_EQ(BlfKeyUtils::internalCodeLabel("*40", doc), "Night");
    EXPECT_EQ(BlfKeyUtils::internalCodeLabel("*44", doc), "Speaking clock");
}

TEST_F(SupervisionKeyRules, AMissingFunctionCodeGivesNoChoice)
{
    // Without its code in functionKeys a function has nothing to store, so its choice must go
    // instead of appearing with an empty key. The fixture is built anew for each test, so the
    // removal does not reach the others.
    doc.functionKeys.remove("chanTrf");
    doc.functionKeys.remove("clock");
    for (const auto& choice : BlfKeyUtils::advancedChoices(doc, dayNight))
        EXPECT_NE(choice.text, "Call pickup");
    for (const auto& choice : BlfKeyUtils::internalCodeChoices(doc))
        EXPECT_NE(choice.text, "Speaking clock");
}

} // namespace
} // namespace halix::test
