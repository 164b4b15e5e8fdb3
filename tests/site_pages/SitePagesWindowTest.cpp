// The site pages through the real main window against the local operator service: the hotel
// table and tabs, the language, dialplan and message pickers, the groups' caller numbers, the
// routes' band and the internal codes' boxes.
#include "shell/ShellFixture.h"

#include "components/Buttons.h"
#include "components/ComboboxPopup.h"
#include "components/DeviceStatusWidget.h"
#include "components/LanguagePicker.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoDialog.h"
#include "components/OrvoIntegerField.h"
#include "components/OrvoTextField.h"
#include "components/VerticalMenu.h"
#include "components/music/MusicPicker.h"
#include "constants/Theme.h"
#include "controllers/AccountConfigController.h"
#include "controllers/music/MusicController.h"
#include "controllers/selection/site/GroupsSelectionController.h"
#include "controllers/selection/site/InboundRoutesSelectionController.h"
#include "controllers/selection/site/UsersSelectionController.h"
#include "controllers/site/devices/DevicesSupervisionController.h"
#include "controllers/site/global/GlobalConfigController.h"
#include "controllers/site/groups/GroupsController.h"
#include "controllers/site/hotel/HotelRoomController.h"
#include "controllers/site/hotel/RoomsController.h"
#include "controllers/site/inbound_routes/InboundRoutesController.h"
#include "controllers/site/users/UsersController.h"
#include "pages/abstract/TablePage.h"
#include "pages/route/IncomingRoutesPage.h"
#include "pages/site/HotelPage.h"

#include <QFile>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>

namespace halix::test {
namespace {

using ui::Icon;
using ui::translate;
namespace colors = ui::colors;

// Starts the console and signs in as the site before each test. The helpers look widgets up by
// object name in the page shown at that moment, so a pointer taken before a page change or a
// language switch should be looked up again unless the test means to check that the widget
// survived.
class SitePagesWindowTest : public ShellTest
{
protected:
    // A fatal failure inside start() or signInAsSite() returns from that function alone; the
    // wrappers stop the setup there too, so no sign-in is tried on a window that did not start.
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_NO_FATAL_FAILURE(signInAsSite());
    }

