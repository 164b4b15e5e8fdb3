/*
 * Shows the hotel rooms as a table with a detail panel below it, adds and deletes rooms, and
 * counts the extensions in use. Rows join the stored rooms with live device states, and a change
 * in either asks for new rows. The panel has one tab for the settings common to the rooms and,
 * when a room is selected, a second for its line. Both forms work the same way: a handler edits a
 * fresh copy and hands it to a controller, and the controllers' notifications refresh the fields.
 * Rooms and users count against one extension limit, which is checked before a room is created.
 */
#include "pages/site/HotelPage.h"

#include "components/Buttons.h"
#include "components/DeviceStatusWidget.h"
#include "components/LanguageFollower.h"
#include "components/LanguagePicker.h"
#include "components/OrvoContainer.h"
#include "components/OrvoIntegerField.h"
#include "components/OrvoSwitch.h"
#include "components/OrvoTextField.h"
#include "components/PasswordUtils.h"
#include "components/WidgetUtils.h"
#include "constants/Constants.h"
#include "controllers/AdminConfigController.h"
#include "controllers/selection/site/RoomSelectionController.h"
#include "controllers/site/DialplansController.h"
#include "controllers/site/devices/DevicesSupervisionController.h"
#include "controllers/site/devices/DriversResumeController.h"
#include "controllers/site/hotel/HotelRoomController.h"
#include "controllers/site/hotel/RoomsController.h"
#include "controllers/site/users/UsersController.h"
#include "i18n/Translation.h"
#include "pages/abstract/DetailTabs.h"
#include "pages/site/LiveForm.h"
#include "pages/site/SiteChoices.h"
#include "utils/Console.h"
#include "utils/NotificationUtils.h"
#include "utils/PasswordUtils.h"
#include "utils/devices/DeviceFormUtils.h"
#include "utils/mac/MacUtils.h"
#include "utils/site/HotelUtils.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace halix::ui {

using models::HotelRoom;
using models::Room;

namespace {

// Lists the numbers of the administration settings without looking at which are taken. While those
// settings are absent the result is empty, so callers need no check of their own.
QStringList allSdaNumbers(state::Container& ref)
{
    QStringList numbers;
    if (const auto& params = ref.get(adminConfigControllerProvider).get())
        for (const models::SDA& sda : params->allSda)
            numbers.append(sda.number);
    return numbers;
}

} // namespace

QList<TableColumn<RoomRow>> HotelPage::getColumns(const PageContext& context) const
{
    using Column = TableColumn<RoomRow>;
    // The driver column looks drivers up after this call has returned, so it captures the
    // container pointer and not the context reference, which may be gone by then. The container
    // must outlive the table.
    state::Container* ref = context.ref;
    Column status;
    status.label = translate(QStringLiteral("shared.status"));
    status.width = 100;
    status.sortable = false;
    status.cellPainter = [](const RoomRow& row) { return DeviceStatusWidget::statusCell(row.status); };

    Column number = Column::Text([](const RoomRow& row) { return QString::number(row.room.number); },
                                 translate(QStringLiteral("shared.number")), true, 145);
    // The cell shows text, but the column's value stays a number: compared as text, room 10 would
    // come before room 9.
    number.valueGetter = [](const RoomRow& row) { return TableValue(row.room.number); };

    Column password;
    password.label = translate(QStringLiteral("shared.password"));
    password.width = 185;
    password.sortable = false;
    password.cellPainter = [](const RoomRow& row) {
        TableCell cell;
        // A set password shows as six bullets whatever its length, so the table gives away neither
        // the text nor its size. An empty password leaves the cell blank, which makes a room
        // without one stand out.
        cell.text = row.room.pass.isEmpty() ? QString() : QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022");
        return cell;
    };

    // The room stores only the driver's name, so the label is looked up in the catalogue each time
    // the cell is read. A name that the catalogue does not hold gives the "not found" text, also
    // while the drivers are not there yet; the column is declared as reading the catalogue for
    // that reason.
    auto driverLabel = [ref](const RoomRow& row) {
        if (const auto driver = ref->get(driversResumeControllerProvider).getDriver(row.room.driver))
            return DeviceFormUtils::driverLabel(*driver);
        return getTranslation(QStringLiteral("devices.driver_not_found"));
    };
    return {
        status,
        number,
        Column::Text([](const RoomRow& row) { return row.room.affName; },
                     translate(QStringLiteral("shared.identifier")), false, 170),
        Column::Text([](const RoomRow& row) { return row.room.sip; }, translate(QStringLiteral("shared.connection")),
                     false, 190),
        password,
        Column::Text(driverLabel, translate(QStringLiteral("shared.driver")), false, 220)
            .reading(driversResumeControllerProvider),
        Column::Text(
            [](const RoomRow& row) {
                // Only the display replaces an empty number with a text; the room itself keeps the
                // empty string.
                return row.room.sda.isEmpty() ? getTranslation(QStringLiteral("shared.none_m")) : row.room.sda;
            },
            translate(QStringLiteral("users.sda_in")), false, 185),
        Column::Text(
            [](const RoomRow& row) {
                return row.room.mac.isEmpty() ? getTranslation(QStringLiteral("shared.none_f")) : row.room.mac;
            },
            translate(QStringLiteral("shared.mac"))),
    };
}

