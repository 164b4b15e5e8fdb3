// Every screen of the console in each interface language at 1280 x 800: no visible label,
// button, tab or painted caption shows a text that does not fit its room, unless the text
// ends in "…"; no widget runs past what its container shows, no picture is cropped, no
// read-only field hides the start of its text; after a language switch no text stays in the
// previous language. The call log's date calendar is opened over its page. Each screen once more
// over the sample site with every record text long, with its deletion dialogs, the music usage
// confirmation and each combobox list opened.
#include "shell/ShellFixture.h"

#include "CutTextCheck.h"

#include "components/Buttons.h"
#include "components/ComboboxPopup.h"
#include "components/ElidedLabel.h"
#include "components/LanguagePicker.h"
#include "components/OrvoAppBar.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoDatePicker.h"
#include "components/OrvoRadialGauge.h"
#include "components/OrvoTextField.h"
#include "components/OutlinedField.h"
#include "components/PaintedCaptions.h"
#include "components/dialplan/DialplanCanvas.h"
#include "components/dialplan/DialplanEditorDialogs.h"
#include "components/dialplan/ModuleConfigView.h"
#include "components/dialplan/ModuleFormSlot.h"
#include "components/dialplan/ModuleView.h"
#include "components/dialplan/PageArrowButton.h"
#include "components/music/MusicManager.h"
#include "components/music/MusicPicker.h"
#include "components/velmira/VelmiraBubble.h"
#include "components/velmira/VelmiraContainer.h"
#include "constants/DialplanEditorTheme.h"
#include "controllers/AccountConfigController.h"
#include "controllers/LanguageController.h"
#include "controllers/OptionsController.h"
#include "controllers/music/MusicController.h"
#include "controllers/music/MusicSelectionController.h"
#include "controllers/selection/site/CallLogSelectionController.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/DialplanEditorController.h"
#include "controllers/site/DialplansController.h"
#include "controllers/velmira/VelmiraController.h"
#include "i18n/Translation.h"
#include "models/Language.h"
#include "models/dialplan/ModuleTypeTable.h"
#include "models/dialplan/module/classic/extended_queue/ExtendedQueueModule.h"
#include "models/dialplan/module/classic/group/GroupModule.h"
#include "models/dialplan/module/conditional/advanced_rai/AdvancedRAIModule.h"
#include "models/dialplan/module/conditional/office_hours/OfficeHoursModule.h"
#include "models/dialplan/module/conditional/outbound_api/OutboundAPIModule.h"
#include "models/dialplan/module/conditional/rai/RAIModule.h"
#include "models/dialplan/module/conditional/smart_rai/SmartRAIModule.h"
#include "pages/abstract/ChainPageView.h"
#include "pages/abstract/TablePage.h"
#include "pages/company/AddCompanyDialog.h"
#include "pages/company/TreeDetail.h"
#include "pages/company/tabs/TreeGeneralTab.h"
#include "pages/utilities/CallLogDetail.h"
#include "support/LongRecordTexts.h"
#include "utils/dialplan/editor/DialplanEditorLayout.h"
#include "utils/music/MusicUtils.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>

