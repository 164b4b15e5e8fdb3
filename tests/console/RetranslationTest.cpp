// A language change while a page is open: the page keeps its widgets and what the user was
// doing on it, and shows the same words as the page opened anew in the new language.
#include "shell/ShellFixture.h"
#include "support/QtPrinters.h"

#include "components/ComboboxPopup.h"
#include "components/ElidedLabel.h"
#include "components/OrvoCombobox.h"
#include "components/OutlinedField.h"
#include "controllers/LanguageController.h"
#include "models/Language.h"
#include "pages/abstract/SearchFilters.h"
#include "pages/abstract/TableModels.h"
#include "pages/company/TreePage.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>

#include <functional>
#include <string>

namespace halix::test {
namespace {

// The words a page shows, widget by widget in widget order: labels, buttons, tabs, field
// labels and hints, the closed choices, tooltips, and the headings and cells of its tables.
QStringList shownTexts(QWidget* root)
{
    QStringList texts;
    const auto note = [&](QWidget* widget, const QString& text) {
        if (!text.isEmpty())
            texts.append(QString::fromLatin1(widget->metaObject()->className()) + QStringLiteral(": ") + text);
    };
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(root))
            continue;
        note(widget, widget->toolTip());
        if (auto* elided = qobject_cast<ui::ElidedLabel*>(widget))
            note(widget, elided->fullText());
        else if (auto* label = qobject_cast<QLabel*>(widget))
            note(widget, label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            note(widget, button->text());
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            note(widget, edit->placeholderText());
        else if (auto* text = qobject_cast<QPlainTextEdit*>(widget); text && text->isReadOnly())
            note(widget, text->toPlainText());
        else if (auto* field = qobject_cast<ui::OutlinedField*>(widget))
            note(widget, field->label());
        else if (auto* choice = qobject_cast<ui::ComboboxField*>(widget))
            note(widget, choice->shownText());
        else if (auto* bar = qobject_cast<QTabBar*>(widget))
            for (int i = 0; i < bar->count(); ++i)
                note(widget, bar->tabText(i));
        else if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model()) {
            const QAbstractItemModel* model = view->model();
            for (int column = 0; column < model->columnCount(); ++column)
                note(widget, model->headerData(column, Qt::Horizontal).toString());
            for (int row = 0; row < std::min(model->rowCount(), 20); ++row)
                for (int column = 0; column < model->columnCount(); ++column)
                    note(widget, model->index(row, column).data().toString());
        }
    }
    return texts;
}

// Where two lists of texts part, for a readable failure.
std::string difference(const QStringList& a, const QStringList& b)
{
    QString out;
    int shown = 0;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()) && shown < 12; ++i) {
        const QString left = a.value(i, QStringLiteral("<none>"));
        const QString right = b.value(i, QStringLiteral("<none>"));
        if (left != right) {
            out += QStringLiteral("\n  [%1] %2\n   vs %3").arg(i).arg(left, right);
            ++shown;
        }
    }
    return out.toStdString();
}

// shownTexts of the page with each tab of its tab bars shown in turn, once what the tab loads has
// come (`settle`); the page as it stands when it has none.
QStringList textsOfEveryTab(QWidget* root, const std::function<void()>& settle)
{
    QList<QPointer<QTabBar>> bars;
    for (QTabBar* bar : root->findChildren<QTabBar*>())
        bars.append(bar);
    if (bars.isEmpty())
        return shownTexts(root);
    QStringList texts;
    for (const QPointer<QTabBar>& bar : bars) {
        for (int i = 0; bar && i < bar->count(); ++i) {
            if (!bar->isVisibleTo(root))
                break;
            bar->setCurrentIndex(i);
            settle();
            texts.append(QStringLiteral("tab ") + QString::number(i));
            texts.append(shownTexts(root));
        }
    }
    return texts;
}

// The widgets of a page, but for the views a choice field makes anew for each shown choice.
QList<QWidget*> pageWidgets(QWidget* page)
{
    QList<QWidget*> widgets;
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        bool inChoice = false;
        for (QWidget* above = widget->parentWidget(); above && above != page && !inChoice;
             above = above->parentWidget())
            inChoice = qobject_cast<ui::ComboboxField*>(above) != nullptr;
        if (!inChoice)
            widgets.append(widget);
    }
    return widgets;
}

// Pairs whose headings are the same word in both languages ("Name") retranslate all the same.
struct RetranslationCase
{
    const char* name;
    bool company;
    Language from;
    Language to;
};

