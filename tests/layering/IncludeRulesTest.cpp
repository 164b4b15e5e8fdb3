// The one-way dependencies of src/: app -> pages -> components -> controllers -> utils ->
// models -> constants, i18n, state. Core folders never include the widget toolkit.
#include "support/Fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The level of each top folder of src/; a file may include its own level or lower.
std::optional<int> levelOf(const QString& folder)
{
    // Folders that share a level may include each other, so "constants" may use "i18n" and the
    // reverse. Only a step to a higher number is refused.
    static const QHash<QString, int> levels = {
        {QStringLiteral("state"), 0},      {QStringLiteral("constants"), 0}, {QStringLiteral("i18n"), 0},
        {QStringLiteral("models"), 1},     {QStringLiteral("utils"), 2},     {QStringLiteral("controllers"), 3},
        {QStringLiteral("components"), 4}, {QStringLiteral("pages"), 5},     {QStringLiteral("app"), 6},
    };
    // An unknown folder must not pass for level 0: value() alone would return 0 for it, the level
    // of "state". Heads such as "QString" or "gtest" come through here too.
    if (!levels.contains(folder))
        return std::nullopt;
    return levels.value(folder);
}

// This is the level of "controllers", so levels 0 to 3 may not include widgets and "components" is
// the first that may. It has to move with the numbers in levelOf().
constexpr int kHighestCoreLevel = 3;

// The header names of the widget toolkit ("QWidget", "qlabel.h"...).
const QSet<QString>& widgetHeaders()
{
    // Filled on the first call and then kept, since violations() asks for it again and again and
    // the folder need not be listed each time.
    static const QSet<QString> names = [] {
        QSet<QString> found;
        // The names come from the headers of the installed Qt, where a class appears both as
        // "QLabel" and as "qlabel.h", so either spelling is recognized. If the folder is not found
        // the set is empty, which TheSourceTreeFollowsThem checks for.
        const QDir dir(QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtWidgets"));
        for (const QString& name : dir.entryList(QDir::Files))
            found.insert(name);
        return found;
    }();
    return names;
}

// The includes of `text` that a file of the top folder `folder` may not make.
QStringList violations(const QString& folder, const QString& text)
{
    // The multiline option makes ^ match at the start of every line, not just of the text. Spaces
    // around the # are accepted, and an include behind // is not matched, because only white space
    // may come before the #.
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])"),
                                            QRegularExpression::MultilineOption);
    const std::optional<int> own = levelOf(folder);
    // A file in a folder without a level is bound by no rule.
    if (!own)
        return {};
    QStringList found;
    for (auto it = include.globalMatch(text); it.hasNext();) {
        const QString target = it.next().captured(1);
        const QString head = target.section(QLatin1Char('/'), 0, 0);
        const std::optional<int> level = levelOf(head);
        // The comparison is strict, so the same level passes: "pages/LoginPage.h" in "components"
        // is 5 > 4 and is reported, while "i18n/Translation.h" in "constants" is 0 > 0 and is not.
        if (level && *level > *own)
            found.append(target);
        else if (*own <= kHighestCoreLevel &&
                 (head == QLatin1String("QtWidgets") || widgetHeaders().contains(target.section(QLatin1Char('/'), -1))))
            found.append(target);
    }
    return found;
}

struct RuleCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* folder;
    const char* text;
    QStringList expected;
};

class IncludeRuleTest : public testing::TestWithParam<RuleCase>
{
};

TEST_P(IncludeRuleTest, FindsUpwardAndWidgetIncludes)
{
    const RuleCase& c = GetParam();
    // Compares whole lists, so the includes must be reported as written and in the order of the
    // text.
    EXPECT_EQ(violations(QString::fromLatin1(c.folder), QString::fromLatin1(c.text)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeRuleTest,
    testing::Values(
        RuleCase{"widget_class_header_in_controllers",
                 "controllers",
                 "#include <QWidget>\n#include <QString>\n",
                 {"QWidget"}},
        RuleCase{"widget_module_path_in_utils", "utils", "#include <QtWidgets/QLabel>\n", {"QtWidgets/QLabel"}},
        RuleCase{"lower_case_widget_header_in_models", "models", "#  include <qpushbutton.h>\n", {"qpushbutton.h"}},
        RuleCase{"widgets_allowed_in_components", "components", "#include <QWidget>\n", {}},
        RuleCase{"component_in_state", "state", "#include \"components/Kit.h\"\n", {"components/Kit.h"}},
        RuleCase{"page_in_components", "components", "#include \"pages/LoginPage.h\"\n", {"pages/LoginPage.h"}},
        RuleCase{"app_in_pages", "pages", "#include \"app/MyApp.h\"\n", {"app/MyApp.h"}},
        RuleCase{"controller_in_utils",
                 "utils",
                 "#include \"controllers/LoginController.h\"\n",
                 {"controllers/LoginController.h"}},
        RuleCase{"utils_in_models", "models", "#include \"utils/Console.h\"\n", {"utils/Console.h"}},
        RuleCase{"utils_in_constants", "constants", "#include \"utils/DateTimeUtils.h\"\n", {"utils/DateTimeUtils.h"}},
        RuleCase{"downward_includes_pass",
                 "controllers",
                 "#include \"utils/ApiUtils.h\"\n#include \"models/User.h\"\n#include \"state/Holder.h\"\n",
                 {}},
        RuleCase{"same_level_passes", "constants", "#include \"i18n/Translation.h\"\n", {}},
        RuleCase{"app_may_include_everything", "app", "#include \"pages/LoginPage.h\"\n#include <QWidget>\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IncludeRules, TheSourceTreeFollowsThem)
{
    // With no widget names known, direct includes such as <QWidget> would pass unnoticed in core
    // folders.
    ASSERT_FALSE(widgetHeaders().isEmpty());
    const QDir root(QStringLiteral(HALIX_SOURCE_DIR));
    ASSERT_TRUE(root.exists());
    int files = 0;
    for (QDirIterator it(root.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        const QString relative = root.relativeFilePath(path);
        ++files;
        // The first part of the relative path is the top folder: "utils/Network.h" is judged as
        // "utils". A file directly under the root gives its own name, which has no level, and so
        // is not judged.
        const QStringList found =
            violations(relative.section(QLatin1Char('/'), 0, 0), QString::fromUtf8(halix::test::readFileBytes(path)));
        EXPECT_TRUE(found.isEmpty()) << relative.toStdString() << " includes "
                                     << found.join(QStringLiteral(", ")).toStdString();
    }
    // A wrong or nearly empty folder would show no violations either; the count proves that the
    // tree was really walked.
    EXPECT_GT(files, 100);
}

} // namespace
