// A user's action that sets values anew replaces the edit a field holds, refused or still waiting
// for its quiet period: the field shows the stored value without an error, and the edit never
// reaches the store. A value published again for another reason keeps the edit. Through the real
// window against the local operator service.
#include "EditsInWindow.h"

#include "components/dialplan/DialplanEditorDetailsContainer.h"
#include "components/dialplan/ModuleConfigView.h"
#include "components/dialplan/ModuleFormSlot.h"
#include "components/dialplan/ModuleView.h"
#include "components/velmira/VelmiraContainer.h"
#include "controllers/company/TreeController.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/DialplanEditorController.h"
#include "controllers/site/internal_codes/FunctionKeysController.h"
#include "controllers/velmira/VelmiraController.h"
#include "support/ManualTimer.h"

namespace halix::test {
namespace {

class Screens;

// How the field holds its edit when the action comes.
enum class HeldEdit { refused, waiting };

// An action that sets values anew, pressed as a user does, on the field it concerns.
struct RenewAction
{
    const char* name;
    Account account;
    // Shows the field's screen; for a refused edit, also makes what the action needs to be offered.
    void (*open)(Screens&, HeldEdit);
    // The field as shown now.
    ui::OrvoFieldBase* (*field)(Screens&);
    const char* refused; // typed over the field's text, refused by its checks
    const char* waiting; // typed over the field's text, valid
    void (*press)(Screens&);
    // The value in the store.
    QString (*stored)(Screens&);
    const char* renewed; // the value the action stores, which the field shows after it
};

struct RenewCase
{
    const RenewAction* action;
    HeldEdit edit;
};

// The screens of the fields, and the stores of their values.
class Screens : public EditsInWindow
{
public:
    // Types `text` over the field's text as a user does.
    static void typeOver(ui::OrvoFieldBase* into, const char* text)
    {
        QLineEdit* line = into->lineEdit();
        QTest::mouseClick(line, Qt::LeftButton);
        line->selectAll();
        if (*text)
            QTest::keyClicks(line, QString::fromUtf8(text));
        else
            QTest::keyClick(line, Qt::Key_Backspace);
    }

    // Clicks the visible button of that name in the modal dialog of that name.
    void answer(const char* dialog, const char* button)
    {
        QWidget* shownDialog = shown(QString::fromLatin1(dialog));
        ASSERT_TRUE(shownDialog) << dialog;
        auto* pressed = shownDialog->findChild<QAbstractButton*>(QString::fromLatin1(button));
        ASSERT_TRUE(pressed) << button;
        QTest::mouseClick(pressed, Qt::LeftButton);
    }

    bool openInternalCodes() { return tapMenuLine(QStringLiteral("internal_codes")); }
    void switchToGerman() { setLanguage(Language::de); }
    // Another code of the same map changes: every field of the box is given its value again.
    void changeAnotherCode()
    {
        container.get(functionKeysControllerProvider).updateOne(QStringLiteral("park"), QStringLiteral("*19"));
    }

    ui::OrvoFieldBase* treeNameField()
    {
        auto* view = app->pageWidget() ? app->pageWidget()->findChild<ui::ChainPageView*>() : nullptr;
        auto* tab = view ? view->findChild<ui::TreeGeneralTab*>() : nullptr;
        return tab ? tab->nameField() : nullptr;
    }

    // The editor of "Support" showing the assistant's proposal, which gives its third module
    // another label.
    void openProposal()
    {
        editor = openEditorFromDialplansPage(QStringLiteral("Support"));
        ASSERT_TRUE(editor);
        auto& selection = container.get(dialplansSelectionControllerProvider);
        const std::optional<Dialplan> old = selection.selectedDialplan();
        ASSERT_TRUE(old);
        Dialplan proposal = *old;
        for (ModulePtr& module : proposal.modules)
            if (module->name == QLatin1String("Module3"))
                module = module->withLabel(QStringLiteral("Appel Bob"));
        selection.updateState(proposal);
        auto& velmira = container.get(velmiraControllerProvider);
        VelmiraStatus s = velmira.get();
        s.isOpened = true;
        s.oldDialplan = old;
        s.dialplanPropositionMode = true;
        velmira.updateState(std::move(s));
        processEvents(5);
    }