    // Opens the page of a menu title and waits for its records.
    bool openPage(const QString& title)
    {
        // The title is waited for first: until the new page is shown, the settled records could
        // still be those of the page being left.
        return tapMenuLine(title) && waitUntil([&] { return shownTitle() == title; }) &&
               waitForSettled("the records of " + title.toStdString());
    }
    template <class T> ui::TablePageView<T>* table() const
    {
        if (!app->pageWidget())
            return nullptr;
        // Qt's meta-object system does not support class templates, so the search goes by the
        // plain base class and dynamic_cast picks the view with the wanted row type.
        for (ui::ListPageView* child : app->pageWidget()->findChildren<ui::ListPageView*>())
            if (auto* view = dynamic_cast<ui::TablePageView<T>*>(child))
                return view;
        return nullptr;
    }
    // Null when no page is shown or the page has no such widget; callers check it before use.
    template <class W> W* shown(const QString& name) const
    {
        return app->pageWidget() ? app->pageWidget()->findChild<W*>(name) : nullptr;
    }
    // Clicks the table row of `key` where the table draws it.
    template <class T> void clickRow(ui::TablePageView<T>* view, const QString& key)
    {
        // The key is followed through three layers: its row in the row model, its place after the
        // proxy, and its place in the model the table displays. The row number of one layer need
        // not be that of the next.
        const QModelIndex source = view->rowModel()->index(view->rowModel()->rowOfKey(key), 0);
        const QModelIndex index = view->displayModel()->fromSource(view->proxyModel()->mapFromSource(source));
        ASSERT_TRUE(index.isValid()) << key.toStdString();
        // Scrolling comes before visualRect, which gives the position in the viewport as it
        // stands; a click computed earlier would land where the row used to be.
        view->table()->scrollTo(index);
        QTest::mouseClick(view->table()->viewport(), Qt::LeftButton, {}, view->table()->visualRect(index).center());
        processEvents();
    }
    // Tries the entries in turn until the box shows the text. Entries passed on the way are really
    // chosen, so their values reach whatever listens to the box before the wanted one does, and a
    // failed search leaves the last entry chosen.
    static void choose(ui::ComboboxField* box, const QString& shownText)
    {
        QListWidget* list = box->popup()->list();
        for (int i = 0; i < list->count(); ++i) {
            box->popup()->choose(i);
            if (box->shownText() == shownText)
                return;
        }
        ADD_FAILURE() << "no entry " << shownText.toStdString();
    }
    // The reference is to the document held now; read it again after an edit, which may put
    // another document in the holder.
    const models::AccountConfig& document() { return **container.get(accountConfigControllerProvider).get(); }
};

// Holds back the catalogue's reply so that the rooms are certainly listed first, then releases it
// and checks that the driver cells already drawn are brought up to date. The second half sends a
// supervision message and checks that the status cell follows.
TEST_F(SitePagesWindowTest, TheHotelDriverColumnFollowsTheCatalogueThatArrivesAfterThePage)
{
    const QString catalogue = FakeOperator::apiPath(QStringLiteral("admin/getDriverList"));
    // Held before the page is opened, or the reply could arrive ahead of the first check.
    server.hold("GET", catalogue);
    ASSERT_TRUE(tapMenuLine(QStringLiteral("hotel")));
    ui::TablePageView<ui::RoomRow>* view = nullptr;
    ASSERT_TRUE(
        waitFor([&] { return (view = table<ui::RoomRow>()) && view->rowModel()->rowCount() > 0; }, "the rooms listed"));
    ASSERT_TRUE(server.waitForRequests(catalogue)) << "the catalogue is not asked for";
    processEvents(5);
    const int driverColumn = 5;
    auto driverOf = [&](const char* sip) {
        // Goes from the line's address to its row each time it is called, so the cell read is the
        // current one and not a copy from before the catalogue or a message arrived.
        return view->rowModel()->row(view->rowModel()->rowOfKey(QString::fromLatin1(sip))).cells()[driverColumn].text;
    };
    const QString notFound = translate(QStringLiteral("devices.driver_not_found"));
    EXPECT_EQ(driverOf("SIP_demo_paris_h2"), notFound) << "the catalogue is on its way";

    server.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return driverOf("SIP_demo_paris_h2") == QStringLiteral("Yealink T54W"); }));
    // The catalogue is there by now, so this text no longer means waiting: the line simply names
    // no driver that can be found.
    EXPECT_EQ(driverOf("SIP_demo_paris_h1"), notFound) << "a line without driver";

    // The status cell is the chip of the line's state: its icon in its colour, its text as tooltip.
    auto statusOf = [&](const char* sip) {
        return view->rowModel()->row(view->rowModel()->rowOfKey(QString::fromLatin1(sip))).cells()[0];
    };
    EXPECT_EQ(statusOf("SIP_demo_paris_h1").icon, Icon::question_computer);
    EXPECT_EQ(statusOf("SIP_demo_paris_h1").color, ui::DeviceStatusWidget::statusColor(models::DeviceStatus::Unknown));
    EXPECT_EQ(statusOf("SIP_demo_paris_h1").tooltip, translate(QStringLiteral("supervision.unknown")));
    // The message spells the device in capitals while the row's key is SIP_demo_paris_h2: the two
    // must be matched without regard to case. Status 2 is expected to come out as InUse.
    container.get(devicesSupervisionControllerProvider)
        .handleMessage(R"({"device": "SIP_DEMO_PARIS_H2", "status": 2})");
    processEvents();
    EXPECT_EQ(statusOf("SIP_demo_paris_h2").icon, Icon::customer_support);
    EXPECT_EQ(statusOf("SIP_demo_paris_h2").color, ui::DeviceStatusWidget::statusColor(models::DeviceStatus::InUse));
    EXPECT_FALSE(statusOf("SIP_demo_paris_h2").chip) << "no text pill";
}

// The panel starts with one tab for the hotel's settings; a click on a line adds a second tab and
// makes it current. The fields of that tab are then scrolled into sight, and a language is picked
// for the line.
TEST_F(SitePagesWindowTest, TheHotelTabsCarryTheirIconsAndTheLineTabScrollsToItsLanguagePicker)
{
    ASSERT_TRUE(openPage(QStringLiteral("hotel")));
    auto* view = table<ui::RoomRow>();
    ASSERT_TRUE(view);
    auto* tabs = shown<QTabBar>(QStringLiteral("hotelTabs"));
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_FALSE(tabs->tabIcon(0).isNull());

    ASSERT_NO_FATAL_FAILURE(clickRow(view, QStringLiteral("SIP_demo_paris_h2")));
    // Looked up again, since the click may have replaced the tab bar along with its tabs.
    tabs = shown<QTabBar>(QStringLiteral("hotelTabs"));
    ASSERT_TRUE(tabs && tabs->count() == 2);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(tabs->tabText(1), translate(QStringLiteral("shared.landline")) + QStringLiteral(" 2"));
    EXPECT_FALSE(tabs->tabIcon(1).isNull());

    // Each field of the line tab can be scrolled into sight whole.
    auto* driver = shown<ui::ComboboxField>(QStringLiteral("lineDriver"));
    auto* language = shown<ui::LanguagePicker>(QStringLiteral("lineLanguage"));
    ASSERT_TRUE(driver && language);
    for (QWidget* field : {static_cast<QWidget*>(driver), static_cast<QWidget*>(language)}) {
        QScrollArea* scroll = nullptr;
        // Climbs from the field to the nearest enclosing scroll area; scroll stays null if the top
        // is reached without one.
        for (QWidget* up = field->parentWidget(); up && !scroll; up = up->parentWidget())
            scroll = qobject_cast<QScrollArea*>(up);
        ASSERT_TRUE(scroll) << field->objectName().toStdString();
        scroll->ensureWidgetVisible(field, 0, 0);
        processEvents();
        // The visible region leaves out what the ancestors clip, so it equals the field's own
        // rectangle only when no edge is cut off.
        EXPECT_EQ(field->visibleRegion().boundingRect(), field->rect()) << field->objectName().toStdString();
    }

    EXPECT_EQ(language->languages(), allLanguages());
    EXPECT_EQ(language->width(), 450);
    EXPECT_EQ(language->shownText(), getLanguageFullName(Language::en));
    // The popup lists the languages in the order of allLanguages(), so the index there serves as
    // the index of the entry. The room at index 1 is the line clicked above.
    language->popup()->choose(int(allLanguages().indexOf(Language::nl_PE)));
    EXPECT_EQ(container.get(roomsControllerProvider).rooms()[1].language, QStringLiteral("nl_PE"));
}