class Retranslation : public ShellTest, public testing::WithParamInterface<RetranslationCase>
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(start());
        setLanguage(Language::en);
    }

    // Opens the page of a menu title once its records have come, and selects its table's first
    // record, if it has one, with what the record's detail loads.
    void open(const QString& title)
    {
        const std::string page = title.toStdString();
        ASSERT_TRUE(tapMenuLine(title)) << page;
        ASSERT_TRUE(waitFor([&] { return shownTitle() == title && app->pageWidget(); }, page + " shown"));
        ASSERT_TRUE(waitForSettled("the records of " + page));
        // A row of the company tree opens the node's children instead.
        // The no-data row stands in while there is no record.
        auto* table = app->pageWidget()->findChild<QTableView*>();
        const auto* noData = table ? dynamic_cast<const ui::NoDataModel*>(table->model()) : nullptr;
        if (shownPageId() == ui::TreePage::kPageId || !table || table->model()->rowCount() == 0 ||
            (noData && noData->isNoDataRow(0)))
            return;
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(0, 0)).center());
        ASSERT_TRUE(waitForSettled("the first record of " + page));
    }
};

TEST_P(Retranslation, EveryPageRetranslatesInPlaceAsIfOpenedInTheNewLanguage)
{
    if (GetParam().company) {
        ASSERT_NO_FATAL_FAILURE(signInAsCompany());
    } else {
        ASSERT_NO_FATAL_FAILURE(signInAsSite());
    }
    ASSERT_TRUE(waitFor([&] { return menu()->lines().size() >= 2; }, "the menu's pages"));
    QStringList titles;
    for (ui::MenuPageLine* line : menu()->lines())
        titles.append(line->page()->title());
    for (const QString& title : titles) {
        setLanguage(GetParam().from);
        ASSERT_NO_FATAL_FAILURE(open(title));
        QWidget* page = app->pageWidget();
        const auto settleTab = [&] { EXPECT_TRUE(waitForSettled("a tab of " + title.toStdString())); };
        const QStringList before = textsOfEveryTab(page, settleTab);
        const QList<QWidget*> widgets = pageWidgets(page);

        setLanguage(GetParam().to);
        ASSERT_EQ(app->pageWidget(), page) << qPrintable(title) << ": the page was built anew";
        const QList<QWidget*> now = pageWidgets(page);
        const auto gone = std::count_if(widgets.begin(), widgets.end(), [&](QWidget* w) { return !now.contains(w); });
        EXPECT_EQ(gone, 0) << qPrintable(title) << ": widgets were replaced";
        const QStringList changed = textsOfEveryTab(app->pageWidget(), settleTab);
        EXPECT_TRUE(changed != before) << qPrintable(title);

        // Left, then opened again in the new language.
        ASSERT_NO_FATAL_FAILURE(open(titles.at(title == titles.first() ? 1 : 0)));
        ASSERT_NO_FATAL_FAILURE(open(title));
        const QStringList fresh = textsOfEveryTab(app->pageWidget(), settleTab);
        EXPECT_TRUE(changed == fresh) << qPrintable(title) << difference(changed, fresh);
    }
}

INSTANTIATE_TEST_SUITE_P(Console, Retranslation,
                         testing::Values(RetranslationCase{"site", false, Language::en, Language::fr},
                                         RetranslationCase{"company", true, Language::en, Language::fr},
                                         RetranslationCase{"site_en_de", false, Language::en, Language::de},
                                         RetranslationCase{"site_de_en", false, Language::de, Language::en},
                                         RetranslationCase{"company_en_de", true, Language::en, Language::de},
                                         RetranslationCase{"company_de_en", true, Language::de, Language::en}),
                         [](const auto& info) { return std::string(info.param.name); });

