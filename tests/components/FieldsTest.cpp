/*
 * Drives the text, integer and date fields, the outlined field's label and the switch with
 * simulated keys, pastes and clicks, then checks what they show and report. The fixtures build a
 * field in a shown window, record its signals in string lists and put a manual timer in place of
 * its quiet period. A test types, lets the pause pass with `elapse()` and compares the lists.
 * `setValue` plays the owner's refresh, which many tests set against an edit that is waiting,
 * refused or already reported. GoogleTest makes a new fixture object for each test, so lists and
 * timer start empty.
 */
#include "WidgetTestSupport.h"

#include "components/Buttons.h"
#include "components/OrvoDatePicker.h"
#include "components/OrvoIntegerField.h"
#include "components/OrvoSwitch.h"
#include "components/OrvoTextField.h"
#include "components/OutlinedField.h"
#include "components/PaintedCaptions.h"
#include "components/PendingReports.h"
#include "support/ConsoleCapture.h"
#include "support/ManualTimer.h"
#include "support/QtPrinters.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QToolButton>

namespace halix::ui {
namespace {

using halix::test::ManualTimer;

// The moment the date pickers are made: their last date is the 18th of March 2026.
const QDateTime kPickerMade(QDate(2026, 3, 18), QTime(14, 30));

// The fields' quiet period runs on a manual timer: `timer->elapse()` lets it pass.
struct TextFieldFixture : ::testing::Test
{
    // Declared before `window`, so it is built first and destroyed last: the table outlives the
    // fields inside the window.
    test::EnglishTable table;
    QWidget window;
    // Both lists keep the texts in the order of the signals. They are not cleared by `makeField`,
    // so a test that makes several fields sees the reports of all of them together.
    QStringList changed;
    QStringList submitted;
    // Belongs to the field made last: another `makeField` call replaces it, and the earlier
    // field's timer can no longer be reached from here.
    std::shared_ptr<ManualTimer::State> timer;

    // Returns a field that has focus in an active window. The focus matters beyond typing: a
    // refresh by the owner is treated differently while the user is in the field, so tests about a
    // field left alone must clear it first.
    OrvoTextField* makeField(const std::optional<QString>& value, OrvoTextField::Options options = {})
    {
        auto* field = new OrvoTextField(value, options, &window);
        // Installed before the first key is sent, so that no keystroke starts a real delay and
        // `starts` counts from zero.
        timer = ManualTimer::install(*field);
        QObject::connect(field, &OrvoTextField::changed, field, [this](const QString& text) { changed.append(text); });
        QObject::connect(field, &OrvoTextField::submitted, field,
                         [this](const QString& text) { submitted.append(text); });
        test::showActive(&window);
        editor(field)->setFocus();
        return field;
    }