// The line's driver list names the console's own drivers in the language shown, after an in-place
// switch too; the catalogue's label of unified communication is a fixed French text.
TEST_F(SitePagesWindowTest, TheHotelLineDriversFollowTheLanguage)
{
    ASSERT_TRUE(openPage(QStringLiteral("hotel")));
    auto* view = table<ui::RoomRow>();
    ASSERT_TRUE(view);
    ASSERT_NO_FATAL_FAILURE(clickRow(view, QStringLiteral("SIP_demo_paris_h2")));
    auto* driver = shown<ui::ComboboxField>(QStringLiteral("lineDriver"));
    ASSERT_TRUE(driver);
    // The first two entries are the console's own, none at 0 and unified communication at 1; a
    // third one shows that the catalogue has been added.
    ASSERT_TRUE(waitUntil([&] { return driver->popup()->visibleIndices().size() > 2; })) << "the catalogue";
    for (const Language language : {Language::en, Language::de}) {
        setLanguage(language);
        // Fetched anew after each switch, as the field may have been rebuilt in the new language.
        driver = shown<ui::ComboboxField>(QStringLiteral("lineDriver"));
        ASSERT_TRUE(driver);
        driver->popup()->choose(1);
        processEvents();
        // The stored value is the same French text in both languages; only the label shown is
        // translated. Storing the label instead would make the document depend on the language of
        // whoever edited it.
        EXPECT_EQ(container.get(roomsControllerProvider).rooms()[1].driver, QStringLiteral("comunifié"));
        EXPECT_EQ(driver->shownText().toStdString(),
                  translate(QStringLiteral("devices.unified_communication")).toStdString())
            << languageName(language).toStdString();
        // Back to none, so that the next language starts from another entry and its choice of
        // unified communication is a real change.
        driver->popup()->choose(0);
        processEvents();
        EXPECT_EQ(driver->shownText().toStdString(), translate(QStringLiteral("shared.none_m")).toStdString())
            << languageName(language).toStdString();
    }
}

// The summary's reveal button, pressed where it is drawn, shows the passwords and hides them
// again, its label saying what the next press does, in the language shown.
TEST_F(SitePagesWindowTest, TheSummaryRevealsItsSecretsAtAPressAndHidesThemAtTheNext)
{
    ASSERT_TRUE(openPage(QStringLiteral("config_summary")));
    auto* reveal = shown<ui::LabeledActionButton>(QStringLiteral("revealSecrets"));
    auto* text = shown<QPlainTextEdit>(QStringLiteral("summaryText"));
    ASSERT_TRUE(reveal && text);
    const QString password = QStringLiteral("Xk4pQ9mT2w");
    // Through the window, which gives the press to whatever stands there.
    auto press = [&] { clickThroughWindow(reveal); };
    // An empty text contains no password either, so the check below means something only once the
    // summary has been written.
    ASSERT_TRUE(waitUntil([&] { return !text->toPlainText().isEmpty(); }));
    EXPECT_FALSE(text->toPlainText().contains(password));
    EXPECT_TRUE(reveal->isEnabled());
    EXPECT_EQ(reveal->text(), translate(QStringLiteral("config_summary.show_secrets")));
    press();
    ASSERT_TRUE(waitUntil([&] { return text->toPlainText().contains(password); }));
    // Switched while the passwords are showing: the label must come back as the German for hiding
    // them, which proves that the revealed state outlived the change.
    setLanguage(Language::de);
    // The press lambda captures this pointer by reference, so assigning it here makes the next
    // press go to the button now on the page.
    reveal = shown<ui::LabeledActionButton>(QStringLiteral("revealSecrets"));
    ASSERT_TRUE(reveal);
    EXPECT_EQ(reveal->text(), translate(QStringLiteral("config_summary.hide_secrets")));
    press();
    ASSERT_TRUE(waitUntil([&] { return !text->toPlainText().contains(password); }));
    EXPECT_EQ(reveal->text(), translate(QStringLiteral("config_summary.show_secrets")));
}

