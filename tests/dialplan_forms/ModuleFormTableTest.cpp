// Every form over a hand-written site: pages, first page,
// controls in order with their values, flags and entries, in the printed form.

#include "FormFixture.h"

#include "support/EnglishTable.h"
#include "support/Fixtures.h"
#include "utils/dialplan/ModuleFormPrinter.h"

#include <QStringList>

namespace halix::test {
namespace {

// "== NAME" sections of forms.txt.
QMap<QString, QString> expectedForms()
{
    QMap<QString, QString> forms;
    QString name;
    const QString text = QString::fromUtf8(readFixture(QStringLiteral("dialplan_forms/forms.txt")));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("== "))) {
            name = line.mid(3);
            // Creates the section even when no line follows, so a form with an empty body still
            // counts as expected and contains finds it.
            forms[name];
        } else if (!name.isEmpty() && !line.isEmpty()) {
            // Empty lines and text before the first header are dropped. Each kept line ends in a
            // newline, which the printed form must match exactly.
            forms[name] += line + QLatin1Char('\n');
        }
    }
    return forms;
}

// The parameter is a module name, which must exist both as a section of forms.txt and as a module
// of modules.json.
class ModuleFormTable : public ::testing::TestWithParam<const char*>
{
};

TEST_P(ModuleFormTable, PrintsAsWritten)
{
    EnglishTable english;
    const QString name = QString::fromLatin1(GetParam());
    const auto expected = expectedForms();
    ASSERT_TRUE(expected.contains(name));
    // Stays null when the fixture has no module of this name, which the assertion after the loop
    // reports. With duplicates the last one would win, as the loop does not stop at a match.
    ModulePtr module;
    for (const auto& object : formsFixture("modules.json"))
        if (text(object["name"]) == name)
            module = DialplanModule::fromJson(object);
    ASSERT_TRUE(module);
    EXPECT_EQ(ModuleFormPrinter::print(module->getConfig(fixtureContext())).toStdString(),
              expected[name].toStdString());
}

INSTANTIATE_TEST_SUITE_P(Forms, ModuleFormTable,
                         ::testing::Values("CB", "PU", "W1", "W2", "W3", "AN", "AC", "RE", "RS", "NS", "UC", "PD", "PF",
                                           "SV", "VC", "RN", "RN2", "MC", "DC", "MR", "VM", "PV", "HU", "EC", "CF",
                                           "RAI", "ARAI", "SRAI", "OAPI", "OH", "HOL", "GR", "EQ", "SQ", "TS", "UG",
                                           "PS", "OR", "RK", "VQ", "DN"),
                         [](const auto& info) { return std::string(info.param); });

TEST(ModuleFormTable, EveryFixtureModuleHasAnExpectedForm)
{
    const auto expected = expectedForms();
    QStringList names;
    for (const auto& object : formsFixture("modules.json"))
        names.append(text(object["name"]));
    // Sorting makes the order in the fixture irrelevant. A name used twice there still fails,
    // since the map holds it once.
    names.sort();
    QStringList keys = expected.keys();
    keys.sort();
    EXPECT_EQ(names, keys);
}

TEST(ModuleFormTable, BaseFormIsOneEmptyGeneralPage)
{
    const ModulePtr unknown = DialplanModule::fromJson(
        parseText(R"({"ModuleType":"Future","defaultLabel":"future","name":"X","xPos":1,"yPos":2})"));
    // An empty context is enough, because the base form has no control that would need entries
    // from the site.
    const ModuleConfig form = unknown->getConfig({});
    ASSERT_EQ(form.pages.size(), 1);
    EXPECT_EQ(form.pages[0].title, QStringLiteral("shared.general"));
    EXPECT_TRUE(form.pages[0].translate);
    EXPECT_TRUE(form.pages[0].controls.isEmpty());
    EXPECT_EQ(form.initialPage, 0);
}

TEST(ModuleFormTable, SecretNeverPrinted)
{
    EnglishTable english;
    for (const auto& object : formsFixture("modules.json")) {
        // Walks the fixture itself and not the list of names above, so a module absent from that
        // list is covered too.
        const QString printed = ModuleFormPrinter::print(DialplanModule::fromJson(object)->getConfig(fixtureContext()));
        EXPECT_FALSE(printed.contains(QStringLiteral("4321"))) << text(object["name"]).toStdString();
    }
}

} // namespace
} // namespace halix::test