QList<RoomRow> HotelPage::getData(state::Container& ref) const
{
    const auto& supervision = ref.get(devicesSupervisionControllerProvider);
    QList<RoomRow> rows;
    // The state is looked up under the upper-case form of the connection name, so a room stored as
    // "ab12" is asked for as "AB12". The row keeps the name as stored.
    for (const Room& room : ref.get(roomsControllerProvider).rooms())
        rows.append({room, supervision.statusOf(room.sip.toUpper())});
    return rows;
}

// The callback is moved into a shared holder because two listeners have to call the same function
// object and either may fire first. The caller gets one subscription to manage although two
// sources are observed.
state::Subscription HotelPage::listenData(state::Container& ref, std::function<void()> changed) const
{
    // The rooms and the live states make the rows (the driver column follows the catalogue).
    auto shared = std::make_shared<std::function<void()>>(std::move(changed));
    auto rooms =
        std::make_shared<state::Subscription>(ref.get(roomsControllerProvider).listen([shared] { (*shared)(); }));
    // Ending the returned observation ends the other with it.
    return ref.get(devicesSupervisionControllerProvider).listen([shared, rooms] { (*shared)(); });
}

SelectionSource HotelPage::getSelectionProvider() const
{
    return SelectionSource::of(roomSelectionControllerProvider);
}

std::function<void(const PageContext&, const RoomRow&)> HotelPage::onSelectedImpl() const
{
    // Captures nothing and takes the container from the context it is given, so the function can
    // be kept and called after this page object's method has returned.
    return [](const PageContext& context, const RoomRow& row) {
        context.container().get(roomSelectionControllerProvider).selectRoom(row.room);
    };
}

