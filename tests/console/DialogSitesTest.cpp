// Every place where the console asks a dialog and acts on its answer, through the real main
// window and the real dialogs: the dialog is found as the active modal window and answered as a
// user does; what the answer leads to reaches the local operator service or the module, and the
// button that opened the dialog works again.
#include "shell/ShellFixture.h"

#include "components/Buttons.h"
#include "components/OrvoTimePicker.h"
#include "components/PreferencesManager.h"
#include "components/music/MusicManager.h"
#include "components/music/MusicPicker.h"
#include "controllers/music/MusicController.h"
#include "controllers/selection/site/ContactsSelectionController.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/DialplanEditorController.h"
#include "pages/abstract/TablePage.h"
#include "pages/company/TreePage.h"
#include "pages/company/tabs/TreeGeneralTab.h"
#include "pages/directory/ContactsPage.h"
#include "support/Fixtures.h"
#include "utils/dialplan/editor/DialplanEditorReducer.h"

#include <QFileDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

#include <functional>

namespace halix::test {
namespace {

QString apiPath(const char* path)
{
    return FakeOperator::apiPath(QString::fromLatin1(path));
}

class DialogSites;

// One place that asks: how to reach the button that opens the dialog, how the user answers it,
// and what the answer must have led to.
struct DialogSite
{
    const char* name;
    bool company = false;
    std::function<QWidget*(DialogSites&)> button;
    std::function<void(DialogSites&)> answer;
    std::function<bool(DialogSites&)> done;
    // Makes the button ready to ask again (a removal needs a row selected again).
    std::function<void(DialogSites&)> readyAgain = {};
    // Finds the button again where the answer rebuilt the widgets around it.
    std::function<QWidget*(DialogSites&)> rebuilt = {};
};

void PrintTo(const DialogSite& site, std::ostream* out)
{
    *out << site.name;
}

class DialogSites : public ShellTest, public testing::WithParamInterface<DialogSite>
{
public:
    // For the table of sites.
    using ShellTest::app;
    using ShellTest::container;
    using ShellTest::server;
    using ShellTest::tapMenuLine;

    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_TRUE(files.isValid());
    }

