/*
 * Drives the single and multiple choice fields and the language picker through their popups, then
 * reads back the text, value, size or visibility of the field. A test builds its own fields, acts
 * with choose or a search text and checks the result at once, while handlers on the changed signal
 * record what is reported. Nothing carries over from one test to the next.
 */
#include "WidgetTestSupport.h"

#include "components/LanguagePicker.h"
#include "components/OrvoCombobox.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace halix::ui {
namespace {

using Values = OrvoCombobox<QString>::Values;

// The texts suit the search cases: "abc" occurs in the second alone, and the letter r in the first
// and third, once small and once capital.
Values tunes()
{
    return {{QStringLiteral("a"), ComboboxValue::Simple(QStringLiteral("Morning jazz"))},
            {QStringLiteral("b"), ComboboxValue::Simple(QStringLiteral("my abc tune"))},
            {QStringLiteral("c"), ComboboxValue::Simple(QStringLiteral("Rain"))}};
}

TEST(Combobox, EmptyUntilAChoiceThenShowsTheChosenItem)
{
    QList<std::optional<QString>> reported;
    OrvoCombobox<QString> box(tunes(), QStringLiteral("shared.music"), std::nullopt);
    // The handler reads the value while the signal is being delivered, so the test also fails if
    // the signal comes before the new value is stored.
    QObject::connect(&box, &ComboboxField::changed, &box, [&] { reported.append(box.value()); });
    EXPECT_EQ(box.shownText(), QString());
    box.popup()->choose(2);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0], QStringLiteral("c"));
    EXPECT_EQ(box.shownText(), QStringLiteral("Rain"));
}

TEST(Combobox, ValueOutsideTheChoicesIsShownAsText)
{
    OrvoCombobox<QString> text(tunes(), QStringLiteral("shared.music"), QStringLiteral("deleted.mp3"));
    EXPECT_EQ(text.shownText(), QStringLiteral("deleted.mp3"));
    // No entry has the key 45, so the value itself is expected as text, without the unit that the
    // entry for 30 carries.
    OrvoCombobox<qint64> number({{30, ComboboxValue::Simple(QStringLiteral("30 s"))}}, QStringLiteral("x"), 45);
    EXPECT_EQ(number.shownText(), QStringLiteral("45"));
}

TEST(Combobox, SearchKeepsTheChoicesWhoseTextContainsItInAnyCase)
{
    QWidget window;
    auto& box = *new OrvoCombobox<QString>(tunes(), QStringLiteral("shared.music"), std::nullopt, {}, &window);
    test::showActive(&window);
    box.openPopup();
    ASSERT_NE(box.popup()->searchField(), nullptr);
    struct Case
    {
        QString search;
        QList<int> shown;
    };
    // Expected numbers are positions in the full list, not in the filtered one: "r" finds 0 by
    // Morning and 2 by Rain, and an empty search lets all three through.
    const Case cases[] = {{QStringLiteral("ABC"), {1}},
                          {QStringLiteral("r"), {0, 2}},
                          {QString(), {0, 1, 2}},
                          {QStringLiteral("zzz"), {}}};
    for (const Case& c : cases) {
        box.popup()->searchField()->setText(c.search);
        EXPECT_EQ(box.popup()->visibleIndices(), c.shown) << c.search.toStdString();
    }
    // Filtering down to entry 1 first gives the check after closing its meaning: all three indices
    // can come back only if the filter went with the text.
    box.popup()->searchField()->setText(QStringLiteral("ABC"));
    box.popup()->hide();
    EXPECT_TRUE(box.popup()->searchField()->text().isEmpty()) << "closing clears the search";
    EXPECT_EQ(box.popup()->visibleIndices(), (QList<int>{0, 1, 2}));
}

TEST(Combobox, WithoutSearchTheListHasNoSearchField)
{
    std::unique_ptr<OrvoCombobox<QString>> box(
        OrvoCombobox<QString>::Standard(tunes(), QStringLiteral("x"), std::nullopt, true, 300, false));
    EXPECT_EQ(box->popup()->searchField(), nullptr);
    EXPECT_EQ(box->width(), 300);
}

TEST(Combobox, HiddenComboboxTakesNoSpace)
{
    OrvoCombobox<QString>::Options options;
    options.visible = false;
    QWidget window;
    auto* box = new OrvoCombobox<QString>(tunes(), QStringLiteral("x"), std::nullopt, options, &window);
    // A child of an unshown window is not visible in any case, so the window is shown before the
    // field's own hiding is checked.
    window.show();
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->maximumSize(), QSize(0, 0));
}

TEST(MultiCombobox, ShowsTextsInListOrderAndReportsInTapOrder)
{
    QList<QList<QString>> reports;
    OrvoMultiCombobox<QString>::Values values{{QStringLiteral("A"), ComboboxValue::Simple(QStringLiteral("A"))},
                                              {QStringLiteral("B"), ComboboxValue::Simple(QStringLiteral("B"))},
                                              {QStringLiteral("C"), ComboboxValue::Simple(QStringLiteral("C"))}};
    QWidget window;
    auto& box = *new OrvoMultiCombobox<QString>(QStringLiteral("shared.filter"), values, {}, true, &window);
    QObject::connect(&box, &ComboboxField::changed, &box, [&] { reports.append(box.selected()); });
    test::showActive(&window);
    box.openPopup();
    // Ticking B and then A gives the reports {B} and {B, A}, while the field's text follows the
    // list and reads A, B.
    box.popup()->choose(1);
    box.popup()->choose(0);
    EXPECT_TRUE(box.isOpen()) << "the list stays open while ticking";
    EXPECT_EQ(box.shownText(), QStringLiteral("A, B"));
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports.last(), (QList<QString>{QStringLiteral("B"), QStringLiteral("A")}));
    EXPECT_TRUE(box.isTicked(0) && box.isTicked(1) && !box.isTicked(2));

    // Choosing a ticked entry again unticks it: {B, A} becomes {A}.
    box.popup()->choose(1);
    EXPECT_EQ(box.shownText(), QStringLiteral("A"));
    EXPECT_EQ(reports.last(), QList<QString>{QStringLiteral("A")});
}

TEST(LanguagePicker, CompactShowsFlagsOnlyAndFullShowsNames)
{
    test::EnglishTable table;
    LanguagePicker compact(Language::fr, std::nullopt, interfaceLanguages(), true);
    LanguagePicker full(Language::de, QStringLiteral("shared.language"), interfaceLanguages(), false);
    EXPECT_EQ(compact.width(), 96);
    EXPECT_EQ(full.width(), 450);
    EXPECT_TRUE(compact.findChildren<QLabel*>().size() >= 1);
    EXPECT_EQ(full.shownText(), getLanguageFullName(Language::de));
    // The compact list is as wide as its field: the names it does not show do not widen it.
    compact.show();
    compact.openPopup();
    EXPECT_EQ(compact.popup()->width(), compact.width());
    compact.popup()->hide();

    std::optional<Language> chosen;
    LanguagePicker picker(Language::fr, std::nullopt, interfaceLanguages(), true);
    QObject::connect(&picker, &LanguagePicker::changed, &picker, [&] { chosen = picker.language(); });
    // The position is looked up in the same list the picker was built from, so it stays right if
    // languages are added or moved.
    picker.popup()->choose(int(interfaceLanguages().indexOf(Language::it)));
    EXPECT_EQ(chosen, Language::it);
}

} // namespace
} // namespace halix::ui