// A refused ring time, typed and left for the preferences, stays through a language change
// made in place, with its error in the new language; the held value is untouched.
TEST_F(SitePagesWindowTest, ARefusedHotelRingTimeStaysThroughALanguageChangeWithItsErrorTranslated)
{
    ASSERT_TRUE(openPage(QStringLiteral("hotel")));
    auto* ring = shown<ui::OrvoIntegerField>(QStringLiteral("ringTime"));
    ASSERT_TRUE(ring);
    // Kept to compare at the end: a refused entry must not reach the controller, neither when
    // typed nor when the language changes.
    const qint64 held = container.get(hotelRoomControllerProvider).get().ringTime;
    QLineEdit* line = ring->lineEdit();
    line->setFocus();
    // With the old text selected, the keys replace it; otherwise 100 would be added to the digits
    // already there.
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("100"));
    processEvents();
    ASSERT_EQ(ring->errorText(), translate(QStringLiteral("validators.value_too_great")));
    // Ends the edit before the switch, as going to the preferences would; the refused text has to
    // survive without the focus.
    line->clearFocus();

    for (Language language : {Language::de, Language::fr}) {
        setLanguage(language);
        ring = shown<ui::OrvoIntegerField>(QStringLiteral("ringTime"));
        ASSERT_TRUE(ring);
        // Both the typed text and its error are checked, since a rebuilt field could easily fall
        // back to the held value and so lose the two together.
        EXPECT_EQ(ring->text().toStdString(), "100") << languageName(language).toStdString();
        EXPECT_EQ(ring->errorText().toStdString(),
                  translate(QStringLiteral("validators.value_too_great")).toStdString())
            << languageName(language).toStdString();
    }
    EXPECT_EQ(container.get(hotelRoomControllerProvider).get().ringTime, held);
}

// Picks a language by its place in the popup on two pages and reads the code stored in the
// document. Then a code outside the list is put into a route to see that the picker shows nothing
// for it yet leaves it in place.
TEST_F(SitePagesWindowTest, TheGlobalAndRouteLanguagesArePickedWithFlagsAndAnUnknownCodeShowsNone)
{
    ASSERT_TRUE(openPage(QStringLiteral("global")));
    auto* pbx = shown<ui::LanguagePicker>(QStringLiteral("pbxLanguage"));
    ASSERT_TRUE(pbx);
    EXPECT_EQ(pbx->languages(), allLanguages());
    EXPECT_EQ(pbx->shownText(), getLanguageFullName(Language::fr));
    pbx->popup()->choose(int(allLanguages().indexOf(Language::en_AU)));
    EXPECT_EQ(document().globalConfig.language, QStringLiteral("en_AU"));

    ASSERT_TRUE(openPage(QStringLiteral("inbound_routes")));
    auto* view = table<ui::RouteRow>();
    ASSERT_TRUE(view);
    ASSERT_NO_FATAL_FAILURE(clickRow(view, QStringLiteral("0")));
    auto* language = shown<ui::LanguagePicker>(QStringLiteral("routeLanguage"));
    ASSERT_TRUE(language);
    EXPECT_EQ(language->shownText(), getLanguageFullName(Language::fr));
    QList<models::IncomingRoute> routes = container.get(inboundRoutesControllerProvider).routes();
    // Written through the controller because the picker does not offer such a code. The list is a
    // copy, so nothing changes until updateState.
    routes[0].language = QStringLiteral("xx");
    container.get(inboundRoutesControllerProvider).updateState(routes);
    processEvents();
    language = shown<ui::LanguagePicker>(QStringLiteral("routeLanguage"));
    ASSERT_TRUE(language);
    EXPECT_TRUE(language->shownText().isEmpty()) << "a code none of the ten shows no language";
    // Showing the route must not rewrite it: the unknown code stays stored until somebody picks a
    // language, as the next step does.
    EXPECT_EQ(container.get(inboundRoutesControllerProvider).routes()[0].language, QStringLiteral("xx"));
    language->popup()->choose(int(allLanguages().indexOf(Language::de)));
    EXPECT_EQ(container.get(inboundRoutesControllerProvider).routes()[0].language, QStringLiteral("de"));
}