    // The label field of the proposal's third module, its card opened when closed.
    ui::OrvoFieldBase* proposedLabel()
    {
        if (!editor)
            return nullptr;
        auto& states = container.get(dialplanEditorControllerProvider);
        if (editor->details()->kind() != ui::DialplanEditorDetailsContainer::Kind::Module) {
            const std::optional<Dialplan> dialplan =
                container.get(dialplansSelectionControllerProvider).selectedDialplan();
            for (const ModulePtr& m : dialplan->modules)
                if (m->name == QLatin1String("Module3"))
                    states.addState(std::make_shared<const ModuleDetailDES>(false, m, 0));
            processEvents(5);
        }
        ui::ModuleView* view = editor->details()->moduleView();
        if (!view)
            return nullptr;
        view->form()->view()->rebuildNow();
        return qobject_cast<ui::OrvoFieldBase*>(view->form()->view()->controlWidget(QStringLiteral("label")));
    }

    QString storedLabel()
    {
        const std::optional<Dialplan> dialplan = container.get(dialplansSelectionControllerProvider).selectedDialplan();
        for (const ModulePtr& m : dialplan->modules)
            if (m->name == QLatin1String("Module3"))
                return m->label.value_or(QString());
        return QStringLiteral("(no module)");
    }

    void cancelProposal()
    {
        QTest::mouseClick(editor->findChild<ui::VelmiraContainer*>()->cancelButton(), Qt::LeftButton);
    }

    ui::DialplanEditor* editor = nullptr;

    QString functionKey(const char* key)
    {
        return container.get(functionKeysControllerProvider).get().value(QString::fromLatin1(key)).value_or(QString());
    }

    std::optional<TreeChildData> lyon()
    {
        return container.get(treeDataControllerProvider).dataFor(QStringLiteral("sbx-site-lyon"));
    }
};

const RenewAction kCodesReset{
    "internal_codes_reset",
    Account::site,
    [](Screens& t, HeldEdit) { ASSERT_TRUE(t.openInternalCodes()); },
    [](Screens& t) { return t.field("intercept"); },
    "ab",
    "*81",
    [](Screens& t) {
        t.tap("resetButton");
        t.answer("resetDialog", "validateButton");
    },
    [](Screens& t) { return t.functionKey("intercept"); },
    "*8",
};

const RenewAction kTreeIgnore{
    "tree_guard_ignore",
    Account::company,
    [](Screens& t, HeldEdit edit) {
        ui::TreeGeneralTab* tab = t.openLyon();
        ASSERT_TRUE(tab);
        // A refused name is no change: the guard asks about another one.
        if (edit == HeldEdit::refused) {
            ui::OrvoFieldBase* limit = tab->userLimitField();
            ASSERT_TRUE(limit);
            Screens::typeOver(limit, "12");
            limit->flushPendingReport();
            ASSERT_TRUE(t.lyon() && t.lyon()->hasChanged);
        }
    },
    [](Screens& t) { return t.treeNameField(); },
    "",
    "Atelier Sud",
    [](Screens& t) {
        // The row of the node shown: its details load again.
        ASSERT_TRUE(t.clickTreeRow(QStringLiteral("Atelier Martin Lyon")));
        t.answer("unsavedGuardDialog", "guardIgnoreButton");
        ASSERT_TRUE(waitUntil([&] { return t.lyon() && !t.lyon()->hasChanged; }));
    },
    [](Screens& t) { return t.lyon() ? t.lyon()->label : QStringLiteral("(no details)"); },
    "Atelier Martin Lyon",
};

const RenewAction kProposalCancel{
    "assistant_cancel",
    Account::site,
    [](Screens& t, HeldEdit) { ASSERT_NO_FATAL_FAILURE(t.openProposal()); },
    [](Screens& t) { return t.proposedLabel(); },
    "",
    "Appel Carole",
    [](Screens& t) { t.cancelProposal(); },
    [](Screens& t) { return t.storedLabel(); },
    "",
};

class RenewedValues : public Screens, public testing::WithParamInterface<RenewCase>
{
public:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(signIn(GetParam().action->account));
    }
};

TEST_P(RenewedValues, TheFieldShowsTheStoredValueWithoutItsEdit)
{
    const RenewAction& action = *GetParam().action;
    const HeldEdit edit = GetParam().edit;
    ASSERT_NO_FATAL_FAILURE(action.open(*this, edit));
    ui::OrvoFieldBase* typedInto = action.field(*this);
    ASSERT_TRUE(typedInto) << "the field did not show";
    const QString renewed = QString::fromUtf8(action.renewed);
    // The quiet period lasts until the test lets it pass: only the action ends it.
    const std::shared_ptr<ManualTimer::State> quiet = ManualTimer::install(*typedInto);
    Screens::typeOver(typedInto, edit == HeldEdit::refused ? action.refused : action.waiting);
    if (edit == HeldEdit::refused) {
        ASSERT_FALSE(typedInto->errorText().isEmpty()) << "the edit was not refused";
    } else {
        ASSERT_TRUE(typedInto->hasPendingReport());
        ASSERT_TRUE(typedInto->errorText().isEmpty());
    }
    ASSERT_NE(typedInto->text(), renewed);

    ASSERT_NO_FATAL_FAILURE(action.press(*this));
    processEvents(5);
    quiet->elapse(); // a report still waiting would land now

    ui::OrvoFieldBase* shownField = action.field(*this);
    ASSERT_TRUE(shownField);
    EXPECT_EQ(action.stored(*this).toStdString(), renewed.toStdString()) << "the edit reached the store";
    EXPECT_EQ(shownField->text().toStdString(), renewed.toStdString());
    EXPECT_EQ(shownField->errorText().toStdString(), "");
    EXPECT_FALSE(shownField->hasPendingReport());
}

const RenewCase kRenewCases[] = {
    {&kCodesReset, HeldEdit::refused}, {&kCodesReset, HeldEdit::waiting},     {&kTreeIgnore, HeldEdit::refused},
    {&kTreeIgnore, HeldEdit::waiting}, {&kProposalCancel, HeldEdit::waiting},
};

INSTANTIATE_TEST_SUITE_P(Table, RenewedValues, testing::ValuesIn(kRenewCases), [](const auto& info) {
    return std::string(info.param.action->name) + (info.param.edit == HeldEdit::refused ? "_refused" : "_waiting");
});

// A value published again for another reason than a user's setting it anew.
struct Republish
{
    const char* name;
    void (*happen)(Screens&);
};

const Republish kLanguageChange{"language_change", [](Screens& t) { t.switchToGerman(); }};
const Republish kOtherCode{"other_code_changed", [](Screens& t) { t.changeAnotherCode(); }};

struct KeepCase
{
    const Republish* reason;
    HeldEdit edit;
};

class KeptEdits : public Screens, public testing::WithParamInterface<KeepCase>
{
public:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(signIn(Account::site));
    }
};

