// The modules drawer: its categories and filter, taps through the editor states, and drags.
#include "components/dialplan/ModulesDrawer.h"
#include "EditorStatesText.h"
#include "components/dialplan/DialplanCanvas.h"
#include "components/dialplan/ModulesDrawerLine.h"
#include "controllers/OptionsController.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/DialplanEditorController.h"
#include "controllers/site/DialplansController.h"
#include "models/dialplan/module/only_out/conference/ConferenceModule.h"
#include "support/ConsoleCapture.h"
#include "support/EnglishTable.h"
#include "support/NotificationRecorder.h"
#include "utils/Console.h"

#include <QApplication>
#include <QDrag>
#include <QEnterEvent>
#include <QMimeData>

#include <gtest/gtest.h>

namespace halix {
namespace {

using namespace test;
using ui::ModulesDrawer;
using ui::ModulesDrawerLine;

// Members are built in the order they are declared, before the constructor's body runs: the
// English table ahead of the drawer, and the container ahead of the two references and the drawer
// that need it. `writes` is declared last and so destroyed first, while the counter and the
// container its callback is tied to still exist.
struct DrawerFixture
{
    ConsoleCapture quiet; // keeps the console lines off standard error
    // The default plan leaves a gap in the names: besides the start module, Module0, it holds
    // Module1 and Module3. The tests below count on the next new module taking the free name
    // Module2.
    explicit DrawerFixture(QList<ModulePtr> modules = {startAt(60, 1, "Module1"), wait("Module1", 60, 4),
                                                       dayNight("Module3", 70, 4)})
    {
        setDocument(container, {dialplan("DialPlan1", std::move(modules))});
        selection.selectDialplan(container.get(dialplansControllerProvider).getDialplan(QStringLiteral("DialPlan1")));
        // Listening begins once the document is set and the plan selected, so this preparation is
        // not counted and `writeCount` measures only what the test itself causes.
        writes = container.get(accountConfigControllerProvider).listen([this] { ++writeCount; });
    }

    // "title" or the line's text, in order.
    QStringList shown()
    {
        QStringList out;
        for (ModulesDrawerLine* line : drawer.lines())
            out << (line->isTitle() ? QStringLiteral("# ") + line->text() : line->text());
        return out;
    }
    // Looks through the drawer's current categories and returns the first match. An unknown label
    // marks the test as failed without stopping it, and the caller goes on with null.
    ModulePtr templ(const char* defaultLabel)
    {
        for (const ModuleCategory& c : drawer.categories())
            for (const ModulePtr& m : c.modules)
                if (m->defaultLabel() == QLatin1String(defaultLabel))
                    return m;
        ADD_FAILURE() << defaultLabel;
        return nullptr;
    }
    QString states() { return statesText(editor.get()); }
    // Needs a selected plan, since the optional is dereferenced unchecked; the constructor selects
    // DialPlan1.
    Dialplan current() { return *selection.selectedDialplan(); }