// Checks drawn pixels and measured texts, not properties, so a band that is laid out but not
// painted, or a column too narrow for its widest action, makes it fail.
TEST_F(SitePagesWindowTest, TheRouteDetailDrawsItsBandAndTheActionColumnHoldsItsTexts)
{
    ASSERT_TRUE(openPage(QStringLiteral("inbound_routes")));
    auto* view = table<ui::RouteRow>();
    ASSERT_TRUE(view);
    ASSERT_NO_FATAL_FAILURE(clickRow(view, QStringLiteral("0")));
    auto* band = shown<QWidget>(QStringLiteral("routeBand"));
    ASSERT_TRUE(band);
    // The height also fixes the samples below: y = 24 is the middle of a band 48 high, away from
    // its top and bottom edges.
    EXPECT_EQ(band->height(), 48);
    const QImage drawn = band->grab().toImage();
    // The gradient's ends, within a step of rounding.
    auto near = [](const QColor& a, QRgb b) {
        return std::abs(a.red() - qRed(b)) <= 2 && std::abs(a.green() - qGreen(b)) <= 2 &&
               std::abs(a.blue() - qBlue(b)) <= 2;
    };
    EXPECT_TRUE(near(drawn.pixelColor(1, 24), colors::darkSlate)) << drawn.pixelColor(1, 24).name().toStdString();
    // Sampled one pixel in from the right edge, as the left end was from x = 1, so that the
    // outermost column does not decide.
    EXPECT_TRUE(near(drawn.pixelColor(drawn.width() - 2, 24), colors::primary))
        << drawn.pixelColor(drawn.width() - 2, 24).name().toStdString();

    // The action cells and heading fit their column.
    QTableView* grid = view->table();
    const int action = 3;
    const QFontMetrics metrics(grid->font());
    // The heading is measured in the header's font and the cells in the table's, as the two may
    // differ. The column must hold the widest of them and 32 pixels more: a text 100 wide asks for
    // at least 132.
    int widest = QFontMetrics(grid->horizontalHeader()->font())
                     .horizontalAdvance(grid->model()->headerData(action, Qt::Horizontal).toString());
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        widest = std::max(widest, metrics.horizontalAdvance(grid->model()->index(r, action).data().toString()));
    EXPECT_GE(grid->columnWidth(action), widest + 32);
}

TEST_F(SitePagesWindowTest, TheInternalCodesBoxesKeepTheirRoundedBorder)
{
    ASSERT_TRUE(openPage(QStringLiteral("internal_codes")));
    const QList<QWidget*> boxes = app->pageWidget()->findChildren<QWidget*>(QStringLiteral("codesBox"));
    ASSERT_EQ(boxes.size(), 4);
    for (QWidget* box : boxes) {
        const QImage drawn = box->grab().toImage();
        // The middle of the top edge lies on the straight part of the border and has its colour.
        // The corner pixel lies outside the curve, so finding the border's colour there would mean
        // a square box.
        EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, 0).rgb(), QColor::fromRgba(kColorOutlineLight).rgb());
        EXPECT_NE(drawn.pixelColor(0, 0).rgb(), QColor::fromRgba(kColorOutlineLight).rgb()) << "a rounded corner";
    }
}

// The row of a refused function code, whose message wraps under the narrow field, is as high
// after an in-place switch from German to English as the same row typed in English.
TEST_F(SitePagesWindowTest, ARefusedCodesRowTakesItsHeightInTheNewLanguage)
{
    // Types a refused code into the pickup code's field; its row once laid out.
    const auto refuse = [&]() -> QWidget* {
        // Returns null if the page has no such field, which the caller's assertion then reports.
        // Otherwise the result is the field's parent, the row whose height is compared.
        auto* field = shown<ui::OrvoTextField>(QStringLiteral("intercept"));
        if (!field)
            return nullptr;
        QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
        field->lineEdit()->selectAll();
        QTest::keyClicks(field->lineEdit(), QStringLiteral("ab"));
        processEvents(5);
        return field->parentWidget();
    };
    setLanguage(Language::en);
    ASSERT_TRUE(openPage(QStringLiteral("internal_codes")));
    QWidget* english = refuse();
    ASSERT_TRUE(english);
    // The number is stored, not the widget: the page is left below, and its row may be gone by the
    // time the heights are compared.
    const int englishHeight = english->height();

    setLanguage(Language::de);
    // Leaving for another page and coming back opens the codes page in German, so the code is
    // refused there with the German message from the start.
    ASSERT_TRUE(openPage(QStringLiteral("dialplans")));
    ASSERT_TRUE(openPage(QStringLiteral("internal_codes")));
    QWidget* row = refuse();
    ASSERT_TRUE(row);
    // Without this difference the last check would prove nothing, as a row that kept its German
    // height would pass it as well.
    ASSERT_GT(row->height(), englishHeight) << "the German message takes more lines";

    setLanguage(Language::en);
    processEvents(5);
    auto* field = shown<ui::OrvoTextField>(QStringLiteral("intercept"));
    ASSERT_EQ(field->errorText(), translate(QStringLiteral("validators.enter_valid_internal_code")));
    // The same row as before the switch, not one looked up again: it has to shrink in place once
    // the shorter message is in.
    EXPECT_EQ(row->height(), englishHeight);
}

