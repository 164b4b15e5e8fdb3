/*
 * Tests favourites, the dialplan modules flagged as shared, from the list built out of the
 * document to the edits written back into it. The list test reads a plain value; the others store
 * the same two-dialplan site first, then pick a favourite through the selection controller. From
 * there a changed clone, or text typed into the module's form, travels through that selection into
 * the document, which the tests read again. The dialplan editor and the selection must stay in
 * step, so both are checked after a deletion.
 */
#include "components/OrvoTextField.h"
#include "components/dialplan/ModuleConfigView.h"
#include "components/dialplan/ModuleFormSlot.h"
#include "components/dialplan/ModuleView.h"
#include "controllers/selection/site/FavouritesSelectionController.h"
#include "controllers/site/DialplanEditorController.h"
#include "controllers/site/DialplansController.h"
#include "controllers/site/favourites/FavouritesRefreshController.h"
#include "models/dialplan/module/classic/wait/WaitModule.h"
#include "models/dialplan/module/only_out/hangup/HangupModule.h"
#include "site_pages/SitePagesFixture.h"

#include <QLineEdit>
#include <QTest>

#include <nlohmann/json.hpp>

namespace halix::test {
namespace {

using models::Favourite;

// Works on a clone, so the module passed in keeps its own label and flag. The shared flag decides
// whether the module is listed as a favourite; the label may be absent or empty.
ModulePtr starred(ModulePtr module, std::optional<QString> label, bool shared = true)
{
    auto copy = module->clone();
    copy->label = std::move(label);
    copy->shared = shared;
    return copy;
}

Dialplan dialplanOf(const char* name, QList<ModulePtr> modules)
{
    Dialplan d;
    d.name = QString::fromLatin1(name);
    // Differs from the name on purpose: a favourite's text is "DialPlan2 - Module1", which shows
    // that the name is used and not this label.
    d.label = d.name + QStringLiteral(" label");
    d.modules = std::move(modules);
    return d;
}

// DialPlan2 stands before DialPlan1, so sorting by name would show up as a wrong order. Module1
// occurs in both dialplans and "Desk" is used twice, so neither a module name nor a label is
// enough to identify a favourite.
models::AccountConfig favouritesSite()
{
    models::AccountConfig doc;
    doc.dialplans.allDialPlans = {
        dialplanOf("DialPlan2",
                   {starred(std::make_shared<WaitModule>(QStringLiteral("Module1"), 60, 4), QStringLiteral("Desk")),
                    starred(std::make_shared<HangupModule>(QStringLiteral("Module2"), 60, 8), std::nullopt, false)}),
        dialplanOf("DialPlan1",
                   {starred(std::make_shared<HangupModule>(QStringLiteral("Module1"), 60, 4), QString()),
                    starred(std::make_shared<WaitModule>(QStringLiteral("Module3"), 60, 8), QStringLiteral("Desk"))}),
    };
    return doc;
}

using FavouritesHolders = SiteStoreTest;

TEST_F(FavouritesHolders, ListFollowsDialplanOrderWithTheDefaultLabelFallback)
{
    const QList<Favourite> favourites = Favourite::fromDialplans(favouritesSite().dialplans.allDialPlans);
    // Four modules, of which DialPlan2's Module2 is not shared, leave three.
    ASSERT_EQ(favourites.size(), 3);
    EXPECT_EQ(favourites[0].toString(), QStringLiteral("DialPlan2 - Module1"));
    EXPECT_EQ(favourites[1].toString(), QStringLiteral("DialPlan1 - Module1"));
    EXPECT_EQ(favourites[2].toString(), QStringLiteral("DialPlan1 - Module3"));
    EXPECT_EQ(favourites[0].displayLabel(), QStringLiteral("Desk"));
    EXPECT_EQ(favourites[2].displayLabel(), QStringLiteral("Desk"));
    const QString hangupText =
        getTranslation(QStringLiteral("dialplans.modules.") + favourites[1].module->defaultLabel());
    EXPECT_FALSE(hangupText.isEmpty());
    EXPECT_EQ(favourites[1].displayLabel(), hangupText); // an empty label falls back
}

TEST_F(FavouritesHolders, EditingALabelChangesOnlyThatModuleOfItsDialplan)
{
    setDocument(favouritesSite());
    // Taken before the edit, as the base for the expected document.
    const QByteArray before = document().toBytes();
    auto& selection = container.get(favouritesSelectionControllerProvider);
    auto& editor = container.get(dialplanEditorControllerProvider);
    auto keepEditor = editor.listen([] {});
    // Only a change of this flag matters, not its value. It is a bool, so two flips between the
    // reads would go unseen.
    const bool refreshBefore = container.get(favouritesRefreshControllerProvider).get();
    // Index 2 of the favourites is DialPlan1's Module3, which sits at dialplan 1, module 1 in the
    // document.
    const Favourite target = Favourite::fromDialplans(document().dialplans.allDialPlans)[2];
    selection.selectFavourite(target);
    ASSERT_TRUE(editor.getState<ModuleDetailDES>());
    EXPECT_EQ(editor.getState<ModuleDetailDES>()->module, target.module);

    auto edited = target.module->clone();
    edited->label = QStringLiteral("Reception");
    selection.updateModule(edited);
    EXPECT_NE(container.get(favouritesRefreshControllerProvider).get(), refreshBefore);

    // Patching one field of the old JSON and comparing whole documents makes a change anywhere
    // else fail the test, key order included.
    auto json = nlohmann::ordered_json::parse(before.toStdString());
    json["dialPlans"]["AllDialPlans"][1]["modules"][1]["label"] = "Reception";
    EXPECT_EQ(nlohmann::ordered_json::parse(document().toBytes().toStdString()), json);
    EXPECT_EQ(selection.selectedFavourite()->displayLabel(), QStringLiteral("Reception"));
}

TEST_F(FavouritesHolders, TheModuleViewOfAFavouriteEditsItsOwnDialplan)
{
    setDocument(favouritesSite());
    auto& selection = container.get(favouritesSelectionControllerProvider);
    auto keepEditor = container.get(dialplanEditorControllerProvider).listen([] {});
    const Favourite target = Favourite::fromDialplans(document().dialplans.allDialPlans)[2];
    selection.selectFavourite(target);
    ui::ModuleView view(container, selection, target.module->name, true, target.dialplanName);
    view.show();
    ASSERT_TRUE(view.headerShown());
    EXPECT_TRUE(view.outputViews().isEmpty());
    auto* label = qobject_cast<ui::OrvoTextField*>(view.form()->view()->controlWidget(QStringLiteral("label")));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("Desk"));
    label->lineEdit()->setFocus();
    // With the old text selected, typing replaces "Desk"; otherwise the new letters would be added
    // to it.
    label->lineEdit()->selectAll();
    QTest::keyClicks(label->lineEdit(), QStringLiteral("Lobby"));
    // Typed text may still be waiting to be reported by the form, so it is flushed before the
    // document is read.
    view.form()->view()->flushPendingReports();
    EXPECT_EQ(document().dialplans.allDialPlans[1].modules[1]->label, QStringLiteral("Lobby"));
    // This module carries the same "Desk" label as the edited one, so a write aimed by label would
    // show here.
    EXPECT_EQ(document().dialplans.allDialPlans[0].modules[0]->label, QStringLiteral("Desk")) << "other dialplans stay";
}

TEST_F(FavouritesHolders, SelectionClearsWhenItsDialplanIsDeletedOrTheModuleUnstarred)
{
    setDocument(favouritesSite());
    auto& selection = container.get(favouritesSelectionControllerProvider);
    auto& editor = container.get(dialplanEditorControllerProvider);
    auto keepEditor = editor.listen([] {});
    const QList<Favourite> favourites = Favourite::fromDialplans(document().dialplans.allDialPlans);

    selection.selectFavourite(favourites[0]);
    // Dialplan 0 is DialPlan2, the owner of the selected favourite.
    container.get(dialplansControllerProvider).deleteDialplan(document().dialplans.allDialPlans[0]);
    EXPECT_FALSE(selection.hasSelection());
    EXPECT_FALSE(editor.getState<ModuleDetailDES>());

    // Built anew because the earlier list still holds the deleted dialplan's module. DialPlan1 has
    // moved up to index 0, so the first favourite is now its Module1.
    selection.selectFavourite(Favourite::fromDialplans(document().dialplans.allDialPlans)[0]);
    ASSERT_TRUE(selection.hasSelection());
    auto unstarred = selection.selectedFavourite()->module->clone();
    unstarred->shared = false;
    selection.updateModule(unstarred);
    EXPECT_FALSE(selection.hasSelection());
    // Unstarring only clears the flag: the module itself stays in its dialplan.
    EXPECT_FALSE(document().dialplans.allDialPlans[0].modules[0]->shared);
}

} // namespace
} // namespace halix::test
