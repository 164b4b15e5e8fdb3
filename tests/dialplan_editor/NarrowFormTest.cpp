// The module forms in the 384-pixel module view: every field of every page of every module type
// the drawer offers fits inside the view instead of being cut at its right edge.
#include "EditorTestModules.h"
#include "components/OrvoForm.h"
#include "components/dialplan/DialplanEditorDetailsContainer.h"
#include "components/dialplan/ModuleConfigView.h"
#include "components/dialplan/ModuleFormSlot.h"
#include "components/dialplan/ModuleView.h"
#include "constants/Theme.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/DialplanEditorController.h"
#include "controllers/site/DialplansController.h"
#include "support/ConsoleCapture.h"
#include "support/EnglishTable.h"
#include "utils/Console.h"
#include "utils/dialplan/editor/ModuleCategory.h"

#include <QApplication>
#include <QLayout>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace halix {
namespace {

using namespace test;

// The widgets the form lays out, and every widget inside them that the kit sizes as a field.
QList<QWidget*> formWidgets(ui::OrvoForm* form)
{
    QList<QWidget*> out;
    for (int i = 0; i < form->flow()->count(); ++i)
        if (QWidget* w = form->flow()->itemAt(i)->widget(); w && w->isVisibleTo(form)) {
            out.append(w);
            for (QWidget* inner : w->findChildren<QWidget*>())
                if (inner->isVisibleTo(form) && inner->maximumWidth() <= kFieldWidth)
                    out.append(inner);
        }
    return out;
}

TEST(NarrowForms, EveryFieldOfEveryModuleTypeFitsTheModuleView)
{
    EnglishTable english;
    ConsoleCapture quiet; // keeps the console lines off standard error
    QList<ModulePtr> templates;
    for (const ModuleCategory& category : ModuleCategory::all(true))
        templates.append(category.modules);
    ASSERT_GE(templates.size(), 30);

    int checkedPages = 0;
    int checkedWidgets = 0;
    for (const ModulePtr& templ : templates) {
        const ModulePtr module = templ->withName(QStringLiteral("Module1"))->withPosition(60, 4);
        state::Container container;
        setDocument(container, {dialplan("DialPlan1", {startAt(60, 1, "Module1"), module})});
        auto& selection = container.get(dialplansSelectionControllerProvider);
        auto& editor = container.get(dialplanEditorControllerProvider);
        selection.selectDialplan(container.get(dialplansControllerProvider).getDialplan(QStringLiteral("DialPlan1")));
        ui::DialplanEditorDetailsContainer panel(container);
        panel.show();
        editor.addState(std::make_shared<const ModuleDetailDES>(false, module, 0));
        ui::ModuleView* view = panel.moduleView();
        ASSERT_NE(view, nullptr);
        ui::ModuleConfigView* config = view->form()->view();
        auto* form = config->findChild<ui::OrvoForm*>();
        auto* scroller = config->findChild<QScrollArea*>();
        ASSERT_TRUE(form && scroller);
        const int pages = view->form()->pageCount();
        for (int page = 0; page < pages; ++page) {
            editor.resetStates();
            editor.addState(std::make_shared<const ModuleDetailDES>(false, module, page));
            config->rebuildNow();
            QApplication::processEvents();
            form->layout()->activate();
            form->flow()->setGeometry(form->rect());
            const QRect viewport(scroller->viewport()->mapTo(view, QPoint(0, 0)), scroller->viewport()->size());
            ASSERT_LE(viewport.right(), ui::ModuleView::kWidth);
            for (QWidget* w : formWidgets(form)) {
                const QRect r(w->mapTo(view, QPoint(0, 0)), w->size());
                EXPECT_LE(w->width(), ui::ModuleView::kWidth)
                    << templ->moduleType().toStdString() << " page " << page << " " << w->metaObject()->className();
                EXPECT_TRUE(r.left() >= viewport.left() && r.right() <= viewport.right())
                    << templ->moduleType().toStdString() << " page " << page << " " << w->metaObject()->className()
                    << " at " << r.left() << ".." << r.right() << " in " << viewport.left() << ".." << viewport.right();
                ++checkedWidgets;
            }
            ++checkedPages;
        }
    }
    EXPECT_GT(checkedPages, int(templates.size()));
    EXPECT_GT(checkedWidgets, 100);
}

} // namespace
} // namespace halix