    // A field has either a line editor or a multi-line one, and a null `lineEdit()` means the
    // second. The cast gives both branches of the conditional one type, since the two editor
    // classes do not convert to each other.
    static QWidget* editor(const OrvoFieldBase* field)
    {
        return field->lineEdit() ? static_cast<QWidget*>(field->lineEdit()) : field->textEdit();
    }
    // What the editor holds, and whether the user can change it.
    static QString shown(const OrvoFieldBase* field)
    {
        return field->lineEdit() ? field->lineEdit()->text() : field->textEdit()->toPlainText();
    }
    // Asks the editor itself and not the field's options, because a long text makes the editor
    // read-only without the option being set.
    static bool editable(const OrvoFieldBase* field)
    {
        return field->lineEdit() ? !field->lineEdit()->isReadOnly() : !field->textEdit()->isReadOnly();
    }
};

// Three keys from `keyClicks` and one from `keyClick` make four starts but a single report: each
// start replaces the pause before it, and the text is read when the last one ends.
TEST_F(TextFieldFixture, KeystrokesWithinTheDelayGiveOneReportWithAllCharacters)
{
    auto* field = makeField(QString());
    QTest::keyClicks(field->lineEdit(), QStringLiteral("abc"));
    QTest::keyClick(field->lineEdit(), Qt::Key_D);
    EXPECT_EQ(timer->starts, 4) << "every keystroke starts the pause again";
    EXPECT_EQ(timer->lastDelay, OrvoFieldBase::kDebounceMs);
    EXPECT_TRUE(changed.isEmpty()) << "reported before the pause ended";
    ASSERT_TRUE(timer->elapse());
    EXPECT_FALSE(timer->pending());
    EXPECT_EQ(changed, QStringList{QStringLiteral("abcd")});
}

TEST_F(TextFieldFixture, EmptiedMandatoryFieldShowsTheMandatoryTextAndReportsNothing)
{
    OrvoTextField::Options options;
    options.mandatory = true;
    // Refuses whatever it is given, so the emptied field fails both this validator and the
    // mandatory rule. The mandatory text must win. It also makes the initial "x" invalid, which
    // shows that a text field hides the error until it is edited.
    options.validators = {
        [](const QString&) { return std::optional<QString>(QStringLiteral("validators.enter_date")); }};
    auto* field = makeField(QStringLiteral("x"), options);
    EXPECT_TRUE(field->errorText().isEmpty()) << "an untouched field shows no error";
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    EXPECT_FALSE(timer->elapse()) << "a refused text starts no report";
    EXPECT_EQ(field->errorText(), getTranslation(QStringLiteral("validators.mandatory_field")));
    EXPECT_TRUE(changed.isEmpty());
}

// The letter is valid and starts a report; removing it leaves an empty mandatory field. The
// refusal has to stop the running pause as well as start none, or the pause would still end in a
// report.
TEST_F(TextFieldFixture, InvalidEditCancelsThePendingReport)
{
    OrvoTextField::Options options;
    options.mandatory = true;
    auto* field = makeField(QString(), options);
    QTest::keyClick(field->lineEdit(), Qt::Key_A);
    EXPECT_TRUE(timer->pending());
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    EXPECT_FALSE(timer->elapse());
    EXPECT_TRUE(changed.isEmpty()) << "a text the user already removed was reported";
    EXPECT_FALSE(field->errorText().isEmpty());
}

// Enter does not wait for the pause and does not end it either. An owner listening to both signals
// therefore gets "42" twice, first as `submitted` and then as `changed`.
TEST_F(TextFieldFixture, EnterReportsAtOnceAndTheChangeStillFollows)
{
    auto* field = makeField(QString());
    QTest::keyClicks(field->lineEdit(), QStringLiteral("42"));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(submitted, QStringList{QStringLiteral("42")});
    EXPECT_TRUE(changed.isEmpty());
    ASSERT_TRUE(timer->elapse());
    EXPECT_EQ(changed, QStringList{QStringLiteral("42")});
}

// Enter checks the text even if no key has changed it, so the error of an untouched field appears
// at this point.
TEST_F(TextFieldFixture, EnterOnAnInvalidTextReportsNothing)
{
    OrvoTextField::Options options;
    options.mandatory = true;
    auto* field = makeField(QString(), options);
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(submitted.isEmpty());
    EXPECT_EQ(field->errorText(), getTranslation(QStringLiteral("validators.mandatory_field")));
}

// While an edit waits in a focused field, the owner's value is not shown. Once the pause has
// passed the edit counts as reported, and `setValue` works again although the focus has not moved.
TEST_F(TextFieldFixture, RefreshDoesNotOverwriteAnEditInProgress)
{
    auto* field = makeField(QStringLiteral("old"));
    QTest::keyClick(field->lineEdit(), Qt::Key_X);
    field->setValue(QStringLiteral("from another field"));
    EXPECT_EQ(field->text(), QStringLiteral("oldx"));
    ASSERT_TRUE(timer->elapse());
    EXPECT_EQ(changed, QStringList{QStringLiteral("oldx")});
    field->setValue(QStringLiteral("taken over"));
    EXPECT_EQ(field->text(), QStringLiteral("taken over")) << "after the report the owner's value shows again";
}

// The counterpart of the test above: the same waiting edit, but without focus, gives way to a new
// value of the owner.
TEST_F(TextFieldFixture, RefreshOfAFieldWithoutFocusShowsTheOwnersValue)
{
    auto* field = makeField(QStringLiteral("old"));
    QTest::keyClick(field->lineEdit(), Qt::Key_X);
    field->lineEdit()->clearFocus();
    field->setValue(QStringLiteral("new"));
    EXPECT_EQ(field->text(), QStringLiteral("new"));
}

// A text already reported is no edit to drop, even when its owner did not give it back (a search
// field).
TEST_F(TextFieldFixture, DroppingEditsLeavesAReportedTextAlone)
{
    auto* field = makeField(QString());
    QTest::keyClicks(field->lineEdit(), QStringLiteral("abc"));
    ASSERT_TRUE(timer->elapse());
    // Is given the window, not the field, and reaches the fields inside it. The owner's value is
    // still empty here, so a field that went back to it would lose "abc".
    dropPendingEdits(&window);
    EXPECT_EQ(field->text(), QStringLiteral("abc"));
    EXPECT_EQ(changed, QStringList{QStringLiteral("abc")});
}

// A field shows a long text from its start, unless the text comes while the user is in it.
TEST_F(TextFieldFixture, ALongTextGivenToAFieldShowsItsStartUnlessTheFieldHasFocus)
{
    const QString longText = QStringLiteral("Sales department of the northern region, second floor");
    auto* field = makeField(QString());
    // Far narrower than the text, so the cursor position decides which part of it can be seen.
    field->setFixedWidth(120);
    // `makeField` leaves the field focused, and in that state the cursor would go to the end of
    // the new text.
    field->lineEdit()->clearFocus();
    field->setValue(longText);
    EXPECT_EQ(field->lineEdit()->cursorPosition(), 0) << "the start of the text is hidden";

    field->lineEdit()->setFocus();
    EXPECT_EQ(field->lineEdit()->cursorPosition(), longText.size()) << "typing goes on at the end";
    // The field has focus but no edit is waiting, so the value is taken. The text grows from 53 to
    // 61 characters, the 8 of " (annex)", and the cursor has to follow to the new end.
    field->setValue(longText + QStringLiteral(" (annex)"));
    EXPECT_EQ(field->lineEdit()->cursorPosition(), longText.size() + 8);

    QTest::keyClick(field->lineEdit(), Qt::Key_X);
    field->lineEdit()->clearFocus();
    EXPECT_EQ(field->lineEdit()->cursorPosition(), 0) << "a field left shows the start of its text";
}

// The forms differ in where a text can be broken: nowhere, at spaces, or at line ends. A cut or a
// length limit that depends on such places would show up in one of them.
enum class TextForm { OneWord, Words, Lines };

// Gives exactly `size` characters. For 40,000, "word " (5 characters) fits 8,000 times, while the
// 15 characters of the line piece need 2,667 copies, which make 40,005.
QString longText(TextForm form, qsizetype size)
{
    if (form == TextForm::OneWord)
        return QString(size, QLatin1Char('x'));
    const QString piece = form == TextForm::Words ? QStringLiteral("word ") : QStringLiteral("a line of text\n");
    QString text;
    while (text.size() < size)
        text += piece;
    // Takes off what the last piece added beyond the size, 5 characters in the case of lines. The
    // text may thus end in the middle of a piece.
    text.truncate(size);
    return text;
}

struct LongTextCase
{
    // Becomes the last part of the test's name, so it must be unique in the suite and hold nothing
    // but letters, digits and underscores.
    const char* name;
    TextForm form;
    int lines;
};

// Takes the parameter through `WithParamInterface` because `TextFieldFixture` already derives from
// `::testing::Test`; `TestWithParam` would bring in a second copy of that base.
struct LongTextField : TextFieldFixture, ::testing::WithParamInterface<LongTextCase>
{
    // Hides the base's `makeField`, so the tests of this suite cannot pass options of their own.
    // The least and the greatest number of lines are set equal, which fixes the editor's height at
    // the case's number.
    OrvoTextField* makeField(const QString& value)
    {
        OrvoTextField::Options options;
        options.minLines = options.maxLines = GetParam().lines;
        return TextFieldFixture::makeField(value, options);
    }
};

// Longer than a line editor holds by itself (32,767 characters).
constexpr qsizetype kLong = 40'000;

// A text too long to edit shows its start, read-only, with a helper line; the field's value
// stays the whole text, and typing changes and reports nothing.
TEST_P(LongTextField, ShowsItsStartReadOnlyAndKeepsTheWholeText)
{
    const QString value = longText(GetParam().form, kLong);
    auto* field = makeField(value);
    // Compared inside `EXPECT_TRUE` so that a failure prints the length and not two texts of
    // 40,000 characters.
    EXPECT_TRUE(field->text() == value) << "value cut to " << field->text().size() << " characters";
    EXPECT_TRUE(field->showsStartOnly());
    // The shown text is one character longer than `kShownLength`, because the ellipsis is added
    // after the cut and does not take the place of a character.
    EXPECT_EQ(shown(field), value.first(OrvoFieldBase::kShownLength) + QChar(0x2026));
    EXPECT_FALSE(editable(field));
    EXPECT_EQ(field->messageText(), getTranslation(QStringLiteral("field.text.too_long")));

    // Puts the cursor behind the ellipsis, where an editor still open to typing would take the
    // letters. The Backspace after them checks that deleting is refused too.
    QTest::keyClick(editor(field), Qt::Key_End);
    QTest::keyClicks(editor(field), QStringLiteral("ab"));
    QTest::keyClick(editor(field), Qt::Key_Backspace);
    EXPECT_FALSE(timer->pending());
    EXPECT_TRUE(field->text() == value);
    EXPECT_TRUE(changed.isEmpty());
}

// The owner's next value is shown as any other: a short one whole and editable again, another
// long one kept whole in its turn.
TEST_P(LongTextField, TheOwnersNextValueReplacesTheLongText)
{
    auto* field = makeField(longText(GetParam().form, kLong));
    field->setValue(QStringLiteral("short"));
    EXPECT_EQ(shown(field), QStringLiteral("short"));
    EXPECT_TRUE(editable(field));
    EXPECT_FALSE(field->showsStartOnly());
    EXPECT_TRUE(field->messageText().isEmpty());
    // The cursor need not be at the end after a value has been set, and "shortx" depends on the
    // letter being appended.
    QTest::keyClick(editor(field), Qt::Key_End);
    QTest::keyClick(editor(field), Qt::Key_X);
    ASSERT_TRUE(timer->elapse());
    EXPECT_EQ(changed, QStringList{QStringLiteral("shortx")});

    // The prefix makes the new value differ at its start, the one part that is shown. A difference
    // further back could not be told from the old text by looking at the editor.
    const QString other = QStringLiteral("new ") + longText(GetParam().form, kLong);
    field->setValue(other);
    EXPECT_TRUE(field->text() == other);
    EXPECT_TRUE(shown(field).startsWith(QStringLiteral("new ")));
    EXPECT_FALSE(editable(field));
}

// Crosses the three forms with one and three lines, so that both the line editor and the
// multi-line editor meet each form.
INSTANTIATE_TEST_SUITE_P(Forms, LongTextField,
                         ::testing::Values(LongTextCase{"OneWordOneLine", TextForm::OneWord, 1},
                                           LongTextCase{"WordsOneLine", TextForm::Words, 1},
                                           LongTextCase{"LinesOneLine", TextForm::Lines, 1},
                                           LongTextCase{"OneWordThreeLines", TextForm::OneWord, 3},
                                           LongTextCase{"WordsThreeLines", TextForm::Words, 3},
                                           LongTextCase{"LinesThreeLines", TextForm::Lines, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Up to the editable length a text is edited as usual; a read-only field stays read-only after
// a long text; the cut keeps a character of two halves whole.
TEST_F(TextFieldFixture, TheEditableLengthTheReadOnlyOptionAndCharacterPairsHold)
{
    for (const int lines : {1, 3}) {
        OrvoTextField::Options options;
        options.minLines = options.maxLines = lines;
        // Exactly at the limit: the length itself still counts as editable, and the text is shown
        // without an ellipsis, as the size check below proves.
        auto* field = makeField(longText(TextForm::OneWord, OrvoFieldBase::kEditableLength), options);
        EXPECT_TRUE(editable(field)) << lines;
        EXPECT_EQ(shown(field).size(), OrvoFieldBase::kEditableLength) << lines;

        // Set after the first field was made, so it applies to the second one alone. Without the
        // option the short value would make the editor editable again.
        options.readOnly = true;
        auto* readOnly = makeField(longText(TextForm::OneWord, kLong), options);
        readOnly->setValue(QStringLiteral("short"));
        EXPECT_FALSE(editable(readOnly)) << lines;

        const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two halves
        // Places the first half of a pair on the last position that would be shown. A cut at
        // `kShownLength` would leave that half alone, so the text is cut one position earlier and
        // the ellipsis follows the last "a".
        const QString split = QString(OrvoFieldBase::kShownLength - 1, QLatin1Char('a')) + pair.repeated(kLong);
        readOnly->setValue(split);
        EXPECT_TRUE(readOnly->text() == split) << lines;
        EXPECT_EQ(shown(readOnly), split.first(OrvoFieldBase::kShownLength - 1) + QChar(0x2026)) << lines;
    }
}

TEST_F(TextFieldFixture, MaxLengthStopsTypingWithoutACounter)
{
    OrvoTextField::Options options;
    options.maxLength = 26;
    auto* field = makeField(QString(), options);
    // One key more than the limit: the 27th is dropped, and no message tells the user about it.
    QTest::keyClicks(field->lineEdit(), QString(27, QLatin1Char('a')));
    EXPECT_EQ(field->text().size(), 26);
    EXPECT_TRUE(field->messageText().isEmpty());
}

// A single space counts as a text, so the mandatory rule alone does not refuse it. The field
// starts with "seed" so that the Backspace is a real edit; an untouched field would show no error
// in any case.
TEST(TextFieldStandard, MandatoryWithoutValidatorsRefusesOnlyTheEmptyText)
{
    struct Case
    {
        bool mandatory;
        QString typed;
        bool refused;
    };
    const Case cases[] = {{true, {}, true}, {true, QStringLiteral(" "), false}, {false, {}, false}};
    for (const Case& c : cases) {
        OrvoTextField::Options options;
        options.mandatory = c.mandatory;
        std::unique_ptr<OrvoTextField> field(
            OrvoTextField::Standard(QStringLiteral("seed"), QStringLiteral("users.name"), options));
        field->lineEdit()->selectAll();
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(field->lineEdit(), c.typed);
        EXPECT_EQ(!field->errorText().isEmpty(), c.refused)
            << "mandatory " << c.mandatory << " typed '" << c.typed.toStdString() << "'";
    }
}

TEST(PasswordField, IsMaskedReadOnlyAndRevealedByItsButton)
{
    int refreshed = 0;
    std::unique_ptr<OrvoTextField> field(
        OrvoTextField::PasswordWithRefresh(QStringLiteral("s3cret"), QStringLiteral("shared.password")));
    QObject::connect(field.get(), &OrvoTextField::refreshRequested, field.get(), [&] { ++refreshed; });
    EXPECT_TRUE(field->lineEdit()->isReadOnly());
    EXPECT_EQ(field->lineEdit()->echoMode(), QLineEdit::Password);
    auto buttons = field->findChildren<QToolButton*>();
    QToolButton* reveal = nullptr;
    QToolButton* refresh = nullptr;
    // Tells the two buttons apart by behaviour: the one that stays pressed reveals the password,
    // the other asks for a new one. With a further button of either kind the last one found would
    // be used.
    for (QToolButton* b : buttons)
        (b->isCheckable() ? reveal : refresh) = b;
    ASSERT_TRUE(reveal && refresh);
    reveal->click();
    EXPECT_EQ(field->lineEdit()->echoMode(), QLineEdit::Normal);
    refresh->click();
    EXPECT_EQ(refreshed, 1);
}

struct IntegerFieldFixture : ::testing::Test
{
    test::EnglishTable table;
    QWidget window;
    QStringList changed;
    std::shared_ptr<ManualTimer::State> timer;

    // Works like the text fixture's `makeField` but goes through `Standard`, and it can use
    // `lineEdit()` directly because an integer field has a single line.
    OrvoIntegerField* makeField(std::optional<qint64> value, OrvoIntegerField::Options options = {})
    {
        auto* field = OrvoIntegerField::Standard(value, QStringLiteral("users.extension"), options, &window);
        timer = ManualTimer::install(*field);
        QObject::connect(field, &OrvoIntegerField::changed, field,
                         [this](const QString& text) { changed.append(text); });
        test::showActive(&window);
        field->lineEdit()->setFocus();
        return field;
    }
};

// Characters are dropped one by one and the rest is kept, so "12a3" is pasted as "123" and not
// refused as a whole. The minus goes the same way because no minimum is set.
TEST_F(IntegerFieldFixture, LettersAreDroppedWhenTypedOrPasted)
{
    auto* field = makeField(12);
    QTest::keyClick(field->lineEdit(), Qt::Key_A);
    EXPECT_EQ(field->text(), QStringLiteral("12"));

    field->lineEdit()->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("12a3"));
    field->lineEdit()->paste();
    EXPECT_EQ(field->text(), QStringLiteral("123"));
    QTest::keyClick(field->lineEdit(), Qt::Key_Minus);
    EXPECT_EQ(field->text(), QStringLiteral("123"));
}

// Without a minimum the user cannot enter a minus, yet the owner's own sign must survive. Typing 5
// behind it gives "-15"; filtering the whole text again after the key would give "15".
TEST_F(IntegerFieldFixture, NegativeValueOfTheOwnerKeepsItsSign)
{
    auto* field = makeField(-1);
    EXPECT_EQ(field->text(), QStringLiteral("-1"));
    QTest::keyClick(field->lineEdit(), Qt::Key_5);
    EXPECT_EQ(field->text(), QStringLiteral("-15"));
}

// A minus typed or pasted over the value: kept when the minimum is negative, dropped otherwise;
// a kept value below the minimum is refused with its message.
struct MinusCase
{
    const char* name;
    std::optional<qint64> minimum;
    bool pasted;
    const char* entered;
    const char* shown;
    const char* reported; // nullptr: nothing reported
    const char* error;    // nullptr: none
};

class IntegerFieldMinus : public IntegerFieldFixture, public ::testing::WithParamInterface<MinusCase>
{
};

// With minimum 0, "-1" loses its minus and is reported as a valid "1". With minimum -1, a pasted
// "-5" keeps its minus, stays visible, and is refused as too small without a report.
TEST_P(IntegerFieldMinus, TheMinimumDecidesWhetherAMinusCanBeEntered)
{
    const MinusCase& c = GetParam();
    OrvoIntegerField::Options options;
    options.minValue = c.minimum;
    options.maxValue = 60;
    options.withUnlimited = c.minimum.has_value();
    auto* field = makeField(30, options);
    // The entry has to replace the 30; typed behind it, a minus would stand in the middle of the
    // number.
    field->lineEdit()->selectAll();
    if (c.pasted) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.entered));
        field->lineEdit()->paste();
    } else {
        QTest::keyClicks(field->lineEdit(), QString::fromLatin1(c.entered));
    }
    EXPECT_EQ(field->text(), QString::fromLatin1(c.shown));
    // The result is left unchecked on purpose of the table: the refused case has no pause running,
    // and the lists below tell the cases apart.
    timer->elapse();
    EXPECT_EQ(changed, c.reported ? QStringList{QString::fromLatin1(c.reported)} : QStringList());
    EXPECT_EQ(field->errorText(), c.error ? getTranslation(QString::fromLatin1(c.error)) : QString());
}

INSTANTIATE_TEST_SUITE_P(
    Table, IntegerFieldMinus,
    ::testing::Values(MinusCase{"typed_over_negative_minimum", -1, false, "-1", "-1", "-1", nullptr},
                      MinusCase{"typed_over_zero_minimum", 0, false, "-1", "1", "1", nullptr},
                      MinusCase{"typed_without_minimum", std::nullopt, false, "-1", "1", "1", nullptr},
                      MinusCase{"pasted_below_negative_minimum", -1, true, "-5", "-5", nullptr,
                                "validators.value_too_small"},
                      MinusCase{"pasted_over_zero_minimum", 0, true, "-5", "5", "5", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The keys pass through 1 and 10, both valid, before reaching 100. The last key must therefore
// cancel a pause that is already running for "10".
TEST_F(IntegerFieldFixture, ValueAboveTheMaximumShowsItsErrorAndReportsNothing)
{
    OrvoIntegerField::Options options;
    options.minValue = 0;
    options.maxValue = 99;
    auto* field = makeField(std::nullopt, options);
    QTest::keyClicks(field->lineEdit(), QStringLiteral("100"));
    EXPECT_FALSE(timer->elapse()) << "the last valid text (10) was still reported";
    EXPECT_EQ(field->errorText(), getTranslation(QStringLiteral("validators.value_too_great")));
    EXPECT_TRUE(changed.isEmpty());
}

// A refused entry left without focus: the owner's refresh with the value it replaced (a language
// change, another holder) keeps it with its error; a new value of the owner replaces it.
TEST_F(IntegerFieldFixture, ARefusedEntryStaysUntilTheOwnersValueChanges)
{
    OrvoIntegerField::Options options;
    options.minValue = -1;
    options.maxValue = 60;
    auto* field = makeField(30, options);
    field->lineEdit()->selectAll();
    QTest::keyClicks(field->lineEdit(), QStringLiteral("100"));
    // With the focus gone, the entry cannot be kept merely because the user is still in the field;
    // what keeps it is that the owner's value is still 30.
    field->lineEdit()->clearFocus();
    field->setValue(30);
    EXPECT_EQ(field->text(), QStringLiteral("100"));
    EXPECT_EQ(field->errorText(), getTranslation(QStringLiteral("validators.value_too_great")));

    field->setValue(45);
    EXPECT_EQ(field->text(), QStringLiteral("45"));
    EXPECT_TRUE(field->errorText().isEmpty());
    EXPECT_TRUE(changed.isEmpty());
}

// A user's action that sets values anew drops the edit, refused or waiting, with its error and
// its report, even while the field has focus: the owner's value shows again, its sign kept.
TEST_F(IntegerFieldFixture, ADroppedEditGivesWayToTheOwnersValue)
{
    OrvoIntegerField::Options options;
    options.maxValue = 60;
    // One entry for each state an edit can be in: 100 exceeds the maximum of 60 and is refused
    // with an error, 45 is valid and waits for its pause to end.
    for (const char* entered : {"100", "45"}) {
        auto* field = makeField(-1, options);
        field->lineEdit()->selectAll();
        QTest::keyClicks(field->lineEdit(), QString::fromLatin1(entered));
        // Makes sure the entry really went in; otherwise finding "-1" afterwards would prove
        // nothing.
        ASSERT_EQ(field->text(), QString::fromLatin1(entered));
        dropPendingEdits(&window);
        EXPECT_EQ(field->text(), QStringLiteral("-1")) << entered;
        EXPECT_TRUE(field->errorText().isEmpty()) << entered;
        EXPECT_FALSE(timer->elapse()) << entered << " still reported";
        EXPECT_TRUE(changed.isEmpty()) << entered;
        // Moves the cursor behind the restored value without selecting it, so that the 5 is
        // appended to "-1" and does not replace it.
        field->lineEdit()->end(false);
        QTest::keyClick(field->lineEdit(), Qt::Key_5);
        EXPECT_EQ(field->text(), QStringLiteral("-15")) << entered;
        // The next round makes another field in the same window, and `dropPendingEdits` works on
        // the window, so this one must not remain there with its new edit.
        delete field;
        changed.clear();
    }
}

// Unlike a text field, an integer field checks the value it is made with, so the error is there
// before any key is pressed.
TEST_F(IntegerFieldFixture, InvalidValueOfTheOwnerShowsItsErrorFromTheStart)
{
    OrvoIntegerField::Options options;
    options.maxValue = 10;
    auto* field = makeField(11, options);
    EXPECT_EQ(field->errorText(), getTranslation(QStringLiteral("validators.value_too_great")));
}

// The number in brackets is the minimum, as in "(0 ...)" and "(-1 ...)". With no bounds at all the
// helper is empty. The value 5 lies within the bounds of all the cases, so no error can take the
// helper's place.
TEST(IntegerFieldHelper, ShowsTheBoundsThatAreGiven)
{
    test::EnglishTable table;
    const QString between = getTranslation(QStringLiteral("field.value.between"));
    const QString andText = getTranslation(QStringLiteral("shared.and"));
    const QString less = getTranslation(QStringLiteral("field.value.less_equals"));
    const QString greater = getTranslation(QStringLiteral("field.value.greater_equals"));
    const QString unlimited = getTranslation(QStringLiteral("shared.equals_unlimited"));
    struct Case
    {
        std::optional<qint64> min;
        std::optional<qint64> max;
        bool withUnlimited;
        QString expected;
    };
    const Case cases[] = {
        {0, 99, false, between + " 0 " + andText + " 99"},
        {0, 99, true, between + " 0 " + andText + " 99 (0 " + unlimited + ")"},
        {std::nullopt, 50, false, less + " 50"},
        {-1, std::nullopt, true, greater + " -1 (-1 " + unlimited + ")"},
        {std::nullopt, std::nullopt, false, QString()},
    };
    for (const Case& c : cases) {
        OrvoIntegerField::Options options;
        options.minValue = c.min;
        options.maxValue = c.max;
        options.withUnlimited = c.withUnlimited;
        std::unique_ptr<OrvoIntegerField> field(
            OrvoIntegerField::Standard(5, QStringLiteral("users.extension"), options));
        EXPECT_EQ(field->messageText(), c.expected);
    }
}

TEST(DatePicker, StandardRuleAcceptsRealDatesUpToToday)
{
    test::EnglishTable table;
    QWidget window;
    QStringList changed;
    auto* picker =
        OrvoDatePicker::Standard(QStringLiteral("shared.date"), QDate(2020, 1, 1), kPickerMade, 450, &window);
    QObject::connect(picker, &OrvoDatePicker::changed, picker, [&](const QString& text) { changed.append(text); });
    test::showActive(&window);
    // The picker has no pause of its own to replace: the timer goes on its inner text field, which
    // is where the keys arrive.
    const auto timer = ManualTimer::install(*picker->textField());
    QLineEdit* edit = picker->textField()->lineEdit();
    edit->setFocus();
    EXPECT_EQ(edit->text(), QStringLiteral("01/01/2020"));

    struct Case
    {
        QString typed;
        QString error; // key, or empty when accepted
    };
    // The first pair separates a leap year from a common one. The other two lie one day outside
    // the range: the day after `kPickerMade` and the day before the 1st of January 1950.
    const Case cases[] = {
        {QStringLiteral("29/02/2024"), {}},
        {QStringLiteral("29/02/2023"), QStringLiteral("validators.enter_valid_date")},
        {QStringLiteral("19/03/2026"), QStringLiteral("validators.out_of_bounds_date")},
        {QStringLiteral("31/12/1949"), QStringLiteral("validators.out_of_bounds_date")},
    };
    for (const Case& c : cases) {
        changed.clear();
        // A refused date stays in the editor, so the text of the previous case has to be selected
        // for the new one to replace it.
        edit->selectAll();
        QTest::keyClicks(edit, c.typed);
        EXPECT_EQ(timer->elapse(), c.error.isEmpty()) << c.typed.toStdString();
        if (c.error.isEmpty()) {
            EXPECT_EQ(changed, QStringList{c.typed});
            EXPECT_EQ(picker->selectedDate(), QDate::fromString(c.typed, QStringLiteral("dd/MM/yyyy")));
        } else {
            EXPECT_TRUE(changed.isEmpty()) << c.typed.toStdString();
            EXPECT_EQ(picker->textField()->errorText(), getTranslation(c.error)) << c.typed.toStdString();
        }
    }
}

TEST(DatePicker, CalendarOffersNoDateBefore1950OrAfterTodayAndReportsAPick)
{
    QStringList changed;
    std::unique_ptr<OrvoDatePicker> picker(
        OrvoDatePicker::Standard(QStringLiteral("shared.date"), QDate(2000, 5, 6), kPickerMade));
    QObject::connect(picker.get(), &OrvoDatePicker::changed, picker.get(),
                     [&](const QString& text) { changed.append(text); });
    // `openCalendar` returns while the dialog is still open, which lets the test act as the user.
    // The `QPointer` turns null when the dialog is deleted, so the deletion can be observed
    // without touching a dead object.
    QPointer<QDialog> dialog = picker->openCalendar();
    auto* calendar = dialog->findChild<QCalendarWidget*>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->minimumDate(), QDate(1950, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), kPickerMade.date());
    EXPECT_EQ(calendar->selectedDate(), QDate(2000, 5, 6));
    calendar->setSelectedDate(QDate(1999, 12, 31));
    // Its answer buttons are the kit's, as the time picker's.
    EXPECT_FALSE(dialog->findChild<QDialogButtonBox*>()) << "the toolkit's stock buttons";
    // Looks the button up by its object name and then checks its class, so a stock button carrying
    // the same name would fail here.
    auto* ok = qobject_cast<LabeledActionButton*>(dialog->findChild<QWidget*>(QStringLiteral("answerOkButton")));
    ASSERT_TRUE(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(changed, QStringList{QStringLiteral("31/12/1999")});
    EXPECT_EQ(picker->textField()->text(), QStringLiteral("31/12/1999"));
    EXPECT_TRUE(halix::test::waitUntil([&] { return dialog.isNull(); })) << "a closed calendar is deleted";

    dialog = picker->openCalendar();
    auto* cancel =
        qobject_cast<LabeledActionButton*>(dialog->findChild<QWidget*>(QStringLiteral("answerCancelButton")));
    ASSERT_TRUE(cancel);
    // A date other than the reported one, so that a cancel that still took it over would add a
    // second entry to `changed`.
    dialog->findChild<QCalendarWidget*>()->setSelectedDate(QDate(1999, 12, 30));
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(changed.size(), 1) << "cancelling changes nothing";
    EXPECT_TRUE(halix::test::waitUntil([&] { return dialog.isNull(); }));
}

TEST(DatePicker, DeletingThePickersParentWhileItsCalendarIsOpenDeletesTheDialogOnce)
{
    QStringList changed;
    // A plain pointer, because the test itself deletes the form halfway through, and the picker
    // goes with it as its child.
    auto* form = new QWidget;
    auto* picker = OrvoDatePicker::Standard(QStringLiteral("shared.date"), QDate(2000, 5, 6), kPickerMade, 450, form);
    QObject::connect(picker, &OrvoDatePicker::changed, picker, [&](const QString& text) { changed.append(text); });
    form->show();
    QPointer<QDialog> dialog = picker->openCalendar();
    ASSERT_TRUE(dialog && dialog->isVisible());
    delete form; // a rebuild replaces the form while the calendar is open
    EXPECT_TRUE(dialog.isNull());
    // Runs what the deletion may have left in the event queue, so that a late report would be seen
    // by the check below.
    halix::test::processEvents();
    EXPECT_TRUE(changed.isEmpty());
}

// A field as wide as it says its floating label needs shows the label whole; a pixel less cuts
// it with "…".
TEST(OutlinedFieldLabel, TheWidthForTheWholeLabelShowsItWholeAndNoLess)
{
    for (const QString& label : {QStringLiteral("Port"), QStringLiteral("Nombre maximal d'utilisateurs"),
                                 QStringLiteral("Höchstzahl gleichzeitiger Gespräche")}) {
        OutlinedField field;
        field.setLabel(label);
        auto* painted = dynamic_cast<PaintedCaptions*>(field.box());
        ASSERT_TRUE(painted);
        // The same field is tried at the exact width and at one pixel less. Together they show
        // that the width asked for is enough and also the smallest that is.
        for (const int less : {0, 1}) {
            field.resize(field.widthForWholeLabel() - less, 56);
            field.show();
            // Lets the resize and paint events run before the captions are read, so that they
            // belong to the new width.
            QCoreApplication::processEvents();
            const QList<PaintedCaptions::Caption> captions = painted->paintedCaptions();
            ASSERT_EQ(captions.size(), 1);
            if (less == 0)
                EXPECT_EQ(captions.first().text, label);
            else
                EXPECT_TRUE(captions.first().text.endsWith(QStringLiteral("…"))) << label.toStdString();
        }
    }
}

TEST(Switch, TogglesOnlyWhenEnabled)
{
    for (const bool enabled : {true, false}) {
        QList<bool> reported;
        OrvoSwitch sw(QStringLiteral("shared.active"), false, true, false, enabled);
        QObject::connect(&sw, &OrvoSwitch::toggled, &sw, [&](bool v) { reported.append(v); });
        sw.resize(450, 56);
        // Sent straight to the switch, halfway down its height of 56 and near its left edge. The
        // switch starts off, so after one click its value equals `enabled`, and a disabled one
        // reports nothing.
        QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(20, 28));
        EXPECT_EQ(sw.value(), enabled);
        EXPECT_EQ(reported, enabled ? QList<bool>{true} : QList<bool>{});
    }
}

} // namespace
} // namespace halix::ui