TEST_F(SitePagesWindowTest, TheGroupCallerIdOffersMyNumberAndTheTwoNumbersOfTheSampleSite)
{
    // Set before the page is opened, so that the numbers are there when the list of callers is
    // made; the variable is put back at the end of the test.
    const ScopedEnv numbers("HALIX_GROUP_CALLER_NUMBERS", sample::kGroupCallerNumbers);
    ASSERT_TRUE(openPage(QStringLiteral("groups")));
    const auto groups = container.get(groupsControllerProvider).groups();
    container.get(groupsSelectionControllerProvider).selectGroup(groups[1]);
    processEvents();
    auto* caller = shown<ui::OrvoCombobox<QString>>(QStringLiteral("callerId"));
    ASSERT_TRUE(caller);
    EXPECT_EQ(caller->shownText(), QStringLiteral("0140000002"));
    QStringList offered;
    for (int i = 0; i < caller->popup()->list()->count(); ++i) {
        caller->popup()->choose(i);
        // The value is read after each choice, which gives the stored values in popup order, not
        // the labels shown. The group ends up with the last number as its caller.
        offered.append(*caller->value());
    }
    EXPECT_EQ(offered, (QStringList{"MyNumber", "0140000001", "0140000002"}));

    // scripts/run starts the console with these numbers for the sample site.
    QFile run(QStringLiteral(HALIX_SOURCE_DIR "/../scripts/run"));
    ASSERT_TRUE(run.open(QIODevice::ReadOnly));
    // The script gives the numbers as a shell default, in the form NAME:-value, so the text
    // searched for is the variable's name, the two signs and the sample numbers in one piece.
    EXPECT_TRUE(run.readAll().contains(QByteArray("HALIX_GROUP_CALLER_NUMBERS:-") + sample::kGroupCallerNumbers));
}

TEST_F(SitePagesWindowTest, AUserMessageTheLibraryLacksShowsNoneAndTheForcedDialplanIsThePicker)
{
    ASSERT_TRUE(openPage(QStringLiteral("users")));
    auto& music = container.get(musicControllerProvider);
    // The library must have arrived: before that, a message would be missing from the picker
    // whatever its name, and the check for none would pass for the wrong reason.
    ASSERT_TRUE(waitUntil([&] { return music.get().hasValue() && !music.get().loading; }));
    const auto users = container.get(usersControllerProvider).users();
    container.get(usersSelectionControllerProvider).selectUser(users[0]); // absent.wav, not in the library
    processEvents();
    auto* unavailable = shown<ui::MusicPicker>(QStringLiteral("userUnavailableMessage"));
    ASSERT_TRUE(unavailable);
    EXPECT_EQ(unavailable->combobox()->shownText(), translate(QStringLiteral("shared.none_f")));
    EXPECT_FALSE(unavailable->value());
    EXPECT_EQ(container.get(usersControllerProvider).users()[0].voicemailUna, QStringLiteral("absent.wav"))
        << "shown as none, stored as it was";
    models::User held = container.get(usersControllerProvider).users()[0];
    // Changed through the selection controller while the panel is open; the picker fetched earlier
    // must follow without being looked up again.
    held.voicemailUna = QStringLiteral("attente.wav");
    container.get(usersSelectionControllerProvider).updateState(held);
    processEvents();
    EXPECT_EQ(unavailable->combobox()->shownText(), QStringLiteral("attente.wav"));

    auto* tabs = shown<QTabBar>(QStringLiteral("detailTabs"));
    ASSERT_TRUE(tabs);
    // The forced dialplan is on the second tab, and the button beside it can be checked as visible
    // once that tab is shown.
    tabs->setCurrentIndex(1);
    processEvents();
    auto* forced = shown<ui::OrvoCombobox<QString>>(QStringLiteral("userForceDialplan"));
    ASSERT_TRUE(forced);
    auto* open = forced->findChild<QWidget*>(QStringLiteral("openDialplanButton"));
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->isVisibleTo(forced));
    // The box shows the dialplan's name, the user stores its identifier: choosing Support must
    // store DialPlan2.
    choose(forced, QStringLiteral("Support"));
    EXPECT_EQ(container.get(usersControllerProvider).users()[0].forceDialplan, QStringLiteral("DialPlan2"));
}