// The global page at a height that scrolls: after a language change the same widgets show,
// scrolled as they were, the focused field keeps its focus and typing, and an open list stays
// open with its choices in the new language.
TEST_F(Retranslation, ALanguageChangeKeepsWhatTheUserWasDoing)
{
    ASSERT_NO_FATAL_FAILURE(signInAsSite());
    app->resize(1280, 500);
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("global")));
    QWidget* page = app->pageWidget();
    const QList<QWidget*> widgets = pageWidgets(page);

    QScrollBar* scroll = nullptr;
    for (QScrollArea* area : page->findChildren<QScrollArea*>())
        if (area->verticalScrollBar()->maximum() > 0)
            scroll = area->verticalScrollBar();
    ASSERT_TRUE(scroll) << "the page does not scroll at this height";
    scroll->setValue(scroll->maximum() / 2 + 1);
    const int scrolled = scroll->value();
    auto* email = find<QWidget>(QStringLiteral("recipientEmail"))->findChild<QLineEdit*>();
    app->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.get()));
    email->setFocus();
    ASSERT_TRUE(waitUntil([&] { return email->hasFocus(); }));
    QTest::keyClicks(email, QStringLiteral("ab"));
    const QString typed = email->text();

    setLanguage(Language::fr);
    ASSERT_EQ(app->pageWidget(), page);
    EXPECT_TRUE(pageWidgets(page) == widgets);
    EXPECT_EQ(scroll->value(), scrolled);
    EXPECT_TRUE(email->hasFocus());
    EXPECT_EQ(email->text(), typed);

    // An open list of translated choices, then back to English.
    auto* ring = find<ui::OrvoCombobox<QString>>(QStringLiteral("ringInternal"));
    ASSERT_TRUE(ring);
    ring->openPopup();
    ASSERT_TRUE(waitUntil([&] { return ring->isOpen(); }));
    const auto listed = [&] {
        QStringList texts;
        QListWidget* list = ring->popup()->list();
        for (int row = 0; row < list->count(); ++row)
            for (auto* label : list->itemWidget(list->item(row))->findChildren<ui::ElidedLabel*>())
                texts.append(label->fullText());
        return texts;
    };
    const QStringList french = listed();
    const QString frenchLabel = ring->frame()->label();
    ASSERT_FALSE(french.isEmpty());

    setLanguage(Language::en);
    EXPECT_EQ(app->pageWidget(), page);
    EXPECT_TRUE(ring->isOpen());
    EXPECT_NE(ring->frame()->label(), frenchLabel);
    EXPECT_EQ(ring->frame()->label(), getTranslation(QStringLiteral("global.ringtunes.internal")));
    const QStringList english = listed();
    EXPECT_EQ(english.size(), french.size());
    EXPECT_NE(english, french);
}

// An open search on a table page: after a language change it searches the same columns under
// their new labels, keeps the rows it found, and its filter box offers the new labels.
TEST_F(Retranslation, AnOpenSearchKeepsItsColumnsUnderTheirNewLabels)
{
    ASSERT_NO_FATAL_FAILURE(signInAsSite());
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("users")));
    auto* table = app->pageWidget()->findChild<QTableView*>();
    ASSERT_TRUE(table);
    const int all = table->model()->rowCount();
    QTest::mouseClick(find<QWidget>(QStringLiteral("searchButton")), Qt::LeftButton);
    ui::SearchFilters* filters = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (filters = find<ui::SearchFilters>(QStringLiteral("searchFilters"))); }));
    const auto offered = [&] {
        QStringList labels;
        for (const auto& [label, entry] : filters->values())
            labels.append(label);
        return labels;
    };
    const QStringList english = offered();
    ASSERT_FALSE(english.isEmpty());

    // The longest text of a searched column, typed whole.
    QString typed;
    for (int column = 0; column < table->model()->columnCount(); ++column) {
        if (!english.contains(table->model()->headerData(column, Qt::Horizontal).toString()))
            continue;
        for (int row = 0; row < all; ++row) {
            const QString text = table->model()->index(row, column).data().toString();
            if (text.size() > typed.size())
                typed = text;
        }
    }
    ASSERT_FALSE(typed.isEmpty());
    auto* field = find<QWidget>(QStringLiteral("searchField"))->findChild<QLineEdit*>();
    QTest::keyClicks(field, typed);
    ASSERT_TRUE(waitUntil([&] { return table->model()->rowCount() < all; })) << qPrintable(typed);
    const int found = table->model()->rowCount();
    ASSERT_GE(found, 1);

    setLanguage(Language::fr);
    processEvents(5);
    EXPECT_EQ(find<ui::SearchFilters>(QStringLiteral("searchFilters")), filters);
    EXPECT_EQ(field->text(), typed);
    EXPECT_EQ(table->model()->rowCount(), found);
    const QStringList french = offered();
    EXPECT_NE(french, english);
    QStringList headings;
    for (int c = 0; c < table->model()->columnCount(); ++c)
        headings.append(table->model()->headerData(c, Qt::Horizontal).toString());
    for (const QString& label : french)
        EXPECT_TRUE(headings.contains(label)) << qPrintable(label);
    EXPECT_EQ(QStringList(filters->selected()), french);

    // Searched again, in French.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    ASSERT_TRUE(waitUntil([&] { return table->model()->rowCount() == all; }));
    QTest::keyClicks(field, typed);
    EXPECT_TRUE(waitUntil([&] { return table->model()->rowCount() == found; }))
        << table->model()->rowCount() << " rows, " << found << " before";
}

} // namespace
} // namespace halix::test