TEST_P(KeptEdits, TheFieldKeepsItsEdit)
{
    const HeldEdit edit = GetParam().edit;
    ASSERT_TRUE(openInternalCodes());
    ui::OrvoFieldBase* typedInto = field("intercept");
    ASSERT_TRUE(typedInto);
    const std::shared_ptr<ManualTimer::State> quiet = ManualTimer::install(*typedInto);
    const char* typed = edit == HeldEdit::refused ? kCodesReset.refused : kCodesReset.waiting;
    typeOver(typedInto, typed);

    GetParam().reason->happen(*this);
    processEvents(5);

    EXPECT_EQ(typedInto->text().toStdString(), typed);
    EXPECT_EQ(functionKey("intercept").toStdString(), "*8");
    if (edit == HeldEdit::refused) {
        EXPECT_EQ(typedInto->errorText(), ui::translate(QStringLiteral("validators.enter_valid_internal_code")));
        EXPECT_FALSE(quiet->pending());
    } else {
        EXPECT_EQ(typedInto->errorText().toStdString(), "");
        ASSERT_TRUE(quiet->elapse()) << "the edit no longer waits";
        EXPECT_EQ(functionKey("intercept").toStdString(), typed);
    }
}

const KeepCase kKeepCases[] = {
    {&kLanguageChange, HeldEdit::refused},
    {&kLanguageChange, HeldEdit::waiting},
    {&kOtherCode, HeldEdit::refused},
    {&kOtherCode, HeldEdit::waiting},
};

INSTANTIATE_TEST_SUITE_P(Table, KeptEdits, testing::ValuesIn(kKeepCases), [](const auto& info) {
    return std::string(info.param.reason->name) + (info.param.edit == HeldEdit::refused ? "_refused" : "_waiting");
});

} // namespace
} // namespace halix::test