// The users panel opens on its first tab however it opens (a first tap, after a deletion, after
// another page); while it stays open, a tap on another user keeps the tab chosen.
TEST_F(SitePagesWindowTest, TheUsersPanelOpensOnItsFirstTabAndKeepsTheChosenOneWhileOpen)
{
    ASSERT_TRUE(openPage(QStringLiteral("users")));
    auto* view = table<models::User>();
    ASSERT_TRUE(view);
    // Reads the list when called, so an index refers to the users left at that moment. The user
    // deleted below is the one at 2, which leaves indices 0 and 1 as they were.
    const auto username = [&](int i) { return container.get(usersControllerProvider).users().at(i).username; };
    ASSERT_GE(container.get(usersControllerProvider).users().size(), 3);
    const auto tabs = [&] {
        // A bar that exists but is hidden counts as absent, so a null result means that the panel
        // is closed.
        auto* bar = shown<QTabBar>(QStringLiteral("detailTabs"));
        return bar && bar->isVisible() ? bar : nullptr;
    };
    const auto chooseTab = [&](int index) {
        QTabBar* bar = tabs();
        ASSERT_TRUE(bar);
        // A click on the tab itself, as a user would make; setting the index in code would not
        // show that the tab can be reached.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        processEvents();
        ASSERT_EQ(bar->currentIndex(), index);
    };
    const auto expectTab = [&](int index, const char* when) {
        QTabBar* bar = tabs();
        ASSERT_TRUE(bar) << when;
        EXPECT_EQ(bar->currentIndex(), index) << when;
    };

    ASSERT_NO_FATAL_FAILURE(clickRow(view, username(0)));
    expectTab(0, "opened by a first tap");
    // A tab other than the first is chosen before the next tap, or a kept tab and a reset one
    // would look the same.
    ASSERT_NO_FATAL_FAILURE(chooseTab(1));
    ASSERT_NO_FATAL_FAILURE(clickRow(view, username(1)));
    expectTab(1, "another user while the panel stays open");
    ASSERT_NO_FATAL_FAILURE(chooseTab(2));
    ASSERT_NO_FATAL_FAILURE(clickRow(view, username(2)));
    expectTab(2, "another user while the panel stays open");

    // The selected user deleted.
    ASSERT_NO_FATAL_FAILURE(chooseTab(1));
    QWidget* remove = shown<QWidget>(QStringLiteral("deleteButton"));
    ASSERT_TRUE(remove && remove->isEnabled());
    QTest::mouseClick(remove, Qt::LeftButton);
    // The dialog may be destroyed when it closes; QPointer then turns null, and the wait below can
    // ask about it without touching a dead object.
    QPointer<ui::ConfirmationDialog> dialog = waitForModal<ui::ConfirmationDialog>();
    ASSERT_TRUE(dialog);
    QTest::mouseClick(dialog->findChild<ui::LabeledActionButton*>(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
    processEvents();
    EXPECT_FALSE(tabs()) << "no user selected after the deletion";
    ASSERT_NO_FATAL_FAILURE(clickRow(view, username(0)));
    expectTab(0, "opened after a deletion");

    // Another page, then back: the panel opens anew.
    ASSERT_NO_FATAL_FAILURE(chooseTab(2));
    // The tab chosen just before is the third, so finding the first one on return shows that the
    // choice was dropped with the page.
    ASSERT_TRUE(openPage(QStringLiteral("devices")));
    ASSERT_TRUE(openPage(QStringLiteral("users")));
    view = table<models::User>();
    ASSERT_TRUE(view);
    // The page may come back with a user still selected and its panel open; a row is clicked only
    // if it does not.
    if (!tabs()) {
        ASSERT_NO_FATAL_FAILURE(clickRow(view, username(1)));
    }
    expectTab(0, "opened on the page shown again");
}

// The views of a table footer stand in the middle of their row, on one row or wrapped.
TEST_F(SitePagesWindowTest, TableFootersCentreTheirViewsInTheirRows)
{
    const char* const titles[] = {"users", "devices", "hotel", "contacts"};
    for (const Language language : {Language::en, Language::fr, Language::de, Language::nl}) {
        setLanguage(language);
        // The wide window leaves room for the footer on one row, the narrow one makes wrapping
        // likelier, above all with longer texts. With four languages, two widths and four pages,
        // 32 footers are checked.
        for (const int width : {1280, 900}) {
            app->resize(width, 800);
            for (const char* title : titles) {
                ASSERT_TRUE(openPage(QString::fromLatin1(title))) << title;
                processEvents(5);
                auto* footer = shown<QWidget>(QStringLiteral("tableFooter"));
                ASSERT_TRUE(footer) << title;
                QList<QWidget*> views;
                // Hidden children keep an old geometry that says nothing about the row drawn, so
                // they are left out.
                for (QWidget* child : footer->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    if (child->isVisible())
                        views.append(child);
                ASSERT_GE(views.size(), 2) << title;
                for (QWidget* a : views) {
                    for (QWidget* b : views) {
                        // Two views share a row when their vertical ranges overlap. One from 0 to
                        // 31 and one starting at 40 do not, and are skipped; one from 4 to 27
                        // overlaps the first and is compared with it.
                        if (a->y() > b->geometry().bottom() || b->y() > a->geometry().bottom())
                            continue; // not in the same row
                        // One pixel of tolerance, because the centre of an even height falls
                        // between two pixels and is rounded.
                        EXPECT_NEAR(a->geometry().center().y(), b->geometry().center().y(), 1)
                            << title << " " << languageName(language).toStdString() << " at " << width << ": "
                            << a->metaObject()->className() << " beside " << b->metaObject()->className();
                    }
                }
            }
        }
    }
}

// Every list page of the menu whose Add selects the record it makes: pressed until the rows
// outgrow the table, each press shows the new row inside the table's view, wherever it sorts.
TEST_F(SitePagesWindowTest, AnAddedRowIsScrolledIntoViewOnEveryPageWhoseAddSelectsIt)
{
    app->resize(1280, 800);
    processEvents(5);
    // The titles are collected before the first page is opened, so the walk does not depend on the
    // menu while it changes pages.
    QStringList titles;
    for (ui::MenuPageLine* line : menu()->lines())
        titles.append(line->page()->title());
    ASSERT_TRUE(titles.contains(QStringLiteral("devices"))) << titles.join(QLatin1Char(' ')).toStdString();
    QStringList checked;
    QStringList scrolled;
    for (const QString& title : titles) {
        ASSERT_TRUE(openPage(title)) << title.toStdString();
        processEvents(5);
        ui::ListPageView* view = app->pageWidget() ? app->pageWidget()->findChild<ui::ListPageView*>() : nullptr;
        auto* add = shown<QPushButton>(QStringLiteral("addButton"));
        // Pages without a list or without a visible Add have nothing to check and are passed over;
        // the counts at the end make sure that enough pages were not.
        if (!view || !add || !add->isVisible())
            continue;
        ASSERT_TRUE(waitUntil([&] { return add->isEnabled(); })) << title.toStdString();
        QTableView* table = view->table();
        // Until the rows have outgrown the view for a few presses, however many the view holds.
        int pressesPastTheView = 0;
        // Stops after three presses with a scroll range, or at 24 presses if the rows still fit,
        // so that a tall view cannot keep the loop running.
        for (int press = 0; press < 24 && pressesPastTheView < 3; ++press) {
            if (!pressAdd(view, add))
                break; // this page's Add does not select (or no longer adds)
            const QString key = *view->rowModel()->selectedKey();
            // The selected row is traced to where the table displays it, since sorting may put a
            // new record anywhere and not at the end.
            const QModelIndex index = view->displayModel()->fromSource(
                view->proxyModel()->mapFromSource(view->rowModel()->index(view->rowModel()->rowOfKey(key), 0)));
            ASSERT_TRUE(index.isValid()) << title.toStdString() << " " << key.toStdString();
            const QRect r = table->visualRect(index);
            // The whole row must lie inside the viewport; one cut off at the bottom counts as not
            // shown.
            EXPECT_TRUE(table->viewport()->rect().contains(r))
                << title.toStdString() << " press " << press << ": row " << key.toStdString() << " at " << r.top()
                << ".." << r.bottom() << " in a view " << table->viewport()->height() << " high";
            if (!checked.contains(title))
                checked.append(title);
            // A position above 0 means that the table really moved. The maximum used below only
            // tells that the rows no longer fit: a new row that sorts to the top leaves the
            // position at 0.
            if (table->verticalScrollBar()->value() > 0 && !scrolled.contains(title))
                scrolled.append(title);
            if (table->verticalScrollBar()->maximum() > 0)
                ++pressesPastTheView;
        }
    }
    // Table pages and the split list of the dialplans, each long enough to scroll.
    EXPECT_GE(checked.size(), 6) << checked.join(QLatin1Char(' ')).toStdString();
    for (const char* title : {"devices", "users", "hotel", "dialplans"})
        EXPECT_TRUE(scrolled.contains(QLatin1String(title)))
            << title << " of " << scrolled.join(QLatin1Char(' ')).toStdString();
}

// A language change with the internal codes open: each floating button takes the width of its
// new label at once, as the page opened anew would.
TEST_F(SitePagesWindowTest, TheCodesButtonsTakeTheWidthOfTheirNewLabelAfterALanguageChange)
{
    setLanguage(Language::en);
    ASSERT_TRUE(openPage(QStringLiteral("internal_codes")));
    processEvents(5);
    // Kept to compare after each switch: the button pointers gathered below stay usable only while
    // this page is not replaced.
    QWidget* page = app->pageWidget();
    QList<ui::LabeledActionButton*> buttons;
    for (QWidget* ground : page->findChildren<QWidget*>(QStringLiteral("floatingButtonGround")))
        buttons.append(ground->findChild<ui::LabeledActionButton*>());
    ASSERT_EQ(buttons.size(), 2);
    for (const Language language : {Language::fr, Language::de, Language::nl, Language::en}) {
        setLanguage(language);
        // Checked before the buttons are touched, as a new page would leave the list pointing at
        // deleted ones.
        ASSERT_EQ(app->pageWidget(), page);
        for (ui::LabeledActionButton* button : buttons) {
            // No events are processed after the switch, so the width must already fit the new
            // label; a button left for a later layout would fail here.
            EXPECT_GE(button->width(), button->sizeHint().width())
                << button->text().toStdString() << " in " << languageName(language).toStdString();
            // Two levels up, past the ground that carries the button, to the box it floats in.
            QWidget* box = button->parentWidget()->parentWidget();
            const QRect inBox(button->mapTo(box, QPoint(0, 0)), button->size());
            EXPECT_TRUE(box->rect().contains(inBox)) << button->text().toStdString();
            // QRect::right() is the last pixel inside, hence the + 1. In a box 400 wide the
            // button's last pixel is 383, which leaves a margin of 16: a wider label must grow to
            // the left.
            EXPECT_EQ(box->width() - 16, inBox.right() + 1) << "the button keeps to the right edge";
        }
    }
}

} // namespace
} // namespace halix::test