namespace halix::test {
namespace {

// The labels of the visible fields under `root` that are cut with "…" to fit their frame.
QStringList elidedFieldLabels(const QWidget* root)
{
    QStringList elided;
    for (const ui::OutlinedField* field : root->findChildren<ui::OutlinedField*>()) {
        const auto* painted = dynamic_cast<const ui::PaintedCaptions*>(field->box());
        if (!field->isVisible() || !painted)
            continue;
        for (const ui::PaintedCaptions::Caption& caption : painted->paintedCaptions())
            if (endsElided(caption.text))
                elided.append(QStringLiteral("%1 \"%2\": needs %3 px, has %4 px")
                                  .arg(pathOf(field), field->label())
                                  .arg(field->widthForWholeLabel())
                                  .arg(field->box()->width()));
    }
    return elided;
}

int visibleGauges(const QWidget* root)
{
    const QList<ui::OrvoRadialGauge*> gauges = root->findChildren<ui::OrvoRadialGauge*>();
    return int(std::count_if(gauges.begin(), gauges.end(), [](const QWidget* g) { return g->isVisible(); }));
}

// An extended queue module with long field values, for the editor's form pages.
constexpr const char* kQueueModule =
    R"({"ModuleType":"ExtendedQueue","name":"CutTextQueue","label":"Queue","xPos":0.0,"yPos":0.0,)"
    R"("shared":false,"note":"","strategy":"fewestcalls","Predec":"","MaxTime":0,"MaxCall":0,)"
    R"("RingAgentTime":0,"Pause":0,"PauseAfterAgentHangup":0,"AnnounceFrequency":0,"Agents":[]})";

struct Screen
{
    const char* name;
    enum class Kind { Login, Site, Company } kind;
    const char* menuTitle; // the page to open from the menu, if any
};

const QList<Screen> kScreens = {
    {"login", Screen::Kind::Login, nullptr},
    // The sign-in page after a sign-out, with the company's logo.
    {"login_after_sign_out", Screen::Kind::Site, nullptr},
    {"site_home", Screen::Kind::Site, nullptr},
    {"global", Screen::Kind::Site, "global"},
    {"devices", Screen::Kind::Site, "devices"},
    {"users", Screen::Kind::Site, "users"},
    {"groups", Screen::Kind::Site, "groups"},
    {"conferences", Screen::Kind::Site, "conferences"},
    {"contacts", Screen::Kind::Site, "contacts"},
    {"hotel", Screen::Kind::Site, "hotel"},
    {"dialplans", Screen::Kind::Site, "dialplans"},
    {"editor", Screen::Kind::Site, nullptr},
    // Every page of the card of each module type, half of the types in each.
    {"cards_1", Screen::Kind::Site, nullptr},
    {"cards_2", Screen::Kind::Site, nullptr},
    {"inbound_routes", Screen::Kind::Site, "inbound_routes"},
    {"internal_codes", Screen::Kind::Site, "internal_codes"},
    {"favourites", Screen::Kind::Site, "favourites"},
    {"config_summary", Screen::Kind::Site, "config_summary"},
    {"call_log", Screen::Kind::Site, "call_log"},
    // The music picker of the global settings opened over a long name, then the music library
    // with that file selected.
    {"music_library", Screen::Kind::Site, "global"},
    {"preferences", Screen::Kind::Site, nullptr},
    {"extended_queue_form", Screen::Kind::Site, nullptr},
    // A smart voice menu's card with mandatory fields emptied, their messages shown.
    {"smart_menu_emptied", Screen::Kind::Site, nullptr},
    // The unsaved-changes prompt, as signing out and closing the window show it.
    {"unsaved_prompt_sign_out", Screen::Kind::Site, nullptr},
    {"unsaved_prompt_quit", Screen::Kind::Site, nullptr},
    {"company_home", Screen::Kind::Company, nullptr},
    {"tree", Screen::Kind::Company, "shared.company"},
    // Each tab of a node of each level of the company tree.
    {"tree_provider", Screen::Kind::Company, nullptr},
    {"tree_reseller", Screen::Kind::Company, nullptr},
    {"tree_client", Screen::Kind::Company, nullptr},
    {"tree_site", Screen::Kind::Company, nullptr},
};

// The pages whose selected record has a deletion dialog.
const QStringList kDeletingScreens = {QStringLiteral("users"),       QStringLiteral("groups"),
                                      QStringLiteral("conferences"), QStringLiteral("hotel"),
                                      QStringLiteral("dialplans"),   QStringLiteral("inbound_routes")};

// The nodes to open, from the top, to reach the node of a tree level's screen.
QStringList treeChain(const QString& screen)
{
    const QStringList chain = {QStringLiteral("Nord Telecom"), QStringLiteral("Seine Reseau"),
                               QStringLiteral("Atelier Martin"), QStringLiteral("Atelier Martin Paris")};
    const QStringList levels = {QStringLiteral("tree_provider"), QStringLiteral("tree_reseller"),
                                QStringLiteral("tree_client"), QStringLiteral("tree_site")};
    return chain.mid(0, levels.indexOf(screen) + 1);
}

// A music of the library whose name is longer than any control that shows it.
const models::OrvoMusic kLongMusic{
    900,
    QStringLiteral("a very long music file name for the reception hold queue of the main office building, "
                   "final mix version two.mp3"),
    65};

bool isCards(const QString& screen)
{
    return screen.startsWith(QLatin1String("cards_"));
}

bool isSmartMenu(const QString& screen)
{
    return screen == QLatin1String("smart_menu_emptied");
}

// Screens in the editor's window, which covers the preferences: the language is switched as the
// preferences switch it, by the screen's own check.
bool switchesInEditor(const QString& screen)
{
    return isCards(screen) || isSmartMenu(screen);
}

bool isUnsavedPrompt(const QString& screen)
{
    return screen.startsWith(QLatin1String("unsaved_prompt_"));
}

// The translation table of an interface language, read once.
const QHash<QString, QString>& tableOf(Language language)
{
    static QHash<Language, QHash<QString, QString>> tables;
    auto it = tables.find(language);
    if (it == tables.end()) {
        AppLocalizations table(languageName(language));
        table.load();
        it = tables.insert(language, table.table());
    }
    return *it;
}

// A module of the type with its list empty and, where the type has a list, one with entries:
// voice-menu keys, advanced-menu entries, office-hours slots, outbound API rows, queue agents,
// group members.
QList<std::pair<QString, ModulePtr>> cardModules(const ModuleTypeEntry& type, const QStringList& usernames)
{
    const ModulePtr templ = type.makeTemplate();
    std::shared_ptr<DialplanModule> empty = templ->clone();
    std::shared_ptr<DialplanModule> filled = templ->clone();
    bool hasList = true;
    if (auto* menu = dynamic_cast<RAIModule*>(filled.get())) {
        dynamic_cast<RAIModule*>(empty.get())->allChoices.clear();
        menu->allChoices.clear();
        for (int key = 1; key <= 3; ++key)
            menu->allChoices.append({QString(), QString::number(key), QString()});
    } else if (auto* advanced = dynamic_cast<AdvancedRAIModule*>(filled.get())) {
        dynamic_cast<AdvancedRAIModule*>(empty.get())->allChoices.clear();
        advanced->allChoices = {{QStringLiteral("1"), QStringLiteral("sales department")},
                                {QStringLiteral("2"), QStringLiteral("technical support")},
                                {QStringLiteral("3"), QStringLiteral("accounting")}};
    } else if (auto* hours = dynamic_cast<OfficeHoursModule*>(filled.get())) {
        dynamic_cast<OfficeHoursModule*>(empty.get())->businessHours.clear();
        hours->businessHours = {BusinessTime{}, BusinessTime{true, QStringLiteral("Wednesday"), QStringLiteral("14:00"),
                                                             QStringLiteral("18:30")}};
    } else if (auto* api = dynamic_cast<OutboundAPIModule*>(filled.get())) {
        dynamic_cast<OutboundAPIModule*>(empty.get())->allVars.clear();
        APIVar first;
        first.varName = QStringLiteral("caller_name");
        APIVar second;
        second.varName = QStringLiteral("customer_reference");
        second.content = QStringLiteral("${EXTEN}");
        api->allVars = {first, second};
    } else if (auto* queue = dynamic_cast<ExtendedQueueModule*>(filled.get())) {
        dynamic_cast<ExtendedQueueModule*>(empty.get())->agents.clear();
        queue->agents = usernames.mid(0, 2);
    } else if (auto* group = dynamic_cast<GroupModule*>(filled.get())) {
        dynamic_cast<GroupModule*>(empty.get())->allChild.clear();
        group->allChild.clear();
        for (const QString& username : usernames.mid(0, 2))
            group->allChild.append(GroupUser{username});
    } else {
        hasList = false;
    }
    QList<std::pair<QString, ModulePtr>> modules = {{QString(), empty}};
    if (hasList)
        modules.append({QStringLiteral(" with entries"), filled});
    return modules;
}

struct CutTextCase
{
    Language language;
    Screen screen;
    // Opened in English, then checked after each switch to another language through the
    // preferences (`language` unused).
    bool switched = false;
    // Over the sample site with every record text long, each combobox list opened in each state.
    bool longValues = false;
};

// The language of the run over long record texts: the one of the longest words.
constexpr Language kLongValuesLanguage = Language::de;

// The music of the sample site that the site uses (its hold music), which its removal asks about.
const QString kUsedMusic = QStringLiteral("attente.wav");

class CutTexts : public ShellTest, public testing::WithParamInterface<CutTextCase>
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (GetParam().longValues)
            makeRecordTextsLong(server);
        if (screen() == QLatin1String("music_library"))
            sampleSite(server).musics.append(FakeMusic{kLongMusic.musicId, kLongMusic.name, kLongMusic.duration, {}});
        ASSERT_NO_FATAL_FAILURE(start());
        app->resize(1280, 800);
        m_language = GetParam().switched ? Language::en : GetParam().language;
        container.get(languageControllerProvider).setLanguage(m_language);
        processEvents(5);
    }
    void TearDown() override
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != app.get() && window->isVisible())
                window->close();
        m_queueView.reset();
        m_kept.clear();
        ShellTest::TearDown();
    }

    QString language() const { return languageName(m_language); }
    QString screen() const { return QString::fromLatin1(GetParam().screen.name); }

    // Opens the page of a menu title and selects its table's first record, if it has one.
    void open(const QString& title)
    {
        ASSERT_TRUE(tapMenuLine(title)) << qPrintable(title);
        ASSERT_TRUE(waitUntil([&] { return shownTitle() == title && app->pageWidget(); })) << qPrintable(title);
        ASSERT_TRUE(waitForSettled("the records of " + title.toStdString()));
        auto* table = app->pageWidget()->findChild<QTableView*>();
        if (!table || table->model()->rowCount() == 0)
            return;
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(0, 0)).center());
        ASSERT_TRUE(waitForSettled("the first record of " + title.toStdString()));
    }

    // The detail of the call whose texts take the most room in the language shown, with its
    // gauges: each call is shown once and its detail's labels measured.
    void showCallWithLongestTexts()
    {
        auto* view = app->pageWidget()->findChild<ui::TablePageView<models::CallLog>*>();
        ASSERT_TRUE(view);
        ASSERT_TRUE(waitUntil([&] { return !view->shownRows().isEmpty(); }));
        auto& selection = container.get(callLogSelectionControllerProvider);
        const QList<models::CallLog> rows = view->shownRows();
        const auto show = [&](const models::CallLog& call) {
            if (!selection.get() || selection.get()->compareTo(call) != 0)
                selection.selectCallLog(call);
            return waitUntil([&] { return visibleGauges(app.get()) == 5; });
        };
        qsizetype longest = 0;
        int widest = -1;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            ASSERT_TRUE(show(rows[i]));
            processEvents();
            int width = 0;
            for (const QLabel* label : app->findChild<ui::CallLogDetail*>()->findChildren<QLabel*>())
                if (label->isVisible())
                    width += label->fontMetrics().horizontalAdvance(label->text());
            if (width > widest) {
                widest = width;
                longest = i;
            }
        }
        ASSERT_TRUE(show(rows[longest]));
        processEvents(5);
    }

    // The editor's module tablet showing an extended queue added to the first dialplan.
    void openQueueForm()
    {
        auto& dialplans = container.get(dialplansControllerProvider);
        ASSERT_TRUE(waitUntil([&] { return !dialplans.list().isEmpty(); }));
        auto& selection = container.get(dialplansSelectionControllerProvider);
        m_kept.push_back(selection.listen([] {}));
        m_kept.push_back(container.get(dialplanEditorControllerProvider).listen([] {}));
        selection.selectDialplan(dialplans.list().first());
        selection.addModule(DialplanModule::fromJson(json::Json::parse(kQueueModule)));
        processEvents(5);
        ASSERT_NO_FATAL_FAILURE(showQueuePage(0));
        m_queueView = std::make_unique<ui::ModuleView>(container, selection, QStringLiteral("CutTextQueue"));
        m_queueView->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_queueView.get()));
        processEvents(5);
    }

    void showQueuePage(int page)
    {
        const std::optional<Dialplan> dialplan = container.get(dialplansSelectionControllerProvider).selectedDialplan();
        ASSERT_TRUE(dialplan);
        ModulePtr queue;
        for (const ModulePtr& module : dialplan->modules)
            if (module->name == QLatin1String("CutTextQueue"))
                queue = module;
        ASSERT_TRUE(queue);
        auto& editor = container.get(dialplanEditorControllerProvider);
        editor.resetStates();
        editor.addState(std::make_shared<const ModuleDetailDES>(false, queue, page));
        processEvents(5);
    }

    // Checks the screen as it stands, then with each tab of its tab bars in turn.
    void checkEveryTab(QList<Cut>& cuts, const QString& state)
    {
        note(cuts, state);
        QList<QPointer<QTabBar>> bars;
        for (QTabBar* bar : app->findChildren<QTabBar*>())
            if (bar->isVisible() && bar->count() > 1)
                bars.append(bar);
        for (const QPointer<QTabBar>& bar : bars)
            for (int i = 0; bar && bar->isVisible() && i < bar->count(); ++i) {
                if (i == bar->currentIndex() || !bar->isTabEnabled(i))
                    continue;
                bar->setCurrentIndex(i);
                processEvents(5);
                note(cuts, QStringLiteral("%1 tab %2").arg(state).arg(i));
            }
    }

    // A picture of the window when HALIX_CUT_TEXT_SHOTS names a folder.
    void saveShot(const QString& state) const
    {
        const QString folder = qEnvironmentVariable("HALIX_CUT_TEXT_SHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        QWidget* window = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : app.get();
        if (m_queueView)
            window = m_queueView.get();
        const QString shown = GetParam().switched ? QStringLiteral("switched_") + screen() : screen();
        QString name = QStringLiteral("%1-%2-%3.png").arg(language(), shown, state);
        name.replace(QLatin1Char(' '), QLatin1Char('_')).replace(QLatin1Char('/'), QLatin1Char('-'));
        window->grab().save(QDir(folder).filePath(name));
    }

    // Chooses `language` in the preferences dialog, as a user does, and closes the dialog
    // unless it was open already. Over the editor, whose window covers the preferences, the
    // language is set as the dialog sets it.
    void switchLanguage(Language language)
    {
        m_stale = staleCandidates(tableOf(m_language), tableOf(language));
        // The sample site names its dialplans and modules in French: names, not translations.
        if (GetParam().screen.kind == Screen::Kind::Site)
            for (const Dialplan& dialplan : container.get(dialplansControllerProvider).list()) {
                m_stale.remove(dialplan.label);
                for (const ModulePtr& module : dialplan.modules)
                    m_stale.remove(DialplanEditorLayout::labelText(*module));
            }
        if (switchesInEditor(screen())) {
            container.get(languageControllerProvider).setLanguage(language);
            m_language = language;
            processEvents(5);
            return;
        }
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        const bool wasOpen = dialog != nullptr;
        if (!wasOpen) {
            QTest::mouseClick(app->appBar()->preferencesButton(), Qt::LeftButton);
            dialog = waitForModal<QDialog>();
            ASSERT_TRUE(dialog);
        }
        auto* picker = dialog->findChild<ui::LanguagePicker*>();
        ASSERT_TRUE(picker);
        picker->openPopup();
        processEvents();
        picker->popup()->choose(int(picker->languages().indexOf(language)));
        processEvents(5);
        ASSERT_EQ(picker->language(), language);
        if (!wasOpen) {
            dialog->reject();
            ASSERT_TRUE(waitUntil([] { return !QApplication::activeModalWidget(); }));
        }
        m_language = language;
        processEvents(5);
    }

    // Opens the screen of the case, signed in as it needs.
    void openScreen()
    {
        const Screen& shown = GetParam().screen;
        if (shown.kind == Screen::Kind::Site) {
            ASSERT_NO_FATAL_FAILURE(signInAsSite());
        } else if (shown.kind == Screen::Kind::Company) {
            ASSERT_NO_FATAL_FAILURE(signInAsCompany());
        }
        processEvents(5);
        if (shown.menuTitle) {
            ASSERT_NO_FATAL_FAILURE(open(QString::fromLatin1(shown.menuTitle)));
        } else if (screen() == QLatin1String("login_after_sign_out")) {
            menu()->logout();
            ASSERT_TRUE(waitUntil([&] { return shownPageId() == pages::kLoginPageId; }));
            processEvents(5);
        } else if (screen() == QLatin1String("preferences")) {
            QTest::mouseClick(app->appBar()->preferencesButton(), Qt::LeftButton);
            ASSERT_TRUE(waitForModal<QDialog>());
            processEvents(5);
        } else if (screen() == QLatin1String("extended_queue_form")) {
            ASSERT_NO_FATAL_FAILURE(openQueueForm());
            ASSERT_EQ(m_queueView->form()->pageCount(), 9);
        } else if (isUnsavedPrompt(screen())) {
            ASSERT_NO_FATAL_FAILURE(showUnsavedPrompt());
        } else if (screen() == QLatin1String("editor") || switchesInEditor(screen())) {
            auto& dialplans = container.get(dialplansControllerProvider);
            ASSERT_TRUE(waitUntil([&] { return !dialplans.list().isEmpty(); }));
            ASSERT_TRUE(openEditorFromDialplansPage(dialplans.list().first().label));
            processEvents(5);
        } else if (!treeChain(screen()).isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("shared.company")));
            for (const QString& label : treeChain(screen()))
                ASSERT_NO_FATAL_FAILURE(openTreeRow(label));
        }
    }

    // Edits the document, then signs out or closes the window: the prompt asks what to do.
    void showUnsavedPrompt()
    {
        auto& store = container.get(accountConfigControllerProvider);
        auto edited = std::make_shared<models::AccountConfig>(*store.value());
        edited->context = QStringLiteral("edited");
        store.setValue(edited);
        processEvents();
        if (screen() == QLatin1String("unsaved_prompt_sign_out"))
            menu()->logout();
        else
            app->close();
        ASSERT_TRUE(waitUntil([] {
            const QWidget* shown = QApplication::activeModalWidget();
            return shown && shown->objectName() == QLatin1String("unsavedChangesDialog");
        }));
        processEvents(5);
    }

    // Notes the cut texts of the visible windows, their paths prefixed with `state`; over long
    // record texts, then with each combobox list of the window in front opened in turn.
    void note(QList<Cut>& cuts, const QString& state)
    {
        saveShot(state);
        QList<Cut> found = cutTexts();
        if (GetParam().switched)
            found.append(staleTexts(m_stale));
        // A view lays out a bounded start of a record's text, with its own words.
        if (GetParam().longValues)
            found.append(unboundedTexts(2 * ui::kShownTextLength));
        for (Cut cut : found) {
            cut.path = state + QStringLiteral(" [%1]: ").arg(language()) + cut.path;
            cuts.append(cut);
        }
        if (GetParam().longValues && !m_inList)
            noteLists(cuts, state);
    }

    // Each combobox of the window the user looks at, in sight and enabled, with its list open.
    void noteLists(QList<Cut>& cuts, const QString& state)
    {
        QWidget* front = QApplication::activeModalWidget();
        QList<QPointer<ui::ComboboxField>> boxes;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && (!front || window == front))
                for (ui::ComboboxField* box : window->findChildren<ui::ComboboxField*>())
                    if (box->isVisible() && box->isEnabled() && !inSight(box, box->rect()).isEmpty())
                        boxes.append(box);
        m_inList = true;
        for (const QPointer<ui::ComboboxField>& box : boxes) {
            if (!box || !box->isVisible())
                continue;
            for (QWidget* w = box->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
                if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
                    scroll->ensureWidgetVisible(box);
                    break;
                }
            processEvents();
            box->openPopup();
            processEvents(5);
            note(cuts, state + QStringLiteral(", list of ") + pathOf(box));
            box->popup()->hide();
            processEvents();
        }
        m_inList = false;
    }

    // The text a record's `label` has in the case's site.
    QString recordText(const QString& label) const { return GetParam().longValues ? longRecordText(label) : label; }

    // The deletion dialog of the record the page shows, as its delete button opens it, then
    // closed. False when the page has no delete button for it.
    bool checkDeletion(QList<Cut>& cuts)
    {
        QAbstractButton* remove = nullptr;
        for (QAbstractButton* button : app->pageWidget()->findChildren<QAbstractButton*>())
            if ((button->objectName() == QLatin1String("deleteButton") ||
                 button->objectName() == QLatin1String("treeDeleteButton")) &&
                button->isVisible() && button->isEnabled())
                remove = button;
        if (!remove)
            return false;
        QTest::mouseClick(remove, Qt::LeftButton);
        QDialog* dialog = waitForModal<QDialog>();
        EXPECT_TRUE(dialog && dialog->objectName() == QLatin1String("deleteDialog"));
        if (!dialog)
            return false;
        processEvents(5);
        note(cuts, QStringLiteral("deletion"));
        dialog->reject();
        EXPECT_TRUE(waitUntil([] { return !QApplication::activeModalWidget(); }));
        processEvents(5);
        return true;
    }

    // Every page of the editor's details card of a module of each type of the case's half of
    // the table, one module at a time, each added to the open dialplan and removed after; a type
    // with a list is shown with its list empty and with entries. In a switched case the
    // language changes, to the next one in turn, before each page is checked.
    void checkModuleCards(QList<Cut>& cuts)
    {
        auto& selection = container.get(dialplansSelectionControllerProvider);
        auto& editor = container.get(dialplanEditorControllerProvider);
        QStringList usernames;
        if (const auto& document = container.get(accountConfigControllerProvider).get(); document && *document)
            for (const models::User& user : (**document).users.allUsers)
                usernames.append(user.username);
        const auto& table = moduleTypeTable();
        ASSERT_EQ(std::count_if(table.begin(), table.end(),
                                [](const ModuleTypeEntry& type) { return type.code != QLatin1String("Start"); }),
                  38);
        const int half = screen() == QLatin1String("cards_1") ? 0 : 1;
        const qsizetype middle = qsizetype(table.size()) / 2;
        QList<Language> languages = interfaceLanguages();
        languages.removeAll(Language::en);
        int types = 0;
        int made = 0;
        for (qsizetype i = half ? middle : 0; i < (half ? qsizetype(table.size()) : middle); ++i) {
            const ModuleTypeEntry& type = table[size_t(i)];
            if (type.code == QLatin1String("Start"))
                continue;
            ++types;
            for (const auto& [variant, shape] : cardModules(type, usernames)) {
                std::shared_ptr<DialplanModule> copy = shape->clone();
                copy->name = QStringLiteral("CutTextCard%1").arg(++made);
                const ModulePtr module = copy->withPosition(90, 80);
                selection.addModule(module);
                const QString name = DialplanEditorLayout::labelText(*module) + variant;
                int pages = 1;
                for (int page = 0; page < pages; ++page) {
                    editor.resetStates();
                    editor.addState(std::make_shared<const ModuleDetailDES>(false, module, page));
                    processEvents(5);
                    auto* config = app->findChild<ui::ModuleConfigView*>();
                    ASSERT_TRUE(config) << name.toStdString();
                    pages = config->pageCount();
                    ASSERT_EQ(config->currentPage(), page) << name.toStdString();
                    if (GetParam().switched) {
                        ASSERT_NO_FATAL_FAILURE(switchLanguage(languages[made % languages.size()]));
                    }
                    note(cuts, QStringLiteral("card of %1 page %2/%3").arg(name).arg(page + 1).arg(pages));
                }
                editor.resetStates();
                selection.removeModule(module->name);
                processEvents();
            }
        }
        EXPECT_GT(types, 0);
    }

    // A smart voice menu's card: the company emptied on its configuration page, then the label and
    // explanation of its first output. In a switched case the language changes in place to each
    // other language after each state.
    void checkSmartMenuEmptied(QList<Cut>& cuts)
    {
        auto menu =
            std::make_shared<SmartRAIModule>(QStringLiteral("Atelier Martin"), QStringLiteral("CutTextSmart"), 80, 80);
        for (int i = 0; i < 2; ++i) {
            SmartRAIChoice choice;
            choice.key = QString::number(i);
            choice.name = QStringLiteral("Customer service");
            choice.explain = QStringLiteral("The caller has a question about an order");
            choice.example = QStringLiteral("Where is my parcel?");
            menu->choices.append(choice);
        }
        ui::ModuleConfigView* config = showCard(menu, 1);
        ASSERT_TRUE(config);
        const auto emptyField = [&](const char* id) {
            auto* field = qobject_cast<ui::OrvoTextField*>(config->controlWidget(QString::fromLatin1(id)));
            ASSERT_TRUE(field) << id;
            QWidget* typing = field->lineEdit() ? static_cast<QWidget*>(field->lineEdit()) : field->textEdit();
            typing->setFocus();
            QTest::keySequence(typing, QKeySequence::SelectAll);
            QTest::keyClick(typing, Qt::Key_Backspace);
            typing->clearFocus();
            processEvents(5);
            ASSERT_FALSE(field->errorText().isEmpty()) << id;
        };
        const auto noteInEachLanguage = [&](const QString& state) {
            note(cuts, state);
            if (!GetParam().switched)
                return;
            for (Language language : interfaceLanguages()) {
                if (language == m_language)
                    continue;
                ASSERT_NO_FATAL_FAILURE(switchLanguage(language));
                note(cuts, state);
            }
        };
        ASSERT_NO_FATAL_FAILURE(emptyField("companyName"));
        ASSERT_NO_FATAL_FAILURE(noteInEachLanguage(QStringLiteral("smart menu, company emptied")));
        auto* card = app->findChild<ui::ModuleView*>();
        ASSERT_TRUE(card);
        card->nextButton()->click();
        processEvents(5);
        ASSERT_EQ(config->currentPage(), 2);
        ASSERT_NO_FATAL_FAILURE(emptyField("choices[0].name"));
        ASSERT_NO_FATAL_FAILURE(emptyField("choices[0].explain"));
        ASSERT_NO_FATAL_FAILURE(noteInEachLanguage(QStringLiteral("smart menu, output 0 emptied")));
        container.get(dialplanEditorControllerProvider).resetStates();
        container.get(dialplansSelectionControllerProvider).removeModule(menu->name);
        processEvents(5);
    }

    // Adds `module` to the open dialplan and shows page `page` of its card in the editor.
    ui::ModuleConfigView* showCard(const ModulePtr& module, int page)
    {
        container.get(dialplansSelectionControllerProvider).addModule(module);
        auto& editor = container.get(dialplanEditorControllerProvider);
        editor.resetStates();
        editor.addState(std::make_shared<const ModuleDetailDES>(false, module, page));
        processEvents(5);
        return app->findChild<ui::ModuleConfigView*>();
    }

    // The assistant of the editor opened, then with a proposal, then with the proposal beside
    // a module's card; the proposal is cancelled after.
    void checkAssistant(QList<Cut>& cuts)
    {
        auto* panel = app->findChild<ui::VelmiraContainer*>();
        ASSERT_TRUE(panel);
        ASSERT_TRUE(waitUntil([&] { return panel->isVisible(); }));
        const VelmiraStatus& status = container.get(velmiraControllerProvider).get();
        QTest::mouseClick(panel->bubble()->avatar(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return status.isOpened && panel->requestField()->isVisible(); }));
        processEvents(5);
        note(cuts, QStringLiteral("assistant open"));
        QWidget* field = panel->requestField()->textEdit() ? static_cast<QWidget*>(panel->requestField()->textEdit())
                                                           : panel->requestField()->lineEdit();
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("Answer then voicemail"));
        ASSERT_TRUE(panel->sendButton()->isEnabled());
        QTest::mouseClick(panel->sendButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return status.dialplanPropositionMode && panel->validateButton()->isVisible(); }));
        processEvents(5);
        note(cuts, QStringLiteral("assistant proposal"));
        const std::optional<Dialplan> shown = container.get(dialplansSelectionControllerProvider).selectedDialplan();
        ASSERT_TRUE(shown && !shown->modules.isEmpty());
        auto& editor = container.get(dialplanEditorControllerProvider);
        editor.addState(std::make_shared<const ModuleDetailDES>(false, shown->modules.last(), 0));
        processEvents(5);
        note(cuts, QStringLiteral("assistant proposal beside a card"));
        editor.resetStates();
        QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !status.dialplanPropositionMode; }));
        processEvents(5);
    }

    // A voice menu whose three choices lead to three modules (an odd number of outputs), in
    // view: its badges must leave its plate's name readable.
    void checkOddVoiceMenu(QList<Cut>& cuts)
    {
        auto& selection = container.get(dialplansSelectionControllerProvider);
        const ModulePtr end = terminalModuleTypes().front().makeTemplate();
        auto menu = std::make_shared<RAIModule>(QStringLiteral("CutTextMenu"), 60, 60);
        for (int i = 1; i <= 3; ++i) {
            std::shared_ptr<DialplanModule> target = end->clone();
            target->name = QStringLiteral("CutTextEnd%1").arg(i);
            selection.addModule(target->withPosition(58 + 2 * (i - 1), 64));
            menu->allChoices.append({QString(), QString::number(i), target->name});
        }
        selection.addModule(menu);
        processEvents(5);
        auto* canvas = app->findChild<ui::DialplanCanvas*>();
        ASSERT_TRUE(canvas);
        canvas->setViewTransform(QTransform::fromTranslate(canvas->width() / 2.0 - 60.5 * kDialplanCellSize,
                                                           canvas->height() / 3.0 - 60 * kDialplanCellSize));
        processEvents(5);
        note(cuts, QStringLiteral("voice menu with three choices"));
    }

    // A voice menu of a site allowing twelve keys, with keys 0 to 9 used and Add pressed twice
    // on its card: the rows of keys 10 and 11 show their keys as the others do.
    void checkVoiceMenuOfTwelve(QList<Cut>& cuts)
    {
        auto& options = container.get(optionsControllerProvider);
        const Options before = options.get();
        Options twelve = before;
        twelve.rai = 12;
        options.set(twelve);
        auto menu = std::make_shared<RAIModule>(QStringLiteral("CutTextTwelve"), 70, 60);
        for (int key = 0; key <= 9; ++key)
            menu->allChoices.append({QString(), QString::number(key), QString()});
        ui::ModuleConfigView* config = showCard(menu, 1);
        ASSERT_TRUE(config);
        for (int press = 0; press < 2; ++press) {
            auto* add = qobject_cast<ui::LabeledActionButton*>(config->controlWidget(QStringLiteral("add")));
            ASSERT_TRUE(add && add->isEnabled());
            QTest::mouseClick(add, Qt::LeftButton);
            config->rebuildNow();
            processEvents(5);
        }
        for (int key = 10; key <= 11; ++key) {
            auto* box =
                qobject_cast<ui::ComboboxField*>(config->controlWidget(QStringLiteral("allChoices[%1].key").arg(key)));
            ASSERT_TRUE(box) << "the key box of " << key;
            auto* label = box->frame()->box()->findChild<ui::ElidedLabel*>();
            ASSERT_TRUE(label);
            EXPECT_EQ(label->text(), QString::number(key)) << "the key box of " << key;
        }
        note(cuts, QStringLiteral("voice menu of twelve keys"));
        container.get(dialplanEditorControllerProvider).resetStates();
        container.get(dialplansSelectionControllerProvider).removeModule(menu->name);
        options.set(before);
        processEvents(5);
    }

    // The deletion dialog of the first module of the open dialplan that has a label (the one the
    // editor's menu and card open), then closed.
    void checkModuleDeletion(QList<Cut>& cuts)
    {
        const std::optional<Dialplan> shown = container.get(dialplansSelectionControllerProvider).selectedDialplan();
        ASSERT_TRUE(shown);
        ModulePtr labelled;
        for (const ModulePtr& module : shown->modules)
            if (!labelled && module->label && !module->label->isEmpty())
                labelled = module;
        ASSERT_TRUE(labelled);
        auto* editor = app->findChild<ui::DialplanEditor*>();
        ASSERT_TRUE(editor);
        QPointer<ui::ConfirmationDialog> dialog(
            ui::DialplanEditorDialogs::moduleDeleteConfirmation(container, labelled, editor));
        ASSERT_TRUE(waitUntil([&] { return dialog && dialog->isVisible(); }));
        processEvents(5);
        note(cuts, QStringLiteral("module deletion"));
        dialog->reject();
        processEvents(5);
    }

    // The company tree below the origin: the add-company dialog of a client after its sales
    // model is changed to channels, then a site's tabs.
    void checkTreeStates(QList<Cut>& cuts)
    {
        for (const char* label : {"Nord Telecom", "Seine Reseau", "Atelier Martin"})
            ASSERT_NO_FATAL_FAILURE(openTreeRow(QString::fromLatin1(label)));
        QTest::mouseClick(app->pageWidget()->findChild<QWidget*>(QStringLiteral("addButton")), Qt::LeftButton);
        ui::AddCompanyDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            dialog = app->findChild<ui::AddCompanyDialog*>();
            return dialog && dialog->isVisible() && dialog->salesModelField();
        }));
        processEvents(5);
        note(cuts, QStringLiteral("add company"));
        dialog->salesModelField()->openPopup();
        processEvents();
        dialog->salesModelField()->popup()->choose(1); // channels
        processEvents(5);
        ASSERT_EQ(dialog->salesModelField()->value(), 4);
        note(cuts, QStringLiteral("add company by channels"));
        dialog->window()->close();
        processEvents(5);
        ASSERT_NO_FATAL_FAILURE(openTreeRow(QStringLiteral("Atelier Martin Lyon")));
        checkEveryTab(cuts, QStringLiteral("site"));
    }

    // Clicks the tree list's row of `label` and waits for its details.
    void openTreeRow(const QString& label)
    {
        auto* chain = app->pageWidget()->findChild<ui::ChainPageView*>();
        for (const TreeChild& node : chain->shownChain())
            if (node.label == recordText(label))
                return; // open already
        QTableView* list = chain->list();
        QAbstractItemModel* model = list->model();
        int row = -1;
        ASSERT_TRUE(waitUntil([&] {
            for (int i = 0; i < model->rowCount() && row < 0; ++i)
                if (model->index(i, 0).data(Qt::DisplayRole).toString() == recordText(label))
                    row = i;
            return row >= 0;
        })) << label.toStdString();
        const QModelIndex index = model->index(row, 0);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        ASSERT_TRUE(waitUntil([&] {
            auto* detail = app->pageWidget()->findChild<ui::TreeDetail*>();
            return detail && detail->findChild<ui::TreeGeneralTab*>() && !detail->tabs()->tabText(0).isEmpty();
        }));
        processEvents(5);
    }

    // The first music picker of the page: the long music chosen in its list, the list opened
    // again over it; then the library dialog that the picker opens, with that music selected.
    // Both are closed after.
    void checkMusicLibrary(QList<Cut>& cuts)
    {
        ui::MusicPicker* picker = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (ui::MusicPicker* candidate : app->pageWidget()->findChildren<ui::MusicPicker*>())
                if (!picker && candidate->isVisible())
                    picker = candidate;
            return picker && picker->combobox()->value() && picker->combobox()->popup()->visibleIndices().size() > 3;
        }));
        ui::ComboboxPopup* popup = picker->combobox()->popup();
        picker->combobox()->openPopup();
        processEvents();
        const QList<int> shown = popup->visibleIndices();
        popup->choose(int(shown.size()) - 1);
        processEvents(5);
        ASSERT_EQ(picker->value(), kLongMusic);
        picker->combobox()->openPopup();
        processEvents(5);
        note(cuts, QStringLiteral("music picker open over a long name"));
        popup->hide();
        processEvents();

        QTest::mouseClick(picker->playlistButton(), Qt::LeftButton);
        auto* library = waitForModal<ui::MusicManager>();
        ASSERT_TRUE(library);
        container.get(musicSelectionControllerProvider).set(kLongMusic);
        processEvents(5);
        note(cuts, QStringLiteral("music library with a long name selected"));

        // Removing the music the site uses asks first, listing where it is used.
        const std::optional<models::OrvoMusic> used =
            MusicUtils::getMusicFromName(container.get(musicControllerProvider).get(), recordText(kUsedMusic));
        ASSERT_TRUE(used);
        container.get(musicSelectionControllerProvider).set(*used);
        processEvents();
        library->deleteSelected();
        QDialog* usage = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            usage = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            return usage && usage != library && usage->isVisible();
        }));
        processEvents(5);
        note(cuts, QStringLiteral("music usage confirmation"));
        usage->reject();
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeModalWidget() == library; }));
        processEvents(5);
        library->reject();
        ASSERT_TRUE(waitUntil([] { return !QApplication::activeModalWidget(); }));
        processEvents(5);
    }

    // The calendar of the page's first date field, as its button opens it, then closed.
    void checkDateCalendar(QList<Cut>& cuts)
    {
        auto* picker = app->pageWidget()->findChild<ui::OrvoDatePicker*>();
        ASSERT_TRUE(picker);
        QTest::mouseClick(picker->calendarButton(), Qt::LeftButton);
        QDialog* dialog = waitForModal<QDialog>();
        ASSERT_TRUE(dialog && dialog->objectName() == QLatin1String("calendarDialog"));
        processEvents(5);
        note(cuts, QStringLiteral("date calendar"));
        dialog->reject();
        ASSERT_TRUE(waitUntil([] { return !QApplication::activeModalWidget(); }));
        processEvents(5);
    }

    // Checks the open screen in the language shown, in each of its states.
    void checkScreen(QList<Cut>& cuts)
    {
        const Screen& shown = GetParam().screen;
        if (!treeChain(screen()).isEmpty()) {
            for (const QString& label : treeChain(screen()))
                ASSERT_NO_FATAL_FAILURE(openTreeRow(label));
            checkEveryTab(cuts, treeChain(screen()).last());
            // A node is deleted once it has no child: a site.
            const bool deleted = checkDeletion(cuts);
            EXPECT_TRUE(deleted || screen() != QLatin1String("tree_site")) << "no deletion dialog on a site";
        } else if (isCards(screen())) {
            ASSERT_NO_FATAL_FAILURE(checkModuleCards(cuts));
        } else if (shown.menuTitle) {
            if (screen() == QLatin1String("call_log")) {
                ASSERT_NO_FATAL_FAILURE(showCallWithLongestTexts());
                ASSERT_NO_FATAL_FAILURE(checkDateCalendar(cuts));
            }
            if (screen() == QLatin1String("music_library")) {
                ASSERT_NO_FATAL_FAILURE(checkMusicLibrary(cuts));
                return;
            }
            checkEveryTab(cuts, QStringLiteral("page"));
            const bool deleted = checkDeletion(cuts);
            EXPECT_TRUE(deleted || !kDeletingScreens.contains(screen()))
                << "no deletion dialog on " << screen().toStdString();
        } else if (screen() == QLatin1String("preferences")) {
            checkEveryTab(cuts, QStringLiteral("dialog"));
        } else if (screen() == QLatin1String("extended_queue_form")) {
            for (int page = 0; page < 9; ++page) {
                ASSERT_NO_FATAL_FAILURE(showQueuePage(page));
                ASSERT_EQ(m_queueView->form()->shownPage(), page);
                checkEveryTab(cuts, QStringLiteral("page %1").arg(page + 1));
                // The form's fields stack where their labels would not show whole side by side.
                const QStringList elided = elidedFieldLabels(m_queueView->form());
                EXPECT_TRUE(elided.isEmpty()) << "page " << page + 1 << " [" << language().toStdString() << "]\n"
                                              << elided.join(QLatin1Char('\n')).toStdString();
            }
        } else if (isSmartMenu(screen())) {
            ASSERT_NO_FATAL_FAILURE(checkSmartMenuEmptied(cuts));
        } else if (screen() == QLatin1String("editor")) {
            note(cuts, QStringLiteral("editor"));
            ASSERT_NO_FATAL_FAILURE(checkAssistant(cuts));
            ASSERT_NO_FATAL_FAILURE(checkOddVoiceMenu(cuts));
            ASSERT_NO_FATAL_FAILURE(checkVoiceMenuOfTwelve(cuts));
            ASSERT_NO_FATAL_FAILURE(checkModuleDeletion(cuts));
        } else {
            checkEveryTab(cuts, QStringLiteral("screen"));
        }
        if (screen() == QLatin1String("tree") && !GetParam().switched) {
            ASSERT_NO_FATAL_FAILURE(checkTreeStates(cuts));
        }
    }

    Language m_language = Language::en;
    // Noting the states of open lists.
    bool m_inList = false;
    // The texts of the language shown before the last switch that the new one does not use.
    QSet<QString> m_stale;
    std::vector<state::Subscription> m_kept;
    std::unique_ptr<ui::ModuleView> m_queueView;
};