    // A file of the test's folder holding `bytes`.
    QString file(const char* name, const QByteArray& bytes)
    {
        const QString path = files.filePath(QString::fromLatin1(name));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    QString png()
    {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::red);
        const QString path = files.filePath(QStringLiteral("logo.png"));
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // Waits for the widget named `name` below the window (dialogs included) to show.
    template <class W = QWidget> W* shown(const QString& name)
    {
        W* found = nullptr;
        waitUntil([&] {
            found = app->findChild<W*>(name);
            return found && found->isVisible();
        });
        return found && found->isVisible() ? found : nullptr;
    }

    ui::MusicManager* openMusicManager()
    {
        if (!tapMenuLine(QStringLiteral("global")))
            return nullptr;
        ui::MusicPicker* picker = nullptr;
        waitUntil([&] { return (picker = app->pageWidget()->findChild<ui::MusicPicker*>()) && picker->isVisible(); });
        if (!picker)
            return nullptr;
        QTest::mouseClick(picker->playlistButton(), Qt::LeftButton);
        auto* manager = waitForModal<ui::MusicManager>();
        // Until the list is read the table shows one line that says there is none.
        if (manager)
            waitUntil(
                [&] { return container.get(musicControllerProvider).get().value && manager->table()->rowCount() > 0; });
        return manager;
    }

    // The control `controlId` of the form the editor shows for `moduleJson`'s module, added to
    // the dialplan "Support" and selected.
    QWidget* moduleControl(const char* moduleJson, const QString& controlId)
    {
        ui::DialplanEditor* editor = openEditorFromDialplansPage(QStringLiteral("Support"));
        if (!editor)
            return nullptr;
        auto& selection = container.get(dialplansSelectionControllerProvider);
        Dialplan dialplan = *selection.selectedDialplan();
        dialplan.modules.append(DialplanModule::fromJson(json::parse(QByteArray(moduleJson))));
        selection.updateState(dialplan);
        // Selected as a click on its tile selects it.
        auto& states = container.get(dialplanEditorControllerProvider);
        states.apply(DialplanEditorReducer::clickModule(states.get(), selection.selectedDialplan(), addedModule()),
                     selection);
        // The form is built again while the selection settles: the control of the last build.
        processEvents(10);
        QWidget* control = nullptr;
        waitUntil([&] { return (control = editor->findChild<QWidget*>(controlId)) && control->isVisible(); });
        return control;
    }
    ModulePtr addedModule()
    {
        const auto dialplan = container.get(dialplansSelectionControllerProvider).selectedDialplan();
        for (const ModulePtr& module : dialplan->modules)
            if (module->name == QLatin1String("Added"))
                return module;
        return nullptr;
    }
    std::string addedJson(const char* key)
    {
        const ModulePtr module = addedModule();
        return module ? json::dump(module->toJson()[key]).toStdString() : std::string();
    }

    // Types `path` into the file dialog's name field and accepts it, as a user does.
    static void typePath(QFileDialog* dialog, const QString& path)
    {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->setText(path);
        static_cast<QDialog*>(dialog)->accept();
    }
    // Answers the file dialog with `path`.
    static void chooseFile(const QString& path)
    {
        auto* dialog = waitForModal<QFileDialog>();
        ASSERT_TRUE(dialog) << "no file dialog";
        typePath(dialog, path);
    }
    // Taps the one action of the confirmation.
    static void confirm()
    {
        auto* dialog = waitForModal<ui::ConfirmationDialog>();
        ASSERT_TRUE(dialog) << "no confirmation";
        auto* action = dialog->findChild<ui::LabeledActionButton*>();
        ASSERT_TRUE(action);
        QTest::mouseClick(action, Qt::LeftButton);
    }

    QTemporaryDir files;
};

#define OFFICE_HOURS                                                                                                   \
    R"({"ModuleType":"OfficeHour","name":"Added","label":"Hours","xPos":90.0,"yPos":40.0,)"                            \
    R"("BusinessHours":[{"Activ":true,"Day":"Monday","From":"8:00","To":"12:00"}]})"
#define VOICE_MENU R"({"ModuleType":"AdvancedRAI","name":"Added","label":"Menu","xPos":90.0,"yPos":40.0,"AllChoix":[]})"

const DialogSite kSites[] = {
    {"music_upload", false,
     [](DialogSites& t) -> QWidget* {
         auto* manager = t.openMusicManager();
         return manager ? manager->addButton() : nullptr;
     },
     [](DialogSites& t) {
         DialogSites::chooseFile(t.file("jingle.mp3", readFixture(QStringLiteral("sample-site/music/welcome.mp3"))));
     },
     [](DialogSites& t) { return t.server.requestsTo(apiPath("pbx/addMusic")).size() == 1; }},
    {"music_removal", false,
     [](DialogSites& t) -> QWidget* {
         auto* manager = t.openMusicManager();
         if (!manager)
             return nullptr;
         QTableWidget* table = manager->table();
         QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                           table->visualRect(table->model()->index(0, 0)).center());
         return manager->deleteButton();
     },
     [](DialogSites&) { DialogSites::confirm(); },
     [](DialogSites& t) {
         for (const FakeRequest& request : t.server.requests())
             if (request.method == "DELETE" && request.path.startsWith(apiPath("pbx/deleteMusic/")))
                 return true;
         return false;
     },
     [](DialogSites& t) {
         ui::MusicManager* manager = nullptr;
         ASSERT_TRUE(waitUntil([&] {
             return (manager = qobject_cast<ui::MusicManager*>(QApplication::activeModalWidget()));
         })) << "the confirmation stays open";
         ASSERT_TRUE(waitUntil([&] { return manager->table()->rowCount() > 0; }));
         QTableWidget* table = manager->table();
         QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                           table->visualRect(table->model()->index(0, 0)).center());
     }},
    {"contacts_import", false,
     [](DialogSites& t) -> QWidget* {
         if (!t.tapMenuLine(QStringLiteral("contacts")))
             return nullptr;
         return t.shown(QStringLiteral("csvImportButton"));
     },
     [](DialogSites& t) { DialogSites::chooseFile(t.file("contacts.csv", "name;firstname\nRoux;Anne\n")); },
     [](DialogSites& t) { return t.server.requestsTo(apiPath("contact/importContactCSV")).size() == 1; }},
    {"contacts_export", false,
     [](DialogSites& t) -> QWidget* {
         if (!t.tapMenuLine(QStringLiteral("contacts")))
             return nullptr;
         return t.shown(QStringLiteral("csvExportButton"));
     },
     [](DialogSites& t) {
         auto* dialog = waitForModal<QFileDialog>();
         ASSERT_TRUE(dialog) << "no folder dialog";
         DialogSites::typePath(dialog, t.files.path());
     },
     [](DialogSites& t) { return QFile::exists(t.files.filePath(QStringLiteral("contacts.csv"))); }},
    {"tree_logo",
     true,
     [](DialogSites& t) -> QWidget* {
         if (!t.tapMenuLine(QStringLiteral("shared.company")))
             return nullptr;
         return t.shown(QStringLiteral("editLogoButton"));
     },
     [](DialogSites& t) { DialogSites::chooseFile(t.png()); },
     [](DialogSites& t) {
         for (const FakeRequest& request : t.server.requests())
             if (request.path.startsWith(apiPath("custom/setSandboxLogo/")))
                 return true;
         return false;
     },
     {},
     // The node's new logo may rebuild its tab.
     [](DialogSites& t) { return t.shown(QStringLiteral("editLogoButton")); }},
    {"preferences_logo", false,
     [](DialogSites& t) -> QWidget* {
         ui::PreferencesManager* preferences = t.app->openPreferences();
         return preferences->editButton();
     },
     [](DialogSites& t) { DialogSites::chooseFile(t.png()); },
     [](DialogSites& t) { return t.server.requestsTo(apiPath("custom/setLogo")).size() == 1; }},
    {"contact_photo",
     false,
     [](DialogSites& t) -> QWidget* {
         if (!t.tapMenuLine(QStringLiteral("contacts")))
             return nullptr;
         ui::TablePageView<models::Contact>* view = nullptr;
         if (!waitUntil([&] {
                 view = t.app->pageWidget()->findChild<ui::TablePageView<models::Contact>*>();
                 return view && !view->records().isEmpty();
             }))
             return nullptr;
         // The first contact, selected as a tap on its row selects it (a copy: selecting
         // recomputes the rows).
         const models::Contact first = view->records().first();
         t.container.get(contactsSelectionControllerProvider).selectContact(first);
         return t.shown(QStringLiteral("editPhotoButton"));
     },
     [](DialogSites& t) { DialogSites::chooseFile(t.png()); },
     [](DialogSites& t) { return t.server.requestsTo(apiPath("contact/setContactPhoto")).size() == 1; },
     {},
     [](DialogSites& t) { return t.shown(QStringLiteral("editPhotoButton")); }},
    {"office_hours_time",
     false,
     [](DialogSites& t) { return t.moduleControl(OFFICE_HOURS, QStringLiteral("businessHours[0].hourFrom")); },
     [](DialogSites&) {
         auto* picker = waitForModal<ui::OrvoTimePicker>();
         ASSERT_TRUE(picker) << "no time picker";
         auto* hour = picker->findChild<QSpinBox*>(QStringLiteral("timePickerHour"));
         auto* minute = picker->findChild<QSpinBox*>(QStringLiteral("timePickerMinute"));
         ASSERT_TRUE(hour && minute);
         hour->setValue(9);
         minute->setValue(30);
         QPushButton* validate = nullptr;
         for (QPushButton* button : picker->findChildren<QPushButton*>())
             if (button->isDefault())
                 validate = button;
         ASSERT_TRUE(validate);
         QTest::mouseClick(validate, Qt::LeftButton);
     },
     [](DialogSites& t) { return t.addedJson("BusinessHours").find(R"("From":"9:30")") != std::string::npos; },
     {},
     [](DialogSites& t) { return t.shown(QStringLiteral("businessHours[0].hourFrom")); }},
    {"voice_menu_csv", false, [](DialogSites& t) { return t.moduleControl(VOICE_MENU, QStringLiteral("import")); },
     [](DialogSites& t) { DialogSites::chooseFile(t.file("menu.csv", "1,first\n2,second\n")); },
     [](DialogSites& t) {
         return t.addedJson("AllChoix") == R"([{"Key":"1","Value":"first"},{"Key":"2","Value":"second"}])";
     }},
};

