// Comboboxes make their entry lines only when the list opens, and equal entries change
// nothing, open or closed; a narrow box cuts its value with an ellipsis and opens a list as wide
// as its longest text; a long list opens with the current choice in sight.
#include "components/ComponentUtils.h"
#include "components/ElidedLabel.h"
#include "components/OrvoCombobox.h"
#include "components/OutlinedField.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace halix::ui {
namespace {

using Values = QList<std::pair<QString, ComboboxValue>>;

// Keys run from k0 and texts from "Name 0", so k1 shows "Name 1". Two calls with the same count
// give separate lists with equal content, which the test of equal entries relies on.
Values names(int count)
{
    Values values;
    for (int i = 0; i < count; ++i)
        values.append({QStringLiteral("k%1").arg(i), ComboboxValue::Simple(QStringLiteral("Name %1").arg(i))});
    return values;
}

enum class Kind { single, searchable, multiple };

struct Made
{
    std::unique_ptr<ComboboxField> field;
    // Reaches `setValues` of the concrete combobox, which the tests do not call through the
    // `ComboboxField` pointer. It holds a plain pointer to the object `field` owns, so it must not
    // be called once `field` is gone.
    std::function<void(Values)> setValues;
};

// Gives the three kinds one shape so that the same test body runs on each. All start with k1
// chosen; the single and searchable ones differ only in the last argument of `Standard`.
Made make(Kind kind, Values values)
{
    Made made;
    if (kind == Kind::multiple) {
        auto* box = new OrvoMultiCombobox<QString>(QStringLiteral("users"), values, {QStringLiteral("k1")});
        made.field.reset(box);
        made.setValues = [box](Values v) { box->setValues(std::move(v)); };
    } else {
        auto* box = OrvoCombobox<QString>::Standard(values, QStringLiteral("users"), QStringLiteral("k1"), true,
                                                    std::nullopt, kind == Kind::searchable);
        made.field.reset(box);
        made.setValues = [box](Values v) { box->setValues(std::move(v)); };
    }
    return made;
}

struct KindCase
{
    const char* name;
    Kind kind;
};

class ComboboxEntriesTest : public testing::TestWithParam<KindCase>
{
};

TEST_P(ComboboxEntriesTest, NoLinesUntilOpenedThenOneLinePerEntry)
{
    Made made = make(GetParam().kind, names(300));
    made.field->show();
    ComboboxPopup* popup = made.field->popup();
    EXPECT_FALSE(popup->isBuilt());
    // The search goes through all descendants, so not one label may exist in the popup yet. The
    // shown text and the 300 visible indices checked next must therefore come from the entries
    // themselves.
    EXPECT_TRUE(popup->findChildren<QLabel*>().isEmpty());
    EXPECT_EQ(made.field->shownText(), QStringLiteral("Name 1"));
    EXPECT_EQ(popup->visibleIndices().size(), 300);

    made.field->openPopup();
    EXPECT_TRUE(popup->isBuilt());
    EXPECT_EQ(popup->list()->count(), 300);
    popup->hide();
}

TEST_P(ComboboxEntriesTest, EqualEntriesKeepTheLinesAndTheShownValue)
{
    Made made = make(GetParam().kind, names(5));
    made.field->show();
    made.field->openPopup();
    ComboboxPopup* popup = made.field->popup();
    // A `QPointer` turns null when its widget is destroyed, which is how this test tells kept
    // lines from rebuilt ones. Item 2 is watched because it is the entry renamed later.
    QPointer<QWidget> line = popup->list()->itemWidget(popup->list()->item(2));
    QList<QPointer<QLabel>> shown; // the closed field's label and value
    for (QLabel* label : made.field->frame()->findChildren<QLabel*>())
        shown.append(label);
    ASSERT_TRUE(line);
    // Without this the loop below could pass on an empty list and prove nothing.
    ASSERT_GE(shown.size(), 2);

    // A new list with equal content, so it is the content that has to be compared for the lines to
    // survive.
    made.setValues(names(5));
    EXPECT_TRUE(line);
    for (const QPointer<QLabel>& label : shown)
        EXPECT_TRUE(label);
    // A widget awaiting deferred deletion would still be alive, so being non-null is not enough:
    // the item must also still carry this very line.
    EXPECT_EQ(popup->list()->itemWidget(popup->list()->item(2)), line.data());

    // One changed text among five is enough to count as different entries, and the list is
    // replaced while it is open.
    Values renamed = names(5);
    renamed[2].second = ComboboxValue::Simple(QStringLiteral("Renamed"));
    made.setValues(renamed);
    // the view drops the line widgets of its old items later
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(line);
    ASSERT_EQ(popup->list()->count(), 5);
    popup->hide();
}

TEST(Combobox, ANarrowBoxCutsItsValueWithAnEllipsisAndOpensAListAsWideAsItsLongestText)
{
    const QString longest = QStringLiteral("Donnerstag und Freitag");
    // The long text belongs to "b", the chosen key, so the closed box has to show it and cut it.
    const Values values{{QStringLiteral("a"), ComboboxValue::Simple(QStringLiteral("Mo"))},
                        {QStringLiteral("b"), ComboboxValue::Simple(longest)}};
    std::unique_ptr<OrvoCombobox<QString>> box(
        OrvoCombobox<QString>::Standard(values, QStringLiteral("#"), QStringLiteral("b"), false, 110, false));
    box->show();
    // Widths are read only once the window is on the screen and its layout has given the label its
    // real size.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    auto* shown = box->frame()->box()->findChild<ElidedLabel*>();
    ASSERT_TRUE(shown);
    const int advance = shown->fontMetrics().horizontalAdvance(longest);
    // A precondition: with a font small enough for the whole text to fit there would be no
    // ellipsis to check, so the test stops here.
    ASSERT_LT(shown->width(), advance);
    EXPECT_EQ(shown->fullText(), longest);
    // The mark is the single character U+2026, not three dots. `text` is the cut string on
    // display, while `fullText` keeps the whole value.
    EXPECT_TRUE(shown->text().endsWith(QChar(0x2026))) << shown->text().toStdString();
    EXPECT_LE(shown->fontMetrics().horizontalAdvance(shown->text()), shown->width());
    // For a text 150 pixels wide the box must ask for at least 150 + 24 + 24 = 198, although it is
    // shown narrower.
    EXPECT_GE(box->widthForWidestEntry(), advance + 24 + 24);

    box->openPopup();
    ComboboxPopup* popup = box->popup();
    QListWidget* list = popup->list();
    QCoreApplication::processEvents();
    // The popup must outgrow the text itself: a text 150 pixels wide needs a popup of at least
    // 182.
    EXPECT_GE(popup->width(), advance + 32);
    auto* line = list->itemWidget(list->item(1))->findChild<ElidedLabel*>();
    ASSERT_TRUE(line);
    // Here `text` is compared and not `fullText`, as only the displayed string shows that the line
    // was left uncut.
    EXPECT_EQ(line->text(), longest);
    popup->hide();
}

// A multiple choice's list holds the check mark beside the longest text, which stays whole.
TEST(Combobox, AMultipleChoiceOpensAListWithRoomForTheCheckMarkAndTheLongestText)
{
    // Longer than the 450-pixel box, so that the list is as wide as its lines ask.
    const QString longest = QStringLiteral("Donnerstag und Freitag und Samstag und Sonntag und Montag");
    const Values values{{QStringLiteral("a"), ComboboxValue::Simple(QStringLiteral("Mo"))},
                        {QStringLiteral("b"), ComboboxValue::Simple(longest)}};
    // The short entry is the chosen one, so the long text appears only in the list and the list
    // alone has to make room for it.
    OrvoMultiCombobox<QString> box(QStringLiteral("#"), values, {QStringLiteral("a")});
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.openPopup();
    QListWidget* list = box.popup()->list();
    QCoreApplication::processEvents();
    auto* line = list->itemWidget(list->item(1))->findChild<ElidedLabel*>();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->fullText(), longest);
    // Makes sure the text is wider than the box; otherwise a list merely as wide as the box could
    // hold it and the next check would say nothing about the list growing.
    ASSERT_GT(line->fontMetrics().horizontalAdvance(longest), box.width());
    EXPECT_EQ(line->text().toStdString(), longest.toStdString());
    box.popup()->hide();
}

