// The module forms in the 384-pixel module view: every field of every page of every module type
// the drawer offers fits inside the view instead of being cut at its right edge; the rows of the
// voice menu, office hours and holidays show their texts whole in every language, and the last
// control of a page is in sight.
#include "EditorTestModules.h"
#include "shell/ShellFixture.h"

#include "components/Buttons.h"
#include "components/ElidedLabel.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoForm.h"
#include "components/OutlinedField.h"
#include "components/dialplan/DialplanEditorDetailsContainer.h"
#include "components/dialplan/ModuleConfigView.h"
#include "components/dialplan/ModuleFormSlot.h"
#include "components/dialplan/ModuleView.h"
#include "components/dialplan/PageArrowButton.h"
#include "constants/Theme.h"
#include "controllers/LanguageController.h"
#include "controllers/OptionsController.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/DialplanEditorController.h"
#include "controllers/site/DialplansController.h"
#include "models/dialplan/module/conditional/advanced_rai/AdvancedRAIModule.h"
#include "models/dialplan/module/conditional/holidays/HolidaysModule.h"
#include "models/dialplan/module/conditional/office_hours/OfficeHoursModule.h"
#include "models/json/Json.h"
#include "support/ConsoleCapture.h"
#include "support/EnglishTable.h"
#include "utils/Console.h"
#include "utils/dialplan/editor/ModuleCategory.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLayout>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace halix {
namespace {

using namespace test;

// The widgets the form lays out, and every widget inside them that the kit sizes as a field.
QList<QWidget*> formWidgets(ui::OrvoForm* form)
{
    // Widgets laid out directly are taken whatever their limits. Those nested inside are taken
    // only with a maximum width of at most kFieldWidth; a widget without a limit of its own has a
    // far larger maximum and is left out. A layout item without a widget, such as a spacer, is
    // passed over.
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

// Each template is placed in a plan of its own and opened page by page. Both the form's scroll
// viewport and the widgets are mapped into the module view's coordinates, so their left and right
// edges can be compared directly.
TEST(NarrowForms, EveryFieldOfEveryModuleTypeFitsTheModuleView)
{
    EnglishTable english;
    ConsoleCapture quiet; // keeps the console lines off standard error
    QList<ModulePtr> templates;
    for (const ModuleCategory& category : ModuleCategory::all(true))
        templates.append(category.modules);
    // Guards the loop below, which would pass without checking anything if the list were empty.
    ASSERT_GE(templates.size(), 30);

    int checkedPages = 0;
    int checkedWidgets = 0;
    for (const ModulePtr& templ : templates) {
        // A template has to be given a name and a place before it can stand in a plan. Module1 is
        // the name the start module links to.
        const ModulePtr module = templ->withName(QStringLiteral("Module1"))->withPosition(60, 4);
        // A new container and panel for every template keep the states and edits of one module
        // type out of the next. The panel is declared after the container it refers to, so it goes
        // first.
        state::Container container;
        useFixedClock(container);
        setDocument(container, {dialplan("DialPlan1", {startAt(60, 1, "Module1"), module})});
        auto& selection = container.get(dialplansSelectionControllerProvider);
        auto& editor = container.get(dialplanEditorControllerProvider);
        selection.selectDialplan(container.get(dialplansControllerProvider).getDialplan(QStringLiteral("DialPlan1")));
        ui::DialplanEditorDetailsContainer panel(container);
        panel.show();
        // The panel has a module view to hand out once this detail state is there; the pointer is
        // taken only afterwards.
        editor.addState(std::make_shared<const ModuleDetailDES>(false, module, 0));
        ui::ModuleView* view = panel.moduleView();
        ASSERT_NE(view, nullptr);
        ui::ModuleConfigView* config = view->form()->view();
        auto* form = config->findChild<ui::OrvoForm*>();
        auto* scroller = config->findChild<QScrollArea*>();
        ASSERT_TRUE(form && scroller);
        const int pages = view->form()->pageCount();
        for (int page = 0; page < pages; ++page) {
            // Clearing first leaves the detail of the current page as the only state, instead of
            // adding one for every page visited.
            editor.resetStates();
            editor.addState(std::make_shared<const ModuleDetailDES>(false, module, page));
            // The rebuild, the pending events and the layout are all forced here, in this order:
            // the widgets of the page must exist before they can be placed, and be placed before
            // they are measured.
            config->rebuildNow();
            QApplication::processEvents();
            form->layout()->activate();
            form->flow()->setGeometry(form->rect());
            const QRect viewport(scroller->viewport()->mapTo(view, QPoint(0, 0)), scroller->viewport()->size());
            // QRect::right() is the last pixel inside, one less than left plus width. The viewport
            // itself must lie within the view, or fitting into the viewport would prove nothing
            // about the view.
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
    // More pages than templates means that at least one form was followed past its first page.
    // Together with the count of widgets this keeps the test from passing on empty forms.
    EXPECT_GT(checkedPages, int(templates.size()));
    EXPECT_GT(checkedWidgets, 100);
}

// ---- rows whose texts must be whole ------------------------------------------------------------

QString translated(const QString& key)
{
    return getTranslation(key);
}

void settle()
{
    // Laying out one level can post a new layout request for the level above or below it, so one
    // pass may not be enough for nested scrollers and boxes. The number of rounds is fixed, so the
    // function returns even if events keep being posted.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
}

// `widget`'s rectangle in the coordinates of `ancestor`.
QRect rectIn(const QWidget* widget, const QWidget* ancestor)
{
    // `ancestor` must really be above `widget` in the parent chain, as mapTo() requires. The
    // result may reach outside the ancestor's own rectangle, which is exactly what the callers
    // look for.
    return {widget->mapTo(ancestor, QPoint(0, 0)), widget->size()};
}

// No widget between `widget` and `top` cuts it at the left or right.
void expectNotCutSideways(QWidget* widget, QWidget* top, const std::string& what)
{
    // Goes up to and including `top`: the loop ends at the parent of `top`. Every level is checked
    // because each parent clips its children, so a widget can fit the form and still be cut by a
    // narrow frame in between. In a parent 100 pixels wide the right edge may be 99 at most.
    for (QWidget* parent = widget->parentWidget(); parent && parent != top->parentWidget();
         parent = parent->parentWidget()) {
        const QRect r = rectIn(widget, parent);
        EXPECT_TRUE(r.left() >= 0 && r.right() <= parent->width() - 1)
            << what << " at " << r.left() << ".." << r.right() << " in a " << parent->metaObject()->className() << " "
            << parent->width() << " wide";
    }
}

// The choice `id` shows `text` whole: not shortened and not cut by its field or the form.
void expectChoiceShowsWhole(ui::ModuleConfigView* config, const QString& id, const QString& text,
                            const std::string& where)
{
    // The assertions here end only this helper; the test that called it continues with its next
    // choice.
    auto* choice = qobject_cast<ui::ComboboxField*>(config->controlWidget(id));
    ASSERT_TRUE(choice) << where << " " << id.toStdString();
    auto* label = choice->frame()->box()->findChild<ui::ElidedLabel*>();
    ASSERT_TRUE(label) << where << " " << id.toStdString();
    const std::string what = where + " " + id.toStdString() + " \"" + text.toStdString() + "\"";
    // Three different failures are told apart: the wrong value, a value shortened with an
    // ellipsis, and a label that holds the whole text but is narrower than the text drawn in its
    // font.
    EXPECT_EQ(label->fullText(), text) << what;
    EXPECT_EQ(label->text(), text) << what << " shows \"" << label->text().toStdString() << "\" in " << label->width()
                                   << " px";
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(text)) << what;
    expectNotCutSideways(label, config, what);
}

// The slots follow the order of kDays, so slot i belongs to day i. dayNamesWhole() relies on this,
// and addedRowInSight() on the first free index being 7.
ModulePtr officeHoursAllWeek(const char* name, double x, double y)
{
    auto m = std::make_shared<OfficeHoursModule>(QString::fromLatin1(name), x, y);
    for (const char* day : OfficeHoursModule::kDays)
        m->businessHours.append({true, QString::fromLatin1(day), QStringLiteral("8:00"), QStringLiteral("12:00")});
    return m;
}

ModulePtr holidaysUntil(const char* name, double x, double y, int year)
{
    auto m = std::make_shared<HolidaysModule>(QString::fromLatin1(name), x, y);
    m->yearInput = QString::number(year);
    // The single day lies in the year of the fixed clock, so the module's data does not depend on
    // when the tests run.
    m->allDays = {QStringLiteral("28/12/%1").arg(FakeOperator::fixedNow().date().year())};
    return m;
}

ModulePtr voiceMenu(const char* name, double x, double y, const QStringList& keys)
{
    // One entry per key, in the order given, so that index i in the form's ids is the position in
    // `keys`. The long comment competes with the key box for the width of the row.
    auto m = std::make_shared<RAIModule>(QString::fromLatin1(name), x, y);
    for (const QString& key : keys)
        m->allChoices.append({QStringLiteral("A comment long enough to fill its field"), key, QString()});
    return m;
}

// An advanced menu of three entries whose values are longer than their fields.
ModulePtr advancedMenu(const char* name, double x, double y)
{
    // The three entries take the indexes 0 to 2; the import test counts on from there.
    auto m = std::make_shared<AdvancedRAIModule>(QString::fromLatin1(name), x, y);
    for (const char* key : {"1", "2", "3"})
        m->allChoices.append({QString::fromLatin1(key), QStringLiteral("A value long enough to fill its field")});
    return m;
}

// Counted from the fixed clock, which the fixtures also give to their containers, so the year
// expected in the form and the year put in the module cannot drift apart.
const int kLastYear = FakeOperator::fixedNow().date().year() + 50;

// The checks of the office hours, holidays and voice menu forms in the module view's card.
struct CardChecks
{
    ui::ModuleConfigView* config;
    std::string where;

    // A list box inside the form has a scroller too. It is nested in the form's own, and
    // findChild() prefers the match nearest to the view, so the outer one is returned.
    QScrollArea* scroller() const { return config->findChild<QScrollArea*>(); }

    void dayNamesWhole() const
    {
        for (int i = 0; i < int(OfficeHoursModule::kDays.size()); ++i)
            expectChoiceShowsWhole(
                config, QStringLiteral("businessHours[%1].day").arg(i),
                translated(QStringLiteral("shared.days.") + QString::fromLatin1(OfficeHoursModule::kDays[size_t(i)])),
                where);
    }

    // The add button under the slot box is in sight with the form at its top.
    void addButtonInSight() const
    {
        QScrollArea* area = scroller();
        ASSERT_TRUE(area);
        // Checked first, because a form already scrolled down could bring the button into sight
        // and hide that it is out of view when the page opens.
        EXPECT_EQ(area->verticalScrollBar()->value(), 0) << where;
        QWidget* add = config->controlWidget(QStringLiteral("add"));
        ASSERT_TRUE(add) << where;
        auto* button = add->findChild<ui::LabeledActionButton*>();
        ASSERT_TRUE(button) << where;
        const QRect r = rectIn(button, area->viewport());
        EXPECT_TRUE(area->viewport()->rect().contains(r)) << where << " add button at " << r.top() << ".." << r.bottom()
                                                          << " in a viewport " << area->viewport()->height() << " high";
    }

    // Pressing add shows the new row: inside the slot box's own scroller and inside the form's.
    void addedRowInSight(int newRow) const
    {
        auto* button = config->controlWidget(QStringLiteral("add"))->findChild<ui::LabeledActionButton*>();
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
        // The new row has to be built and laid out before its control can be found and measured.
        config->rebuildNow();
        settle();
        QWidget* row = config->controlWidget(QStringLiteral("businessHours[%1]").arg(newRow));
        ASSERT_TRUE(row) << where;
        int scrollers = 0;
        // Goes up through the parents and tests the row against every scroller on the way, since a
        // row visible in the slot box may still lie outside the visible part of the form.
        for (QWidget* parent = row->parentWidget(); parent && parent != config; parent = parent->parentWidget()) {
            auto* area = qobject_cast<QScrollArea*>(parent);
            if (!area)
                continue;
            ++scrollers;
            const QRect r = rectIn(row, area->viewport());
            // A row up to 40 pixels high must be visible in full, a higher one by at least 40: a
            // row of 30 needs all 30, one of 56 needs 40.
            EXPECT_TRUE(area->viewport()->rect().intersected(r).height() >= std::min(r.height(), 40))
                << where << " new row at " << r.top() << ".." << r.bottom() << " in a viewport "
                << area->viewport()->height() << " high";
        }
        // Confirms that the walk met both scrollers. With another nesting the loop could have
        // checked just one, or none, and passed.
        EXPECT_EQ(scrollers, 2) << where;
    }

    void yearWholeAndRowInside() const
    {
        expectChoiceShowsWhole(config, QStringLiteral("yearInput"), QString::number(kLastYear), where);
        QWidget* row = config->controlWidget(QStringLiteral("untilRow"));
        ASSERT_TRUE(row) << where;
        expectNotCutSideways(row, config, where + " until row");
        auto* until = config->controlWidget(QStringLiteral("until"));
        ASSERT_TRUE(until) << where;
        // The control hands out its inner button through a dynamic property; without that property
        // the value is null and the next line reports it.
        auto* button = until->property("button").value<QWidget*>();
        ASSERT_TRUE(button) << where;
        // A layout short of room can press a button below its preferred width and cut its label,
        // even while its edges stay inside the row.
        EXPECT_GE(button->width(), button->sizeHint().width()) << where << " the until button is squeezed";
        expectNotCutSideways(button, config, where + " until button");
    }

    // Looks at the closed boxes first, then opens the list of the first one, whose lines are
    // separate labels with a width of their own.
    void keysAndTheirListWhole(const QStringList& keys) const
    {
        for (int i = 0; i < keys.size(); ++i)
            expectChoiceShowsWhole(config, QStringLiteral("allChoices[%1].key").arg(i), keys[i], where);
        auto* box = qobject_cast<ui::ComboboxField*>(config->controlWidget(QStringLiteral("allChoices[0].key")));
        ASSERT_TRUE(box);
        box->openPopup();
        // The popup is laid out when its events run; before that its lines have no meaningful
        // width to compare with the text.
        settle();
        QListWidget* list = box->popup()->list();
        settle();
        ASSERT_GT(list->count(), 0);
        for (int i = 0; i < list->count(); ++i) {
            auto* line = list->itemWidget(list->item(i))->findChild<ui::ElidedLabel*>();
            ASSERT_TRUE(line) << where;
            EXPECT_EQ(line->text(), line->fullText()) << where << " list line " << i;
            EXPECT_GE(line->width(), line->fontMetrics().horizontalAdvance(line->fullText())) << where;
        }
        // Closes the list so that it is not left open over the form.
        box->popup()->hide();
    }
};

// The editor's details panel with an office hours module of seven slots, a holidays module and
// a voice menu of three keys, in the table of one language.
struct CardFixture
{
    // The language table is the first member and the panel the last, so the table is in place
    // before any widget is made, and the panel is destroyed before the container and controllers
    // it uses. `keys` precedes the body that builds the voice menu from it.
    explicit CardFixture(const char* code) : table(code)
    {
        // The clock is fixed before the document is set and the panel shown, so the year fields
        // are worked out from the same date as kLastYear.
        useFixedClock(container);
        setDocument(container,
                    {dialplan("DialPlan1", {startAt(60, 1, "Module1"), officeHoursAllWeek("Module1", 60, 4),
                                            holidaysUntil("Module2", 70, 4, kLastYear),
                                            voiceMenu("Module3", 80, 4, keys), advancedMenu("Module4", 90, 4),
                                            std::make_shared<OfficeHoursModule>(QStringLiteral("Module5"), 100, 4)})});
        selection.selectDialplan(container.get(dialplansControllerProvider).getDialplan(QStringLiteral("DialPlan1")));
        panel.show();
    }

    // Opens page `page`, counted from 0, of the module called `name`, which must be in the
    // selected plan. The module is read from the selection at each call, so a change made through
    // updateModule() is in the form that comes back.
    CardChecks open(const char* name, int page)
    {
        ModulePtr module;
        const auto dialplan = selection.selectedDialplan();
        for (const ModulePtr& m : dialplan->modules)
            if (m->name == QLatin1String(name))
                module = m;
        editor.resetStates();
        editor.addState(std::make_shared<const ModuleDetailDES>(false, module, page));
        // Taken after the state is added, as the module view belongs to that state.
        ui::ModuleConfigView* config = panel.moduleView()->form()->view();
        config->rebuildNow();
        settle();
        return {config, AppLocalizations::of().languageCode().toStdString() + " " + name};
    }

    LanguageTable table;
    ConsoleCapture quiet;
    const QStringList keys{QStringLiteral("0"), QStringLiteral("7"), QStringLiteral("9")};
    state::Container container;
    DialplansSelectionController& selection = container.get(dialplansSelectionControllerProvider);
    DialplanEditorController& editor = container.get(dialplanEditorControllerProvider);
    ui::DialplanEditorDetailsContainer panel{container};
};

class CardInEveryLanguage : public ::testing::TestWithParam<const char*>
{
};

TEST_P(CardInEveryLanguage, DayNamesAreWholeAndTheAddButtonIsInSight)
{
    CardFixture f(GetParam());
    const CardChecks card = f.open("Module1", 1);
    card.dayNamesWhole();
    card.addButtonInSight();
    // Comes last: it adds a row and may scroll the form, while addButtonInSight() expects the form
    // unscrolled and dayNamesWhole() the original rows.
    card.addedRowInSight(7);
}

TEST_P(CardInEveryLanguage, TheUntilRowStaysInTheFormAndShowsItsYear)
{
    // Page 1 is the second page, the one with the year and the until button.
    CardFixture f(GetParam());
    f.open("Module2", 1).yearWholeAndRowInside();
}

TEST_P(CardInEveryLanguage, KeyBoxesShowTheirKeyAndTheirListWhole)
{
    CardFixture f(GetParam());
    f.open("Module3", 1).keysAndTheirListWhole(f.keys);
}

INSTANTIATE_TEST_SUITE_P(Languages, CardInEveryLanguage, ::testing::Values("en", "fr", "de"));

// Every visible widget of the form stands inside the width of the form's viewport, and the form
// is not scrolled sideways.
void expectFormFitsItsCard(ui::ModuleConfigView* config, const std::string& where)
{
    // Complements the checks of single controls: it takes every visible descendant of the scrolled
    // form, so a wrapper or icon without an id is covered as well.
    auto* area = config->findChild<QScrollArea*>();
    ASSERT_TRUE(area) << where;
    EXPECT_EQ(area->horizontalScrollBar()->value(), 0) << where << " scrolled sideways";
    EXPECT_LE(area->widget()->width(), area->viewport()->width()) << where << " form wider than its card";
    QWidget* viewport = area->viewport();
    int checked = 0;
    for (QWidget* w : area->widget()->findChildren<QWidget*>()) {
        // Hidden and empty widgets have no edge to judge. Direct children of an inner scroller are
        // its viewport and scroll bar parts and are passed over, but what lies deeper inside that
        // scroller is still checked.
        if (!w->isVisibleTo(area->widget()) || w->width() <= 0 || qobject_cast<QScrollArea*>(w->parentWidget()))
            continue;
        const QRect r = rectIn(w, viewport);
        EXPECT_TRUE(r.left() >= 0 && r.right() <= viewport->width() - 1)
            << where << " " << w->metaObject()->className() << " " << w->objectName().toStdString() << " at "
            << r.left() << ".." << r.right() << " in a card " << viewport->width() << " wide";
        ++checked;
    }
    // Keeps the function from passing on a form that has not been built.
    EXPECT_GT(checked, 10) << where;
}

class AdvancedMenuInEveryLanguage : public ::testing::TestWithParam<const char*>
{
};

// The second page of the advanced menu, with its entries and after a CSV import that adds more,
// fits the module card: the entries' delete icons and the add and import buttons stand inside it,
// and the form is never scrolled sideways.
TEST_P(AdvancedMenuInEveryLanguage, TheEntriesPageFitsTheCardWithEntriesAndAfterAnImport)
{
    CardFixture f(GetParam());
    CardChecks card = f.open("Module4", 1);
    // The add and import buttons stand apart side by side, their labels whole, both in sight
    // in the card, as the page opens and after a turn to the first page and back.
    const auto buttonsSideBySide = [&](const std::string& where) {
        expectFormFitsItsCard(card.config, where);
        QWidget* add = card.config->controlWidget(QStringLiteral("add"));
        QWidget* import = card.config->controlWidget(QStringLiteral("import"));
        ASSERT_TRUE(add && import) << where;
        QWidget* viewport = card.scroller()->viewport();
        EXPECT_EQ(card.scroller()->verticalScrollBar()->value(), 0) << where;
        const QRect addRect = rectIn(add, viewport);
        const QRect importRect = rectIn(import, viewport);
        // Two ranges of rows overlap when each starts no later than the other ends. Add at 500 to
        // 535 and import at 503 to 538 count as beside each other; import starting at 545 would be
        // under it.
        EXPECT_TRUE(importRect.top() <= addRect.bottom() && addRect.top() <= importRect.bottom())
            << where << " the import button at " << importRect.top() << " is not beside add at " << addRect.top();
        // The right edge is inclusive, hence the extra 1: add ending at 99 and import starting at
        // 108 leave 8 free pixels.
        EXPECT_GE(importRect.left() - addRect.right() - 1, 8) << where << " buttons side by side";
        for (QWidget* w : {add, import}) {
            const QRect r = rectIn(w, viewport);
            EXPECT_TRUE(viewport->rect().contains(r))
                << where << " " << w->objectName().toStdString() << " at " << r.left() << "," << r.top() << ".."
                << r.right() << "," << r.bottom() << " in a card " << viewport->width() << "x" << viewport->height();
            // The control registered under the id may be the button itself or a widget around it;
            // both are accepted.
            auto* button = qobject_cast<QPushButton*>(w);
            if (!button)
                button = w->findChild<QPushButton*>();
            ASSERT_TRUE(button) << where;
            // A button narrower than its preferred width is allowed only if its label has been
            // shortened visibly with an ellipsis, not clipped in the middle of a letter.
            EXPECT_TRUE(button->width() >= button->sizeHint().width() || button->text().endsWith(QChar(0x2026)))
                << where << " \"" << button->text().toStdString() << "\" cut in " << button->width() << " px";
        }
    };
    buttonsSideBySide(card.where);
    ui::ModuleView* view = f.panel.moduleView();
    QTest::mouseClick(view->previousButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(card.config->currentPage(), 0) << card.where;
    QTest::mouseClick(view->nextButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(card.config->currentPage(), 1) << card.where;
    buttonsSideBySide(card.where + " after a turn to the first page and back");
    // Fetched after the page turns and not kept from before them, since the page has been left and
    // shown again in between.
    QWidget* import = card.config->controlWidget(QStringLiteral("import"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("entries.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Two entries follow the heading line. With the three already there they take the indexes 3
    // and 4, so the appearance of allChoices[4].key further down means that the whole file was
    // taken in.
    file.write("#key,value\n4,\"An imported value that is longer than its field\"\n5,five\n");
    // Closing writes the buffered text to disk; the import opens the file by its path and would
    // otherwise find it incomplete.
    file.close();
    auto* button = qobject_cast<ui::LabeledActionButton*>(import);
    if (!button)
        button = import->findChild<ui::LabeledActionButton*>();
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QFileDialog* dialog = nullptr;
    // The dialog is not there at once after the click, so the test keeps looking for it under the
    // form's window.
    ASSERT_TRUE(waitUntil([&] { return (dialog = card.config->window()->findChild<QFileDialog*>()) != nullptr; }));
    dialog->selectFile(path);
    // accept() is protected in QFileDialog, so it is called by name through the meta-object
    // system.
    QMetaObject::invokeMethod(dialog, "accept");
    ASSERT_TRUE(waitUntil([&] { return card.config->controlWidget(QStringLiteral("allChoices[4].key")) != nullptr; }));
    settle();
    expectFormFitsItsCard(card.config, card.where + " after the import");
}

INSTANTIATE_TEST_SUITE_P(Languages, AdvancedMenuInEveryLanguage, ::testing::Values("fr", "en", "de", "es", "nl", "it"));

// Office hours without a slot: the empty slot box takes the line, and the add button stands under
// it, centred, as it does with slots.
TEST(OfficeHoursWithoutSlots, TheAddButtonStandsCentredUnderTheEmptyBox)
{
    for (const char* language : {"en", "de"}) {
        CardFixture f(language);
        // Module5 has no slots and Module1 has seven. Both go through the same checks, which ties
        // the place of the empty box to that of the filled one.
        for (const char* name : {"Module5", "Module1"}) {
            const CardChecks card = f.open(name, 1);
            QWidget* box = card.config->controlWidget(QStringLiteral("businessHours"));
            QWidget* add = card.config->controlWidget(QStringLiteral("add"));
            ASSERT_TRUE(box && add) << card.where;
            auto* button = add->findChild<ui::LabeledActionButton*>();
            ASSERT_TRUE(button) << card.where;
            QWidget* viewport = card.scroller()->viewport();
            const QRect boxRect = rectIn(box, viewport);
            const QRect buttonRect = rectIn(button, viewport);
            EXPECT_GE(buttonRect.top(), boxRect.bottom()) << card.where << " the add button is not under the box";
            // One pixel of difference is accepted, since halving an odd width rounds.
            EXPECT_LE(std::abs(buttonRect.center().x() - viewport->width() / 2), 1)
                << card.where << " add button centred at " << buttonRect.center().x() << " in " << viewport->width();
            EXPECT_LE(std::abs(boxRect.center().x() - viewport->width() / 2), 1) << card.where;
            // The box may leave at most 16 pixels free on each side, so it cannot shrink to its
            // content when there is none.
            EXPECT_GE(boxRect.width(), viewport->width() - 2 * 16) << card.where << " box " << boxRect.width();
        }
    }
}

// A voice menu and an advanced one emptied of their entries: the list box stays, framed, where
// the filled one stands, and the buttons under it do not move.
TEST(VoiceMenusEmptied, TheListBoxKeepsItsPlaceAndTheButtonsStayPut)
{
    for (const char* language : {"en", "de"}) {
        CardFixture f(language);
        for (const char* name : {"Module3", "Module4"}) {
            const CardChecks card = f.open(name, 1);
            QWidget* viewport = card.scroller()->viewport();
            // The box and the buttons as drawn, in the card's viewport.
            const auto drawn = [&] {
                QList<QRect> rects;
                for (const char* id : {"allChoices", "add", "import"})
                    if (QWidget* w = card.config->controlWidget(QString::fromLatin1(id)); w && w->isVisibleTo(viewport))
                        rects.append(rectIn(w, viewport));
                return rects;
            };
            // Measured before the entries are removed; this is the reference for the emptied form.
            const QList<QRect> filled = drawn();

            // Modules are shared as constants, so the entries are cleared in a copy of the
            // concrete type and the copy is handed to the selection. A plain copy through the base
            // type could not reach `allChoices`.
            ModulePtr emptied;
            const std::optional<Dialplan> held = f.selection.selectedDialplan();
            ASSERT_TRUE(held);
            for (const ModulePtr& m : held->modules) {
                if (const auto* menu = dynamic_cast<const RAIModule*>(m.get()); menu && m->name == name) {
                    auto copy = std::make_shared<RAIModule>(*menu);
                    copy->allChoices.clear();
                    emptied = copy;
                }
                if (const auto* menu = dynamic_cast<const AdvancedRAIModule*>(m.get()); menu && m->name == name) {
                    auto copy = std::make_shared<AdvancedRAIModule>(*menu);
                    copy->allChoices.clear();
                    emptied = copy;
                }
            }
            ASSERT_TRUE(emptied) << card.where;
            f.selection.updateModule(emptied);
            card.config->rebuildNow();
            settle();
            // Proves that the form was really rebuilt without entries. Otherwise the comparison
            // below would set an unchanged form against itself.
            ASSERT_EQ(card.config->controlWidget(QStringLiteral("allChoices[0]")), nullptr) << card.where;

            EXPECT_EQ(drawn(), filled) << card.where << " the box or a button moved";
            auto* box = qobject_cast<QFrame*>(card.config->controlWidget(QStringLiteral("allChoices")));
            ASSERT_TRUE(box && box->isVisibleTo(viewport)) << card.where << " no box around the empty list";
            EXPECT_NE(box->frameShape(), QFrame::NoFrame) << card.where;
        }
    }
}

// `module` keeping the first `count` entries of its framed list.
ModulePtr withEntries(const ModulePtr& module, int count)
{
    // Works on a copy, so the module passed in keeps all its entries and can be cut again to
    // another length. A `count` beyond the number of entries keeps them all, and a module of
    // another type gives null.
    if (const auto* menu = dynamic_cast<const RAIModule*>(module.get())) {
        auto copy = std::make_shared<RAIModule>(*menu);
        copy->allChoices = copy->allChoices.mid(0, count);
        return copy;
    }
    if (const auto* menu = dynamic_cast<const AdvancedRAIModule*>(module.get())) {
        auto copy = std::make_shared<AdvancedRAIModule>(*menu);
        copy->allChoices = copy->allChoices.mid(0, count);
        return copy;
    }
    if (const auto* hours = dynamic_cast<const OfficeHoursModule*>(module.get())) {
        auto copy = std::make_shared<OfficeHoursModule>(*hours);
        copy->businessHours = copy->businessHours.mid(0, count);
        return copy;
    }
    return nullptr;
}

// The framed list boxes of the voice menu, the advanced voice menu and the office hours, with
// one entry and with two: the rows stack from the box's top at their own height, the first at
// the box's top margin and the second right under it; the room left stays below them.
TEST(ListBoxes, RowsStackFromTheTopOfTheBox)
{
    CardFixture f("en");
    const struct
    {
        const char* module;
        const char* list;
    } boxes[] = {{"Module3", "allChoices"}, {"Module4", "allChoices"}, {"Module1", "businessHours"}};
    for (const auto& box : boxes) {
        // The full module is fetched once, before the counts are tried: cutting to two entries has
        // to start from it and not from the version already cut to one.
        ModulePtr filled;
        const std::optional<Dialplan> held = f.selection.selectedDialplan();
        ASSERT_TRUE(held);
        for (const ModulePtr& m : held->modules)
            if (m->name == QLatin1String(box.module))
                filled = m;
        ASSERT_TRUE(filled) << box.module;
        for (int count : {1, 2}) {
            // The update must precede open(), which takes the module from the selection.
            f.selection.updateModule(withEntries(filled, count));
            const CardChecks card = f.open(box.module, 1);
            const std::string where = card.where + " with " + std::to_string(count);
            auto* frame = qobject_cast<QFrame*>(card.config->controlWidget(QString::fromLatin1(box.list)));
            auto* scroller = frame ? frame->findChild<QScrollArea*>() : nullptr;
            ASSERT_TRUE(scroller) << where;
            // Row positions are compared with the top of the box, so a scroller left lower down
            // would shift them all.
            scroller->verticalScrollBar()->setValue(0);
            settle();
            // The contents start inside the drawn frame line; the layout's own margin comes on top
            // of that.
            const int topMargin = frame->contentsRect().top() + frame->layout()->contentsMargins().top();
            // What each row draws: its controls, in the box.
            QList<QRect> rows;
            for (int i = 0; i < count; ++i) {
                QWidget* row = card.config->controlWidget(QStringLiteral("%1[%2]").arg(box.list).arg(i));
                ASSERT_TRUE(row) << where << " row " << i;
                // The union of the visible controls is measured and not the row widget, which a
                // layout could stretch over the free room while its controls stand somewhere in
                // the middle.
                QRect drawn;
                for (QWidget* control : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    if (control->isVisibleTo(row))
                        drawn |= rectIn(control, frame);
                ASSERT_TRUE(drawn.isValid()) << where << " row " << i;
                rows.append(drawn);
            }
            // With n entries the last index is n - 1, so a row at n would mean that the form still
            // shows the longer list.
            ASSERT_EQ(card.config->controlWidget(QStringLiteral("%1[%2]").arg(box.list).arg(count)), nullptr) << where;
            EXPECT_EQ(rows[0].top(), topMargin) << where << " first row";
            if (count == 2) {
                // The expected gap is read from the layout that holds the rows, so the test
                // follows a change of the spacing. Bottom is inclusive: a first row ending at 49
                // and a second starting at 58 are 8 apart.
                const int spacing = card.config->controlWidget(QStringLiteral("%1[0]").arg(box.list))
                                        ->parentWidget()
                                        ->layout()
                                        ->spacing();
                EXPECT_EQ(rows[1].top() - rows[0].bottom() - 1, spacing) << where << " second row";
            }
        }
    }
}

// With the site's limit at 12 and keys 0 to 9 taken, two presses of add give the keys 10 and
// 11, which the key box does not offer: their boxes still show them, at the width of the others.
TEST(VoiceMenuOfTwelve, KeysBeyondNineShowInTheirBoxes)
{
    CardFixture f("de");
    // The limit is raised before the menu is opened; ten entries are there already, and the two
    // presses bring them exactly to twelve.
    Options options;
    options.rai = 12;
    f.container.get(optionsControllerProvider).set(options);
    QStringList keys;
    for (int k = 0; k <= 9; ++k)
        keys << QString::number(k);
    auto menu = std::make_shared<RAIModule>(QStringLiteral("Module3"), 80, 4);
    for (const QString& key : keys)
        menu->allChoices.append({QString(), key, QString()});
    // Replaces the fixture's document, and the start module now links to Module3. The plan is
    // selected again so that the selection holds the new one and not the plan chosen by the
    // fixture.
    setDocument(f.container, {dialplan("DialPlan1", {startAt(60, 1, "Module3"), menu})});
    f.selection.selectDialplan(f.container.get(dialplansControllerProvider).getDialplan(QStringLiteral("DialPlan1")));
    CardChecks card = f.open("Module3", 1);
    for (int press = 0; press < 2; ++press) {
        // Looked up at each press because the rebuild at the end of the loop may have replaced the
        // button. Its enabled state is checked as well, since a click on a disabled button does
        // nothing and the failure would show up only later.
        auto* button = qobject_cast<ui::LabeledActionButton*>(card.config->controlWidget(QStringLiteral("add")));
        ASSERT_TRUE(button && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        card.config->rebuildNow();
        settle();
    }
    // Positions and keys coincide here: entry 10 has key 10 and entry 11 has key 11.
    keys << QStringLiteral("10") << QStringLiteral("11");
    for (int i = 0; i < keys.size(); ++i)
        expectChoiceShowsWhole(card.config, QStringLiteral("allChoices[%1].key").arg(i), keys[i], card.where);
    // Entry 0 holds a key from the offered list and serves as the measure for the two that do not.
    const QWidget* first = card.config->controlWidget(QStringLiteral("allChoices[0].key"));
    for (int i = 10; i < 12; ++i) {
        const QWidget* box = card.config->controlWidget(QStringLiteral("allChoices[%1].key").arg(i));
        ASSERT_TRUE(first && box);
        EXPECT_EQ(box->width(), first->width()) << "the box of key " << i;
    }
}

// ---- the same forms in the editor of the console ------------------------------------------------

// "Support" of the sample site with an office hours module of seven slots and a holidays module,
// placed on the grid so that opening the plan keeps them.
void addFormModules(FakeSite& site)
{
    // Edits the fake site's configuration as JSON and writes it back as text. The test calls it
    // before start(), so the plan loaded from the server already has both modules. Plans other
    // than DialPlan2 stay as they are.
    json::Json document = json::parse(site.config);
    for (json::Json& dialplan : document["dialPlans"]["AllDialPlans"]) {
        if (dialplan["name"] != "DialPlan2")
            continue;
        json::Json hours = json::Json::array();
        // One slot per day in the order of kDays, as in officeHoursAllWeek(), so the same checks
        // with the same indexes apply.
        for (const char* day : OfficeHoursModule::kDays)
            hours.push_back({{"Activ", true}, {"Day", day}, {"From", "8:00"}, {"To", "12:00"}});
        dialplan["modules"].push_back({{"ModuleType", "OfficeHour"},
                                       {"name", "Module7"},
                                       {"label", nullptr},
                                       {"xPos", 80.0},
                                       {"yPos", 4.0},
                                       {"BusinessHours", hours}});
        dialplan["modules"].push_back({{"ModuleType", "Holiday"},
                                       {"name", "Module8"},
                                       {"label", nullptr},
                                       {"xPos", 90.0},
                                       {"yPos", 4.0},
                                       {"AllDays", json::Json::array()},
                                       {"yearInput", std::to_string(kLastYear)}});
    }
    site.config = QByteArray::fromStdString(document.dump());
}

class FormsInTheEditor : public ShellTest
{
protected:
    // The counterpart of CardFixture::open() for the complete editor, fixed to the second page.
    // Since it returns a value it cannot use the ASSERT macros; it records the failure and returns
    // a null `config`, which the callers test before they use the checks.
    CardChecks open(ui::DialplanEditor* editor, const char* name)
    {
        auto& controller = container.get(dialplanEditorControllerProvider);
        ModulePtr module;
        const auto dialplan = container.get(dialplansSelectionControllerProvider).selectedDialplan();
        for (const ModulePtr& m : dialplan->modules)
            if (m->name == QLatin1String(name))
                module = m;
        EXPECT_TRUE(module) << name;
        if (!module)
            return {nullptr, name};
        controller.resetStates();
        controller.addState(std::make_shared<const ModuleDetailDES>(false, module, 1));
        // The editor reacts to the new state through its events, so the module view is searched
        // for only after they have run.
        settle();
        auto* view = editor->findChild<ui::ModuleView*>();
        EXPECT_TRUE(view && view->isVisible()) << name;
        ui::ModuleConfigView* config = view ? view->form()->view() : nullptr;
        if (config) {
            config->rebuildNow();
            settle();
        }
        return {config, AppLocalizations::of().languageCode().toStdString() + " " + name};
    }
};

TEST_F(FormsInTheEditor, OfficeHoursAndHolidaysFitTheModuleCardInEveryLanguage)
{
    addFormModules(sampleSite(server));
    start();
    signInAsSite();
    ui::DialplanEditor* editor = openEditorFromDialplansPage(QStringLiteral("Support"));
    ASSERT_TRUE(editor);
    for (Language language : {Language::en, Language::fr, Language::de}) {
        // The language changes while the editor stays open, unlike in the fixture above, where the
        // table is chosen before the widgets are made. The existing forms have to take over the
        // new texts.
        container.get(languageControllerProvider).setLanguage(language);
        settle();
        // Makes sure the switch took effect; otherwise all three rounds could measure the same
        // language and pass.
        ASSERT_EQ(AppLocalizations::of().languageCode(), languageName(language));
        const CardChecks hours = open(editor, "Module7");
        ASSERT_TRUE(hours.config);
        hours.dayNamesWhole();
        hours.addButtonInSight();
        const CardChecks holidays = open(editor, "Module8");
        ASSERT_TRUE(holidays.config);
        holidays.yearWholeAndRowInside();
    }
    // Done once, after the loop, because it changes the plan: with an eighth slot added in the
    // first round, index 7 would no longer be the new row in the next.
    open(editor, "Module7").addedRowInSight(7);
}

} // namespace
} // namespace halix