// The inner button of a control: a tap on the control's own widget reaches it.
QWidget* tapTarget(QWidget* control)
{
    const QVariant inner = control->property("button");
    if (inner.isValid())
        if (auto* button = inner.value<QWidget*>())
            return button;
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button;
    if (auto* button = control->findChild<QAbstractButton*>())
        return button;
    return control;
}

TEST_P(DialogSites, TheAnswerIsActedOnAndTheButtonWorksAgain)
{
    const DialogSite& site = GetParam();
    if (site.company) {
        ASSERT_NO_FATAL_FAILURE(signInAsCompany());
    } else {
        ASSERT_NO_FATAL_FAILURE(signInAsSite());
    }
    QPointer<QWidget> button = site.button(*this);
    ASSERT_TRUE(button) << "the button that asks is not there";
    ASSERT_TRUE(waitUntil([&] { return button->isVisible() && button->isEnabled(); }));
    QTest::mouseClick(tapTarget(button), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(site.answer(*this));
    EXPECT_TRUE(waitUntil([&] { return site.done(*this); })) << "the answer was not acted on";

    // Asked again, and dismissed this time.
    if (site.readyAgain)
        site.readyAgain(*this);
    if (site.rebuilt)
        button = site.rebuilt(*this);
    ASSERT_TRUE(button);
    ASSERT_TRUE(waitUntil([&] { return button->isEnabled(); })) << "the button stays disabled";
    QWidget* under = QApplication::activeModalWidget();
    QTest::mouseClick(tapTarget(button), Qt::LeftButton);
    QDialog* again = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        again = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        return again && again != under && again->isVisible();
    })) << "the dialog does not open again";
    again->reject();
    EXPECT_TRUE(waitUntil([&] { return QApplication::activeModalWidget() == under; })) << "the dialog stays";
    // A removal clears the selection it asks about; every other button is back at once.
    if (!site.readyAgain) {
        EXPECT_TRUE(waitUntil([&] { return button && button->isEnabled(); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Console, DialogSites, testing::ValuesIn(kSites),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace halix::test