// A long list opens scrolled to the current choice, wherever it stands; with a first choice, or a
// value that is none of the choices, it opens at its top.
TEST(Combobox, ALongListOpensWithTheCurrentChoiceInSight)
{
    struct Case
    {
        const char* name;
        std::optional<qint64> value;
        bool atTop;
    };
    // Entries lie 5 seconds apart, so 65 stands at index 13 and 600 at index 120. 7 is no multiple
    // of 5 and matches no entry, which leaves the list at its top just as the first choice does.
    const Case cases[] = {
        {"1 min 5 s", 65, false}, {"the last", 600, false}, {"the first", 0, true}, {"none of them", 7, true}};
    for (const Case& c : cases) {
        ComponentUtils::DurationOptions options;
        options.max = 600;
        options.step = 5;
        options.withUnlimited = true;
        std::unique_ptr<OrvoCombobox<qint64>> box(
            ComponentUtils::createDurationPicker(QStringLiteral("#"), c.value, options));
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        box->openPopup();
        QCoreApplication::processEvents();
        QListWidget* list = box->popup()->list();
        // A list that fitted its room could not scroll, and both checks below would then pass
        // whatever was chosen.
        ASSERT_GT(list->verticalScrollBar()->maximum(), 0) << c.name << ": a list longer than its room";
        if (c.atTop) {
            EXPECT_EQ(list->verticalScrollBar()->value(), 0) << c.name;
        } else {
            // The index follows from the step: 65 / 5 = 13. The whole line must lie inside the
            // viewport, so one cut off at its edge fails.
            const QRect line = list->visualItemRect(list->item(int(*c.value / 5)));
            EXPECT_TRUE(list->viewport()->rect().contains(line)) << c.name << ": the current choice in sight";
            auto* label = list->itemWidget(list->item(int(*c.value / 5)))->findChild<ElidedLabel*>();
            ASSERT_TRUE(label) << c.name << ": its line is made";
            // Ties the computed index to the chosen value: were the line at that index another
            // entry, its text would differ from the one the closed box shows.
            EXPECT_EQ(label->fullText(), box->shownText()) << c.name;
        }
        box->popup()->hide();
    }
}

// Runs both parameterised tests on the three kinds, six in all. The names are single words
// already, so they need no replacing of spaces.
INSTANTIATE_TEST_SUITE_P(Kinds, ComboboxEntriesTest,
                         testing::Values(KindCase{"single", Kind::single}, KindCase{"searchable", Kind::searchable},
                                         KindCase{"multiple", Kind::multiple}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace halix::ui