TEST_P(CutTexts, NoTextIsCutWithoutAnEllipsis)
{
    ASSERT_NO_FATAL_FAILURE(openScreen());
    QStringList failures;
    const auto check = [&] {
        QList<Cut> cuts;
        checkScreen(cuts);
        for (const Cut& cut : cuts)
            failures.append(cut.describe(language()));
    };
    if (!GetParam().switched || switchesInEditor(screen())) {
        ASSERT_NO_FATAL_FAILURE(check());
    } else {
        for (Language language : interfaceLanguages()) {
            if (language == Language::en)
                continue;
            ASSERT_NO_FATAL_FAILURE(switchLanguage(language));
            ASSERT_NO_FATAL_FAILURE(check());
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

std::vector<CutTextCase> allCases()
{
    std::vector<CutTextCase> cases;
    for (Language language : interfaceLanguages())
        for (const Screen& screen : kScreens)
            cases.push_back({language, screen});
    // The sign-in page has no preferences, the editor's window covers them (its cards switch as
    // the preferences do), and the unsaved-changes prompt keeps them closed while it asks.
    for (const Screen& screen : kScreens)
        if (screen.kind != Screen::Kind::Login && QLatin1String(screen.name) != QLatin1String("editor") &&
            QLatin1String(screen.name) != QLatin1String("login_after_sign_out") &&
            !isUnsavedPrompt(QLatin1String(screen.name)))
            cases.push_back({Language::en, screen, true});
    for (const Screen& screen : kScreens)
        cases.push_back({kLongValuesLanguage, screen, false, true});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Console, CutTexts, testing::ValuesIn(allCases()), [](const auto& info) {
    if (info.param.switched)
        return std::string("switched_") + info.param.screen.name;
    if (info.param.longValues)
        return std::string("long_values_") + info.param.screen.name;
    return languageName(info.param.language).toStdString() + "_" + info.param.screen.name;
});

} // namespace
} // namespace halix::test
