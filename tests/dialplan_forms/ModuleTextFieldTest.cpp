// The text fields of module forms show why they refuse a text, as the site pages' fields do:
// each option of a text control reaches the kit's field, a refused text keeps its message
// through a language change made in place, and the form stores nothing of it.

#include "FormFixture.h"

#include "components/AppTheme.h"
#include "components/OrvoTextField.h"
#include "components/OutlinedField.h"
#include "components/dialplan/ModuleConfigView.h"
#include "components/dialplan/ModuleControlWidget.h"
#include "models/dialplan/form/ModuleFormFields.h"
#include "models/dialplan/module/classic/wait/WaitModule.h"
#include "models/dialplan/module/conditional/smart_rai/SmartRAIModule.h"
#include "support/EnglishTable.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace halix::test {
namespace {

// The editor a user types in.
QWidget* editorOf(ui::OrvoTextField& field)
{
    // A field has either a line editor or a text editor, and lineEdit is null for the second kind.
    // The cast gives both branches the common type QWidget, which the conditional needs.
    return field.lineEdit() ? static_cast<QWidget*>(field.lineEdit()) : field.textEdit();
}

// Selects the whole text and deletes it, then leaves the field.
void empty(ui::OrvoTextField& field)
{
    QWidget* editor = editorOf(field);
    editor->setFocus();
    if (field.lineEdit())
        field.lineEdit()->selectAll();
    else
        field.textEdit()->selectAll();
    // A real key press goes through the editor as a user's edit does, which setting the text from
    // code would not.
    QTest::keyClick(editor, Qt::Key_Backspace);
    // Leaving the field belongs to the action tested, since a check may run when the focus goes.
    editor->clearFocus();
}

// One mandatory control of the smart menu: the page it stands on, its id, and how to read its
// value back from the stored module.
struct MandatoryCase
{
    const char* name;
    int page;
    // An output's control carries its index in the id, as in choices[0].name.
    const char* id;
    // A plain function pointer, which works because the lambdas given below capture nothing.
    QString (*stored)(const SmartRAIModule&);
};

std::ostream& operator<<(std::ostream& os, const MandatoryCase& c)
{
    return os << c.name;
}

// Opens the form view on a dialplan holding one smart menu and gives the tests access to the field
// under test and to the module as stored. The view works on the container and its selection, so
// both must outlive it.
class SmartMenuMandatoryField : public ::testing::TestWithParam<MandatoryCase>
{
protected:
    void SetUp() override
    {
        auto menu = std::make_shared<SmartRAIModule>(QStringLiteral("Acme"), QStringLiteral("S"), 1, 1);
        menu->aiName = QStringLiteral("Ava");
        // Two outputs give the form a page for each. Their texts are filled in because the test
        // needs a value that could be lost; the company name comes from the constructor.
        for (int i = 0; i < 2; ++i) {
            SmartRAIChoice choice;
            choice.key = QString::number(i);
            choice.name = QStringLiteral("Sales %1").arg(i);
            choice.explain = QStringLiteral("Buying %1").arg(i);
            choice.example = QStringLiteral("I want %1").arg(i);
            menu->choices.append(choice);
        }
        selection = &selectOnlyDialplan(container, {menu});
        view = std::make_unique<ui::ModuleConfigView>(container, *selection, *selection, QStringLiteral("S"));
        view->resize(900, 600);
        view->show();
        // Qt gives the keyboard focus to a widget only in the active window, and the tests type
        // and leave fields.
        QApplication::setActiveWindow(view.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    // Closes the view while the container, the selection and the language table are still there.
    void TearDown() override { view.reset(); }

    const SmartRAIModule& stored() const
    {
        // Looked up again on each call, because a stored change can put another module object in
        // the dialplan.
        return dynamic_cast<const SmartRAIModule&>(*selection->selectedDialplan()->modules.first());
    }
    ui::OrvoTextField* field() const
    {
        // Null when the form has no such control or when it is not a text field, so the test
        // asserts the result before use.
        return dynamic_cast<ui::OrvoTextField*>(view->controlWidget(QString::fromLatin1(GetParam().id)));
    }

    EnglishTable english;
    state::Container container;
    DialplansSelectionController* selection = nullptr;
    std::unique_ptr<ui::ModuleConfigView> view;
};

TEST_P(SmartMenuMandatoryField, AnEmptiedFieldSaysWhyInTheLanguageShownAndStoresNothing)
{
    const MandatoryCase& c = GetParam();
    // The field must be on the page shown, as a hidden widget does not take the focus.
    view->setCurrentPage(c.page);
    ui::OrvoTextField* shown = field();
    ASSERT_TRUE(shown);
    const QString before = c.stored(stored());
    // An empty start value would make the later checks for an unchanged value meaningless.
    ASSERT_FALSE(before.isEmpty());

    empty(*shown);
    EXPECT_EQ(shown->errorText(), QStringLiteral("This field is required"));
    // Reports may still be waiting in the view. Flushing them first makes sure the old value stays
    // because the text was refused, not because the report was still on its way.
    view->flushPendingReports();
    EXPECT_EQ(c.stored(stored()), before);

    {
        // The form is built again in the new language: the refused text and its message stay.
        LanguageTable german("de");
        ui::retranslateAllWidgets();
        view->rebuildNow();
        // The rebuild has to keep the same widget, since a new one would have lost both the
        // refused text and its message.
        ASSERT_EQ(field(), shown);
        // The field stays empty although the module still holds the old value, so the rebuild must
        // not write that value back over what the user did.
        EXPECT_EQ(shown->text(), QString());
        EXPECT_EQ(shown->errorText(), QStringLiteral("Dieses Feld ist erforderlich"));
        EXPECT_EQ(c.stored(stored()), before);
    }
    // The German table ended with the block, so the widgets are translated once more for the table
    // now in effect.
    ui::retranslateAllWidgets();

    // A text typed after it is stored again.
    editorOf(*shown)->setFocus();
    // The field is still empty, so the stored text must be exactly New. The message has to go as
    // the text becomes valid, before any flush.
    QTest::keyClicks(editorOf(*shown), QStringLiteral("New"));
    EXPECT_EQ(shown->errorText(), QString());
    view->flushPendingReports();
    EXPECT_EQ(c.stored(stored()), QStringLiteral("New"));
}

// Page 1 holds the assistant and the company, and output i stands on page 2 + i, so choices[1] is
// on page 3. An output text that is absent reads as empty, which the test's check on the start
// value would catch.
INSTANTIATE_TEST_SUITE_P(
    Fields, SmartMenuMandatoryField,
    ::testing::Values(MandatoryCase{"AssistantName", 1, "aiName", [](const SmartRAIModule& m) { return m.aiName; }},
                      MandatoryCase{"Company", 1, "companyName", [](const SmartRAIModule& m) { return m.companyName; }},
                      MandatoryCase{"Output0Label", 2, "choices[0].name",
                                    [](const SmartRAIModule& m) { return m.choices[0].name.value_or(QString()); }},
                      MandatoryCase{"Output0Explanation", 2, "choices[0].explain",
                                    [](const SmartRAIModule& m) { return m.choices[0].explain.value_or(QString()); }},
                      MandatoryCase{"Output0Example", 2, "choices[0].example",
                                    [](const SmartRAIModule& m) { return m.choices[0].example.value_or(QString()); }},
                      MandatoryCase{"Output1Label", 3, "choices[1].name",
                                    [](const SmartRAIModule& m) { return m.choices[1].name.value_or(QString()); }},
                      MandatoryCase{"Output1Explanation", 3, "choices[1].explain",
                                    [](const SmartRAIModule& m) { return m.choices[1].explain.value_or(QString()); }},
                      MandatoryCase{"Output1Example", 3, "choices[1].example",
                                    [](const SmartRAIModule& m) { return m.choices[1].example.value_or(QString()); }}),
    [](const auto& info) { return std::string(info.param.name); });

// One option of a text control, and what the kit's field does with it.
struct OptionCase
{
    const char* name;
    // Changes the control before the widget is made from it.
    void (*set)(ModuleControl&);
    // Works on the finished field, in a window that is shown and active, so it can type.
    void (*check)(ui::OrvoTextField&);
};

std::ostream& operator<<(std::ostream& os, const OptionCase& c)
{
    return os << c.name;
}

class ModuleTextOption : public ::testing::TestWithParam<OptionCase>
{
};

TEST_P(ModuleTextOption, ReachesTheKitField)
{
    EnglishTable english;
    state::Container container;
    QWidget window;
    // Each case starts from the text 5, which the typed digits below are added to.
    ModuleControl control = ModuleFormFields::textField(QStringLiteral("value"), QStringLiteral("shared.value"),
                                                        QStringLiteral("5"), nullptr);
    // Has to come before create and update, which both receive the control with the option set.
    GetParam().set(control);
    // Declared after the window and therefore destroyed before it.
    const auto made = ui::ModuleControlWidget::create(container, control, &window);
    made->update(control);
    auto* field = dynamic_cast<ui::OrvoTextField*>(made->widget());
    ASSERT_TRUE(field);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    GetParam().check(*field);
}

// Each pair sets one option on the control and looks for its effect in the field: a message, a cut
// text, an echo mode, another editor or a label shown as given.
INSTANTIATE_TEST_SUITE_P(
    Options, ModuleTextOption,
    ::testing::Values(
        OptionCase{"Mandatory", [](ModuleControl& c) { c.mandatory = true; },
                   [](ui::OrvoTextField& f) {
                       empty(f);
                       EXPECT_EQ(f.errorText(), QStringLiteral("This field is required"));
                   }},
        OptionCase{"Validators", [](ModuleControl& c) { c.validators = {integerValidator(0, 10)}; },
                   [](ui::OrvoTextField& f) {
                       f.lineEdit()->setFocus();
                       // Typed after the 5 this makes 50, above the upper limit of 10.
                       QTest::keyClicks(f.lineEdit(), QStringLiteral("0"));
                       EXPECT_EQ(f.errorText(), QStringLiteral("The value is too large"));
                   }},
        OptionCase{"MaxLength", [](ModuleControl& c) { c.maxLength = 3; },
                   [](ui::OrvoTextField& f) {
                       f.lineEdit()->setFocus();
                       // With the 5 already there, the 6 and 7 fill the three places, and the 8
                       // and 9 are dropped.
                       QTest::keyClicks(f.lineEdit(), QStringLiteral("6789"));
                       EXPECT_EQ(f.text(), QStringLiteral("567"));
                   }},
        OptionCase{"Secret", [](ModuleControl& c) { c.secret = true; },
                   [](ui::OrvoTextField& f) { EXPECT_EQ(f.lineEdit()->echoMode(), QLineEdit::Password); }},
        OptionCase{"Lines", [](ModuleControl& c) { c.lines = 3; },
                   [](ui::OrvoTextField& f) {
                       // With three lines the field uses the text editor, and the start text must
                       // arrive there as well.
                       ASSERT_TRUE(f.textEdit());
                       EXPECT_EQ(f.textEdit()->toPlainText(), QStringLiteral("5"));
                   }},
        OptionCase{"VerbatimLabel",
                   [](ModuleControl& c) {
                       // With translateLabel off the text is shown as it stands and not looked up
                       // as a key, so the frame must carry exactly this word.
                       c.label = QStringLiteral("Exemple");
                       c.translateLabel = false;
                   },
                   [](ui::OrvoTextField& f) { EXPECT_EQ(f.frame()->label(), QStringLiteral("Exemple")); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The form stores only what the field's checks accept.
TEST(ModuleTextChecks, TheFormRefusesWhatTheControlsChecksRefuse)
{
    auto wait = std::make_shared<WaitModule>(QStringLiteral("W"), 1, 1);
    ModuleControl label = ModuleFormFields::labelField(*wait);
    // The check is added to the control and not to the module, so a refusal shows that apply asks
    // the control of the form it is given.
    label.validators = {integerValidator(0, 10)};
    ModuleConfig form;
    form.pages = {{QStringLiteral("shared.general"), true, {label}}};
    const Dialplan dialplan = dialplanOf({wait});
    // 11 lies above the limit of 10 and gives null; 7 lies within 0 to 10 and is written to the
    // label.
    EXPECT_FALSE(ModuleFormChange::apply(form, *wait, dialplan, QStringLiteral("label"), QStringLiteral("11")));
    const ModulePtr changed =
        ModuleFormChange::apply(form, *wait, dialplan, QStringLiteral("label"), QStringLiteral("7"));
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->label, QStringLiteral("7"));
}

} // namespace
} // namespace halix::test
