// A change applies to the module as it is when reported, found by name, not to the module the
// form was built from.

#include "FormFixture.h"

#include "models/dialplan/ClassicModule.h"
#include "models/dialplan/module/ClassicAndTerminalModules.h"

namespace halix::test {
namespace {

// Checks that a reported form change is applied to the module found in the dialplan handed to
// apply, not to the one the form was built from. userCall makes the module behind each form. The
// tests then hand that form to apply with a dialplan whose module was replaced, is missing, has
// another type or shares its name with a twin. apply returns the changed module or null and does
// not store it, so a test must call put before a later report can build on it.
ModulePtr userCall()
{
    return DialplanModule::fromJson(
        parseText(R"({"ModuleType":"CallUser","name":"U","UserToCall":"u101","CallOnDevice":"OnPhone","MaxTime":10})"));
}

TEST(ModuleFormStale, ChangesMadeElsewhereAreKept)
{
    const auto context = fixtureContext();
    const ModulePtr built = userCall();
    Dialplan dialplan =
        dialplanOf({DialplanModule::fromJson(parseText(R"({"ModuleType":"Hangup","name":"H"})")), built});
    const ModuleConfig form = built->getConfig(context);

    // Elsewhere: a link drawn in the editor, then another control of the same form.
    put(dialplan, std::static_pointer_cast<const ClassicModule>(built)->withNext(QStringLiteral("H")));
    ModulePtr changed =
        ModuleFormChange::apply(form, *built, dialplan, QStringLiteral("maxTime"), QStringLiteral("30"));
    ASSERT_TRUE(changed);
    // Without this put the second report would still find the module with MaxTime 10, and the
    // check for 30 below would fail.
    put(dialplan, changed);

    // The first control reports from the form built before both changes.
    changed = ModuleFormChange::apply(form, *built, dialplan, QStringLiteral("user"), QStringLiteral("u102"));
    ASSERT_TRUE(changed);
    // The three values come from three changes: u102 from this report, 30 from the earlier one and
    // the link to H from the editor. The built module still has u101, 10 and no link, so a change
    // applied to it would lose two of them.
    const auto* result = dynamic_cast<const UserCallModule*>(changed.get());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->user, QStringLiteral("u102"));
    EXPECT_EQ(result->maxTime, 30);
    EXPECT_EQ(result->next, QStringLiteral("H"));
}

TEST(ModuleFormStale, GoneOrRetypedModuleGetsNothing)
{
    const auto context = fixtureContext();
    const ModulePtr built = userCall();
    const ModuleConfig form = built->getConfig(context);

    const Dialplan gone = dialplanOf({DialplanModule::fromJson(parseText(R"({"ModuleType":"Hangup","name":"H"})"))});
    EXPECT_FALSE(ModuleFormChange::apply(form, *built, gone, QStringLiteral("user"), QStringLiteral("u102")));
    EXPECT_FALSE(ModuleFormChange::apply(form, *built, gone, QStringLiteral("label"), QStringLiteral("x")));

    // The name U is found here, but on a Hangup. The label is refused as well, although a label
    // belongs to the base module, so the type must match and not just the field.
    const Dialplan retyped = dialplanOf({DialplanModule::fromJson(parseText(R"({"ModuleType":"Hangup","name":"U"})"))});
    EXPECT_FALSE(ModuleFormChange::apply(form, *built, retyped, QStringLiteral("user"), QStringLiteral("u102")));
    EXPECT_FALSE(ModuleFormChange::apply(form, *built, retyped, QStringLiteral("label"), QStringLiteral("x")));
}

TEST(ModuleFormStale, FirstModuleOfTheNameIsChanged)
{
    const auto context = fixtureContext();
    const ModulePtr built = userCall();
    const ModulePtr twin = DialplanModule::fromJson(
        parseText(R"({"ModuleType":"CallUser","name":"U","UserToCall":"u102","CallOnDevice":"OnMobile"})"));
    const Dialplan dialplan = dialplanOf({built, twin});
    const ModulePtr changed = ModuleFormChange::apply(built->getConfig(context), *built, dialplan,
                                                      QStringLiteral("maxTime"), QStringLiteral("5"));
    ASSERT_TRUE(changed);
    // The device tells the two apart: OnPhone belongs to the first U, OnMobile to the twin.
    EXPECT_EQ(dynamic_cast<const UserCallModule&>(*changed).device, QStringLiteral("OnPhone"));
}

} // namespace
} // namespace halix::test