// Wraps the detail in a panel of fixed height, so switching between tabs or rooms does not change
// the space left for the table. The unnamed flag has no effect here.
QWidget* HotelPage::getDetail(const PageContext& context, bool) const
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("detailPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setFixedHeight(380);
    panel->setProperty("placement", QStringLiteral("below"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(getDetailImpl(context));
    return panel;
}

// The selected room is read once, and it decides which tabs exist. Tab and page must have the same
// index, 0 for the common settings and 1 for the line, because the index from the tab bar is
// passed straight to the stack.
QWidget* HotelPage::getDetailImpl(const PageContext& context) const
{
    auto* detail = new QWidget;
    detail->setObjectName(QStringLiteral("hotelDetail"));
    const auto room = context.container().get(roomSelectionControllerProvider).selectedRoom();
    QList<std::pair<Icon, QString>> tabs{{Icon::web, QStringLiteral("shared.global")}};
    if (room)
        tabs.append({Icon::phone, QStringLiteral("shared.landline")});
    auto* bar = makeDetailTabs(detail, tabs);
    bar->setObjectName(QStringLiteral("hotelTabs"));
    auto* stack = new QStackedWidget(detail);
    stack->addWidget(getGlobalFields(context));
    if (room) {
        const auto number = room->number;
        // Sets the text again with the room number, for example the translated word followed by
        // 12. It may only run when a room is selected, since tab 1 does not exist otherwise.
        LanguageFollower::follow(bar, [bar, number] {
            setTabLabel(bar, 1,
                        translate(QStringLiteral("shared.landline")) + QLatin1Char(' ') + QString::number(number));
        });
        stack->addWidget(getLineFields(context));
        // The bar is connected to the stack only further down, so moving the bar does not move the
        // stack yet and both have to be set by hand. A selected room thus opens on its line.
        bar->setCurrentIndex(1);
        stack->setCurrentIndex(1);
    }
    QObject::connect(bar, &QTabBar::currentChanged, stack, &QStackedWidget::setCurrentIndex);
    auto* layout = new QVBoxLayout(detail);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(stack, 1);
    return detail;
}

// Edits the settings common to the rooms, so it needs no selected room and reads everything from
// the hotel controller.
QWidget* HotelPage::getGlobalFields(const PageContext& context)
{
    state::Container& ref = context.container();
    auto& hotel = ref.get(hotelRoomControllerProvider);
    auto* form = new LiveForm;
    form->setObjectName(QStringLiteral("hotelGlobalFields"));
    form->keep(hotel.listen([form] { form->refresh(); }));
    form->keep(ref.get(dialplansControllerProvider).listen([form] { form->refresh(); }));
    // Copies the settings as they are at the time of the change, so two edits in a row both
    // survive, then stores the whole copy.
    auto edit = [&hotel](auto change) {
        HotelRoom next = hotel.get();
        change(next);
        hotel.updateState(std::move(next));
    };

    auto* sdaOut = OrvoCombobox<QString>::Standard({}, QStringLiteral("users.sda_out"), hotel.get().roomSda);
    // The choices are given as a function that reads the numbers whenever it runs. The refresh
    // step below sets only the value and leaves the list alone.
    sdaOut->setValuesFrom([&ref] { return SiteChoices::numbers(allSdaNumbers(ref), QStringLiteral("shared.none_m")); });
    QObject::connect(sdaOut, &ComboboxField::changed, sdaOut, [sdaOut, edit] {
        // Having no choice and picking the empty one lead to the same stored value, an empty
        // string.
        const QString number = sdaOut->value().value_or(QString());
        edit([&](HotelRoom& h) { h.roomSda = number; });
    });
    sdaOut->setObjectName(QStringLiteral("roomSda"));
    form->onRefresh([sdaOut, &hotel] { sdaOut->setValue(hotel.get().roomSda); });

    OrvoIntegerField::Options ringOptions;
    ringOptions.mandatory = true;
    ringOptions.minValue = -1;
    ringOptions.maxValue = 60;
    ringOptions.withUnlimited = true;
    auto* ring = OrvoIntegerField::Standard(hotel.get().ringTime, QStringLiteral("shared.ring_duration"), ringOptions);
    QObject::connect(ring, &OrvoFieldBase::changed, ring, [edit](const QString& text) {
        // Half-typed text does not reach the settings: when -1 is typed, "-" fails to parse and is
        // skipped, then "-1" is stored. The bounds -1 and 60 are left to the field's options.
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        if (ok)
            edit([&](HotelRoom& h) { h.ringTime = value; });
    });
    ring->setObjectName(QStringLiteral("ringTime"));
    form->onRefresh([ring, &hotel] { ring->setValue(hotel.get().ringTime); });

    auto* overflow = SiteChoices::dialplanPicker(ref, QStringLiteral("shared.overflow"), hotel.get().overflow);
    QObject::connect(overflow, &ComboboxField::changed, overflow, [overflow, edit] {
        const QString name = overflow->value().value_or(QString());
        edit([&](HotelRoom& h) { h.overflow = name; });
    });
    overflow->setObjectName(QStringLiteral("overflow"));
    form->onRefresh([overflow, &hotel, &ref] {
        // The list is renewed before the value, so the stored name is applied to the dialplans as
        // they are now.
        overflow->setValues(SiteChoices::dialplans(ref));
        overflow->setValue(hotel.get().overflow);
    });

    auto* checkIn = new OrvoSwitch(QStringLiteral("hotel.need_check_in"), hotel.get().needCheckIn);
    QObject::connect(checkIn, &OrvoSwitch::toggled, checkIn,
                     [edit](bool on) { edit([&](HotelRoom& h) { h.needCheckIn = on; }); });
    checkIn->setObjectName(QStringLiteral("needCheckIn"));
    form->onRefresh([checkIn, &hotel] { checkIn->setValue(hotel.get().needCheckIn); });

    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    // The second container has no fields. Its argument names the list type, because bare braces
    // could match more than one constructor.
    layout->addWidget(TabUtils::getTabContent(
        {new OrvoContainer({sdaOut, ring, overflow, checkIn}), new OrvoContainer(QList<QWidget*>{})}));
    return form;
}

QWidget* HotelPage::getLineFields(const PageContext& context)
{
    state::Container& ref = context.container();
    auto& selection = ref.get(roomSelectionControllerProvider);
    auto& rooms = ref.get(roomsControllerProvider);
    auto& drivers = ref.get(driversResumeControllerProvider);
    auto* form = new LiveForm;
    form->setObjectName(QStringLiteral("hotelLineFields"));
    form->keep(rooms.listen([form] { form->refresh(); }));
    form->keep(drivers.listen([form] { form->refresh(); }));
    // The fallback to an empty room only keeps the building code simple; the detail calls this
    // method when a room is selected. These first values fill the widgets, and later reads go
    // through current.
    const Room initial = selection.selectedRoom().value_or(Room{});
    // Each change edits the line as the list holds it now.
    auto current = [&selection]() { return selection.selectedRoom(); };
    // Takes the selected room again for each change and drops the change when there is none, as
    // can happen when a confirmation is answered after the room was deleted.
    auto edit = [&selection, current](auto change) {
        auto room = current();
        if (!room)
            return;
        change(*room);
        selection.updateState(*room);
    };

    OrvoTextField::Options labelOptions;
    labelOptions.mandatory = true;
    auto* label = OrvoTextField::Standard(initial.affName, QStringLiteral("hotel.displayed_label"), labelOptions);
    QObject::connect(label, &OrvoFieldBase::changed, label,
                     [edit](const QString& text) { edit([&](Room& r) { r.affName = text; }); });
    label->setObjectName(QStringLiteral("displayedLabel"));

    QPointer<LiveForm> guard(form);
    // The button holds its own copy of the password, so it has to be given the new one at each
    // refresh, or it would go on copying the one the form opened with.
    auto* copy = new ClipboardButton(ref, false, initial.pass);
    OrvoTextField::Options passOptions;
    passOptions.label = QStringLiteral("shared.password");
    // The field cannot be typed in, so a new password comes only from the reset action, which goes
    // through the confirmation.
    passOptions.readOnly = true;
    passOptions.obscureText = true;
    auto* reset = new ActionWidget(SVGIcon::lock_rotation, color(colors::primary),
                                   QStringLiteral("shared.reset_password"), nullptr, 32, 4);
    QObject::connect(reset, &ActionWidget::tapped, reset, [guard, edit] {
        PasswordUtils::confirmRefresh(
            guard,
            [guard, edit] {
                // The form can be destroyed while the confirmation is open. The guard is null in
                // that case and the room keeps its password.
                if (!guard)
                    return;
                const QString pass = PasswordUtils::generatePassword(11);
                edit([&](Room& r) { r.pass = pass; });
            },
            getTranslation(QStringLiteral("shared.password")));
    });
    passOptions.tailWidgets = {reset, copy};
    auto* password = new OrvoTextField(initial.pass, passOptions);
    password->setObjectName(QStringLiteral("linePassword"));

    auto* sdaIn = OrvoCombobox<QString>::Standard({}, QStringLiteral("users.sda_in"), initial.sda);
    QObject::connect(sdaIn, &ComboboxField::changed, sdaIn, [sdaIn, edit] {
        const QString number = sdaIn->value().value_or(QString());
        edit([&](Room& r) { r.sda = number; });
    });
    sdaIn->setObjectName(QStringLiteral("lineSda"));

    auto* driver = OrvoCombobox<QString>::Standard({}, QStringLiteral("shared.driver"), initial.driver);
    QObject::connect(driver, &ComboboxField::changed, driver, [driver, edit] {
        const QString name = driver->value().value_or(QString());
        edit([&](Room& r) { r.driver = name; });
    });
    driver->setObjectName(QStringLiteral("lineDriver"));

    auto* mac = OrvoCombobox<QString>::Standard({}, QStringLiteral("shared.mac"), initial.mac);
    QObject::connect(mac, &ComboboxField::changed, mac, [mac, edit] {
        const QString value = mac->value().value_or(QString());
        edit([&](Room& r) { r.mac = value; });
    });
    mac->setObjectName(QStringLiteral("lineMac"));

    auto* language = SiteChoices::languagePicker(QStringLiteral("hotel.user_language"), initial.language);
    QObject::connect(language, &ComboboxField::changed, language,
                     [language, edit] { edit([&](Room& r) { r.language = languageName(language->language()); }); });
    language->setObjectName(QStringLiteral("lineLanguage"));

    // Remembers which failed load has been logged, from one refresh to the next. It sits behind a
    // shared pointer because the refresh step holds copies of what it captures and could not
    // change a plain number.
    auto reportedDriverError = std::make_shared<quint64>(0);
    form->onRefresh([=, &ref, &drivers] {
        const auto room = current();
        if (!room)
            return;
        label->setValue(room->affName);
        password->setValue(room->pass);
        copy->setTextToCopy(room->pass);
        QList<models::SDA> all;
        if (const auto& params = ref.get(adminConfigControllerProvider).get())
            all = params->allSda;
        // The offered numbers depend on the other rooms too, so they are worked out again at each
        // refresh, with this room's number passed along to tell it from the rest.
        sdaIn->setValues(SiteChoices::numbers(
            HotelUtils::offeredRoomSdas(all, ref.get(roomsControllerProvider).rooms(), room->number),
            QStringLiteral("shared.none_m")));
        sdaIn->setValue(room->sda);

        // The list opens with an empty choice, which is what lets the user take the driver away
        // from a room.
        OrvoCombobox<QString>::Values driverValues{
            {QString(), ComboboxValue::Simple(getTranslation(QStringLiteral("shared.none_m")))}};
        const auto& catalogue = drivers.get();
        // The stored mark is the generation plus one, so that 0 can mean "nothing logged yet". A
        // failure in generation 0 finds 0 instead of 1, is logged and sets 1; the next refresh
        // finds 1 and stays silent; a failure in generation 1 compares 1 with 2 and is logged
        // again.
        if (catalogue.hasError() && *reportedDriverError != catalogue.generation + 1) {
            *reportedDriverError = catalogue.generation + 1;
            Console::write(QStringLiteral("HotelPageDetails - drivers : ") + *catalogue.error);
        }
        // Until the catalogue has loaded, the empty choice is the only one offered; the drivers
        // appear with the refresh that its notification triggers. Softphone drivers are left out.
        if (!catalogue.loading && catalogue.value)
            for (const models::DriverDataResume& entry : *catalogue.value)
                if (!isSoftphone(entry.name))
                    driverValues.append({entry.name, ComboboxValue::Simple(DeviceFormUtils::driverLabel(entry))});
        driver->setValues(driverValues);
        driver->setValue(room->driver);

        QStringList macs;
        // The search takes the room's driver as well as its present address, so the list has to be
        // rebuilt when the driver changes. Without a document only the empty choice remains.
        if (const auto doc = ref.get(hotelRoomControllerProvider).document())
            macs = MacUtils::findAllMacs(*doc, room->driver, room->mac);
        mac->setValues(SiteChoices::numbers(macs, QStringLiteral("shared.none_f")));
        mac->setValue(room->mac);
        SiteChoices::showLanguage(language, room->language);
    });

    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TabUtils::getTabContent(
        {new OrvoContainer({label, password, sdaIn, driver}), new OrvoContainer({mac, language})}));
    return form;
}

QCoro::Task<> HotelPage::addAction(const PageContext& context) const
{
    state::Container& ref = context.container();
    const auto& params = ref.get(adminConfigControllerProvider).get();
    // While the administration settings are absent the limit counts as 0, the same fallback as in
    // the counter below the table.
    const qint64 limit = params ? params->extensionLimit : 0;
    const qsizetype users = ref.get(usersControllerProvider).users().size();
    const qsizetype rooms = ref.get(roomsControllerProvider).rooms().size();
    // Users are counted along with rooms because both take extensions from the same limit. The
    // test comes first, so a refusal leaves the stored rooms untouched and shows its own message
    // instead of the general creation error.
    if (!HotelUtils::canAddRoom(rooms, users, limit)) {
        NotificationUtils::displayError(ref, QStringLiteral("users.no_extension_available"));
        co_return;
    }
    try {
        const Room room = ref.get(hotelRoomControllerProvider).addNewRoom();
        auto& selection = ref.get(roomSelectionControllerProvider);
        // The new room may already be the selected one when addNewRoom returns; the test avoids
        // selecting it a second time.
        if (!selection.isSelected(room.sip))
            selection.selectRoom(room);
        NotificationUtils::displayCreateSuccess(ref);
    } catch (const std::exception& e) {
        // The details of the failure go to the console, while the user sees the general message.
        // No co_return is needed after this, as the one in the refusal branch already makes the
        // function a coroutine.
        Console::write(QStringLiteral("HotelPage.addAction error : ") + QString::fromUtf8(e.what()));
        NotificationUtils::displayCreateError(ref);
    }
}

QCoro::Task<> HotelPage::deleteAction(const PageContext& context, RoomRow row) const
{
    state::Container& ref = context.container();
    try {
        // The selection is dropped first, so a line form refreshed by the deletion finds no room
        // and returns before touching its fields. If the deletion then fails, the selection stays
        // cleared.
        ref.get(roomSelectionControllerProvider).resetSelection();
        ref.get(hotelRoomControllerProvider).deleteRoom(row.room);
    } catch (const std::exception& e) {
        Console::write(QStringLiteral("HotelPage.deleteAction error : ") + QString::fromUtf8(e.what()));
        // Logs and passes the exception on: it ends up in the returned task and is thrown again
        // where that task is awaited, so a failed deletion does not look like a finished one.
        throw;
    }
    co_return;
}

// With 12 extensions in use and a limit of 50 the text begins "12 / 50", followed by the
// translated words. Without administration settings the limit is shown as 0.
QString HotelPage::counterText(state::Container& ref)
{
    const auto& params = ref.get(adminConfigControllerProvider).get();
    const qint64 inUse = HotelUtils::extensionsInUse(ref.get(roomsControllerProvider).rooms().size(),
                                                     ref.get(usersControllerProvider).users().size());
    return QString::number(inUse) + QStringLiteral(" / ") + QString::number(params ? params->extensionLimit : 0) +
           QLatin1Char(' ') + getTranslation(QStringLiteral("devices.in_use"));
}

QList<QWidget*> HotelPage::getFooterWidgets(const PageContext& context) const
{
    state::Container& ref = context.container();
    auto* form = new LiveForm;
    auto* text = new QLabel(form);
    text->setObjectName(QStringLiteral("extensionCounter"));
    text->setFont(appFont(16));
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text);
    // The three subscriptions match the three sources that counterText reads. If the text came to
    // depend on another controller, it would need its own listener here, or the counter would keep
    // an old figure.
    form->keep(ref.get(roomsControllerProvider).listen([form] { form->refresh(); }));
    form->keep(ref.get(usersControllerProvider).listen([form] { form->refresh(); }));
    form->keep(ref.get(adminConfigControllerProvider).listen([form] { form->refresh(); }));
    // The label is created empty and gets its text only in this step, so the wording is put
    // together in one place.
    form->onRefresh([text, &ref] { text->setText(counterText(ref)); });
    return {form};
}

} // namespace halix::ui