    EnglishTable english;
    state::Container container;
    DialplansSelectionController& selection = container.get(dialplansSelectionControllerProvider);
    DialplanEditorController& editor = container.get(dialplanEditorControllerProvider);
    ModulesDrawer drawer{container};
    int writeCount = 0;
    state::Subscription writes;
};

struct FilterCase
{
    // Becomes part of the test's name through the generator below, so it must be unique among the
    // cases and hold only letters, digits and underscores.
    const char* name;
    const char* filter;
    QStringList shown;
};

class DrawerFilter : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(DrawerFilter, ShowsMatchingTemplatesUnderTheirTitles)
{
    DrawerFixture f;
    f.drawer.setFilter(QString::fromUtf8(GetParam().filter));
    EXPECT_EQ(f.shown(), GetParam().shown);
}

// A title is expected only above a category with a match: "queue" gives one "# Advanced" followed
// by two lines, while "zzz" gives an empty list without a title.
INSTANTIATE_TEST_SUITE_P(
    Drawer, DrawerFilter,
    ::testing::Values(FilterCase{"one_match", "conference", {"# Advanced", "Conference"}},
                      FilterCase{"ignores_case", "CONFERENCE", {"# Advanced", "Conference"}},
                      FilterCase{"two_categories", "queue", {"# Advanced", "Simple queue", "Advanced queue"}},
                      FilterCase{"none", "zzz", {}},
                      // "read_number" is a key: only translated names are searched.
                      FilterCase{"keys_not_searched", "read_number", {}},
                      FilterCase{"translated_name", "read number", {"# Basics", "Read number"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModulesDrawer, ListsEveryCategoryAndTheRecordModuleOnlyWithItsOption)
{
    DrawerFixture f;
    const QStringList all = f.shown();
    EXPECT_EQ(all.filter(QStringLiteral("# ")),
              QStringList({"# Basics", "# Advanced", "# Conditions", "# Personal", "# Programming"}));
    // Five titles plus 34 modules make 39 lines. A template added to or taken from a category
    // changes this sum.
    EXPECT_EQ(all.size(), 5 + 10 + 6 + 5 + 4 + 9);
    EXPECT_FALSE(all.contains(QStringLiteral("Record")));

    Options options;
    options.callRecord = true;
    // The drawer is already built at this point, so the lines read next show that it follows a
    // change of the options.
    f.container.get(optionsControllerProvider).set(options);
    const QStringList withRecord = f.shown();
    const qsizetype conference = withRecord.indexOf(QStringLiteral("Conference"));
    ASSERT_GE(conference, 0);
    // `value()` yields an empty string past the end of the list, so a list that is too short fails
    // the comparison instead of stopping the program.
    EXPECT_EQ(withRecord.value(conference + 1), QStringLiteral("Record"));
    EXPECT_EQ(withRecord.value(conference + 2), QStringLiteral("Simple queue"));
    // The start module and the smart and advanced voice menus are never offered.
    for (const char* never : {"Start", "Smart IVR", "Advanced IVR"})
        EXPECT_FALSE(withRecord.contains(QString::fromLatin1(never))) << never;
}

TEST(ModulesDrawer, NamesAreCutWithAnEllipsisInTheFontTheyAreDrawnIn)
{
    DrawerFixture f;
    // Laid out as in the editor: the lines take the list's width, less its scroll bar.
    f.drawer.resize(kModulesDrawerWidth, 600);
    f.drawer.show();
    const AppLocalizations previous = AppLocalizations::of();
    for (const char* code : {"fr", "en", "de", "es", "nl", "it"}) {
        AppLocalizations table{QString::fromLatin1(code)};
        ASSERT_TRUE(table.load());
        AppLocalizations::install(table);
        f.drawer.setFilter(QString());
        // Widths are settled when the pending layout events run; measuring before that would use
        // the geometry of an earlier state.
        QCoreApplication::processEvents();
        ASSERT_FALSE(f.drawer.lines().isEmpty());
        ASSERT_LT(f.drawer.lines().first()->width(), kModulesDrawerWidth) << "the lines stand beside the scroll bar";
        for (ModulesDrawerLine* line : f.drawer.lines()) {
            if (line->isTitle())
                continue;
            for (bool hovered : {false, true}) {
                // No real pointer is involved: the enter or leave event goes straight to the line.
                // Font and box are read after it, so each hover state is measured with its own
                // values.
                QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
                QEvent leave(QEvent::Leave);
                QApplication::sendEvent(line, hovered ? static_cast<QEvent*>(&enter) : &leave);
                ASSERT_EQ(line->isHovered(), hovered);
                const QString shown = line->shownName();
                const QFontMetrics metrics(line->nameFont());
                EXPECT_LE(metrics.horizontalAdvance(shown), line->nameBox().width())
                    << code << " " << shown.toStdString();
                // The other half of the rule: a name may be shortened only if its full text is
                // really wider than the box, and it must then end in the ellipsis character.
                if (shown != line->text()) {
                    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << code << " " << shown.toStdString();
                    EXPECT_GT(metrics.horizontalAdvance(line->text()), line->nameBox().width());
                }
            }
        }
    }
    // Puts back the table that was in use before the loop went through the languages.
    AppLocalizations::install(previous);
}

TEST(ModulesDrawer, TapsNameTheNewModuleAndKeepOnlyTheLastPending)
{
    DrawerFixture f; // Module1 and Module3 exist
    // An open module detail is there first, so the test also shows that a tap replaces it with the
    // pending module.
    f.editor.addState(std::make_shared<const ModuleDetailDES>(true, f.current().modules[1], 0));
    f.drawer.tapTemplate(f.templ("wait"));
    EXPECT_EQ(f.states(), QStringLiteral("New(Module2)"));
    f.drawer.tapTemplate(f.templ("hangup"));
    // The name stays Module2 because the first pending module never entered the plan. Both states
    // therefore read alike, and only the label checked below tells that the second template took
    // over.
    EXPECT_EQ(f.states(), QStringLiteral("New(Module2)"));
    const auto pending = f.editor.getState<SelectNewModuleDES>();
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->module->defaultLabel(), QStringLiteral("hangup"));
    EXPECT_EQ(f.writeCount, 0);
}

TEST(ModulesDrawer, ATapWhileALinkWaitsCreatesLinksAndOpensTheModuleInOneWrite)
{
    DrawerFixture f;
    NotificationRecorder notes(f.container);
    f.editor.addState(std::make_shared<const SelectBoundModuleDES>(QStringLiteral("Module1"), QStringLiteral("next")));
    f.drawer.tapTemplate(f.templ("hangup"));
    EXPECT_EQ(f.writeCount, 1);
    // The new module goes three rows under the one that links to it, from 60,4 to 60,7. Module3
    // keeps its place and its open link.
    EXPECT_EQ(dialplanText(f.current()),
              QStringLiteral("Module0@60,1>Module1 Module1@60,4>Module2 Module3@70,4>/ Module2@60,7"));
    EXPECT_EQ(f.states(), QStringLiteral("Module(Module2,click,0)"));
    EXPECT_EQ(notes.keys(), QStringList{QStringLiteral("dialplans.editor.create_module_success")});
}

TEST(ModulesDrawer, ATapThatWouldPlaceBelowTheGridChangesNothing)
{
    // With the same step of three rows, a module linked from row 97 would land on row 100, which
    // is refused.
    DrawerFixture f({startAt(60, 1, "Module1"), wait("Module1", 60, 97)});
    NotificationRecorder notes(f.container);
    f.editor.addState(std::make_shared<const SelectBoundModuleDES>(QStringLiteral("Module1"), QStringLiteral("next")));
    const QString before = dialplanText(f.current());
    f.drawer.tapTemplate(f.templ("wait"));
    EXPECT_EQ(f.writeCount, 0);
    EXPECT_EQ(dialplanText(f.current()), before);
    // The waiting link survives the refusal, so another module can still be chosen for it.
    EXPECT_EQ(f.states(), QStringLiteral("Bound(Module1,next)"));
    EXPECT_EQ(notes.keys(), QStringList{QStringLiteral("dialplans.editor.invalid_placement")});
}

TEST(ModulesDrawer, ADragShowsThePendingModuleUntilItEndsWhateverTheOutcome)
{
    DrawerFixture f;
    // An open path detail must give way when the drag starts.
    f.editor.addState(std::make_shared<const PathDetailDES>(false, QList<DialplanPath>{}, QList<DialplanLink>{},
                                                            std::nullopt, false, 60, 2));
    QList<std::pair<bool, QString>> toggles;
    QObject::connect(&f.drawer, &ModulesDrawer::dragToggled, [&](bool dragging, ModulePtr module) {
        // The end of a drag reports no module, which is recorded as an empty name.
        toggles.append({dragging, module ? module->name : QString()});
    });
    const ModulePtr named = f.drawer.startTemplateDrag(f.templ("conference"));
    ASSERT_TRUE(named);
    EXPECT_EQ(named->name, QStringLiteral("Module2"));
    EXPECT_EQ(f.states(), QStringLiteral("New(Module2) Unavailable"));

    // The drag is built but never executed, as that would start an event loop waiting for a
    // pointer. The smart pointer deletes it even though the drawer is its source.
    std::unique_ptr<QDrag> drag(f.drawer.makeDrag(&f.drawer, named, QPoint(10, 20)));
    const QByteArray payload = drag->mimeData()->data(ui::DialplanCanvas::kModuleMimeType);
    const ModulePtr carried = DialplanModule::fromJson(json::parse(payload));
    EXPECT_EQ(carried->name, QStringLiteral("Module2"));
    // The module read back from the payload must be of its concrete type, not merely carry the
    // right name.
    EXPECT_TRUE(std::dynamic_pointer_cast<const ConferenceModule>(carried));
    EXPECT_EQ(drag->pixmap().size(), QSize(64, 64));
    // 10 and 20 are both multiplied by 1.6, giving 16 and 32.
    EXPECT_EQ(drag->hotSpot(), QPoint(16, 32)); // the grab point, at the tile's scale

    f.drawer.endTemplateDrag();
    // Ending the drag clears the pending module as well as the unavailable mark, and the plan was
    // not written at any moment.
    EXPECT_EQ(f.states(), QString());
    EXPECT_EQ(toggles, (QList<std::pair<bool, QString>>{{true, "Module2"}, {false, ""}}));
    EXPECT_EQ(f.writeCount, 0);
}

} // namespace
} // namespace halix
