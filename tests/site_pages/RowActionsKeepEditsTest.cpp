// A row's action or deletion, pressed after the detail panel changed a field of that record, acts
// on the record as the store holds it then: through the real window against the local operator
// service, the edit stays in the store and in the saved document, and the action does its own part.
#include "shell/EditsInWindow.h"

#include "components/ComboboxPopup.h"
#include "components/OrvoCombobox.h"
#include "controllers/AccountConfigController.h"
#include "controllers/site/DialplansController.h"
#include "controllers/site/conferences/ConferencesController.h"
#include "controllers/site/devices/DevicesController.h"
#include "controllers/site/groups/GroupsController.h"
#include "controllers/site/hotel/HotelRoomController.h"
#include "controllers/site/inbound_routes/InboundRoutesController.h"
#include "controllers/site/users/UsersController.h"
#include "models/json/Json.h"
#include "pages/abstract/ListPageView.h"

#include <QListWidget>
#include <QPointer>

namespace halix::test {
namespace {

class RowActions;

// What is pressed on the row once its record was edited.
enum class Press {
    power,   // the devices page's first row action
    restart, // its second
    open,    // the dialplans page's row action
    remove,  // the footer's delete, confirmed in its dialog
};

struct RowCase
{
    const char* name;
    const char* page;     // the menu title
    const char* key;      // the row's key (a position for the routes)
    const char* list;     // where the page's records stand in the document
    const char* keyField; // the key's member in a record; none: the key is a position
    // Changes one field of the selected record through the detail panel.
    void (*edit)(RowActions&);
    const char* field; // that field, in the record's JSON
    Press press;
    // The deletion of the record of `key` as the controller makes it, for the expected document.
    void (*remove)(state::Container&, const QString& key) = nullptr;
};

class RowActions : public EditsInWindow, public testing::WithParamInterface<RowCase>
{
public:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(signIn(Account::site));
    }

    json::Json storeJson() { return json::parse((*container.get(accountConfigControllerProvider).get())->toBytes()); }

    // The record of the case's key in `document`; null when there is none.
    static const json::Json* record(const json::Json& document)
    {
        const RowCase& c = GetParam();
        const json::Json::json_pointer at(c.list);
        if (!document.contains(at))
            return nullptr;
        const json::Json& list = document.at(at);
        if (!*c.keyField) {
            const std::size_t position = std::stoul(c.key);
            return position < list.size() ? &list[position] : nullptr;
        }
        for (const json::Json& entry : list) {
            const json::Json key = entry.value(c.keyField, json::Json());
            if (key.is_string() ? key.get<std::string>() == c.key : key.dump() == c.key)
                return &entry;
        }
        return nullptr;
    }
    static json::Json* record(json::Json& document) { return const_cast<json::Json*>(record(std::as_const(document))); }

    ui::ListPageView* listView()
    {
        ui::ListPageView* view = nullptr;
        waitUntil([&] {
            const auto views =
                app->pageWidget() ? app->pageWidget()->findChildren<ui::ListPageView*>() : QList<ui::ListPageView*>();
            view = views.isEmpty() ? nullptr : views.first();
            return view && view->rowModel()->rowOfKey(QString::fromLatin1(GetParam().key)) >= 0;
        });
        return view;
    }
    // Where the table draws the row of the case's key, in the viewport.
    QRect rowRect(ui::ListPageView* view, int column)
    {
        const int row = view->rowModel()->rowOfKey(QString::fromLatin1(GetParam().key));
        const QModelIndex source = view->rowModel()->index(row, column);
        const QModelIndex index = view->displayModel()->fromSource(view->proxyModel()->mapFromSource(source));
        view->table()->scrollTo(index);
        return view->table()->visualRect(index);
    }

    // Types `text` at the end of the text field of that name.
    void typeInto(const char* name, const char* text)
    {
        ui::OrvoFieldBase* typed = field(name);
        ASSERT_TRUE(typed && typed->lineEdit()) << name;
        QTest::mouseClick(typed->lineEdit(), Qt::LeftButton);
        typed->lineEdit()->end(false);
        QTest::keyClicks(typed->lineEdit(), QString::fromLatin1(text));
    }
    // Picks the first entry of the list of that name that changes what it shows.
    void chooseAnother(const char* name)
    {
        auto* box = qobject_cast<ui::ComboboxField*>(shown(QString::fromLatin1(name)));
        ASSERT_TRUE(box) << name;
        box->openPopup();
        const QString before = box->shownText();
        for (int i = 0; i < box->popup()->list()->count() && box->shownText() == before; ++i)
            box->popup()->choose(i);
        ASSERT_NE(box->shownText(), before) << name;
        box->popup()->hide();
    }
};

void removeDevice(state::Container& c, const QString& name)
{
    models::Device device;
    device.name = name;
    c.get(devicesControllerProvider).deleteDevice(device);
}

const RowCase kCases[] = {
    {"devices_power", "devices", "poste-accueil", "/devices/AllDevices", "Name",
     [](RowActions& t) { t.typeInto("deviceVlan", "40"); }, "vlan", Press::power},
    {"devices_restart", "devices", "poste-accueil", "/devices/AllDevices", "Name",
     [](RowActions& t) { t.typeInto("deviceVlan", "40"); }, "vlan", Press::restart},
    {"devices_delete", "devices", "poste-accueil", "/devices/AllDevices", "Name",
     [](RowActions& t) { t.typeInto("deviceVlan", "40"); }, "vlan", Press::remove, removeDevice},
    {"dialplans_open", "dialplans", "DialPlan2", "/dialPlans/AllDialPlans", "name",
     [](RowActions& t) { t.chooseAnother("allowedUsers"); }, "allowedUsers", Press::open},
    {"dialplans_delete", "dialplans", "DialPlan2", "/dialPlans/AllDialPlans", "name",
     [](RowActions& t) { t.chooseAnother("allowedUsers"); }, "allowedUsers", Press::remove,
     [](state::Container& c, const QString& name) {
         c.get(dialplansControllerProvider).deleteDialplan(*c.get(dialplansControllerProvider).getDialplan(name));
     }},
    {"users_delete", "users", "cpetit", "/users/AllUsers", "userName",
     [](RowActions& t) { t.typeInto("userEmail", "chloe.petit@demo.fr"); }, "email", Press::remove,
     [](state::Container& c, const QString& name) {
         for (const models::User& user : c.get(usersControllerProvider).users())
             if (user.username == name)
                 c.get(usersControllerProvider).deleteUser(user);
     }},
    {"groups_delete", "groups", "atelier", "/groups/allGroups", "groupName",
     [](RowActions& t) { t.typeInto("groupEmail", "atelier@demo.local"); }, "email", Press::remove,
     [](state::Container& c, const QString& name) {
         for (const models::Group& group : c.get(groupsControllerProvider).groups())
             if (group.groupName == name)
                 c.get(groupsControllerProvider).deleteGroup(group);
     }},
    {"conferences_delete", "conferences", "2", "/entrGlobalConfig/conferences", "conferenceChannel",
     [](RowActions& t) { t.chooseAnother("maxCallers"); }, "maxCall", Press::remove,
     [](state::Container& c, const QString& channel) {
         for (const models::ConferenceConfig& conference : c.get(conferencesControllerProvider).conferences())
             if (conference.conferenceChannel == channel.toLongLong())
                 c.get(conferencesControllerProvider).deleteConference(conference);
     }},
    {"hotel_delete", "hotel", "SIP_demo_paris_h2", "/hotelRoom/allRoms", "sip",
     [](RowActions& t) { t.chooseAnother("lineLanguage"); }, "language", Press::remove,
     [](state::Container& c, const QString& sip) {
         models::Room room;
         room.sip = sip;
         c.get(hotelRoomControllerProvider).deleteRoom(room);
     }},
    // Every field of a route is a column of its table.
    {"routes_delete", "inbound_routes", "1", "/incomingRoute/allRoutes", "",
     [](RowActions& t) { t.chooseAnother("routeLanguage"); }, "language", Press::remove,
     [](state::Container& c, const QString& position) {
         c.get(inboundRoutesControllerProvider).deleteRoute(position.toLongLong());
     }},
};

TEST_P(RowActions, ActOnTheRecordAsTheStoreHoldsItAndKeepTheEdit)
{
    const RowCase& c = GetParam();
    const json::Json loaded = storeJson();
    ASSERT_TRUE(record(loaded));
    const json::Json before = record(loaded)->value(c.field, json::Json());

    ASSERT_TRUE(tapMenuLine(QString::fromLatin1(c.page)));
    ui::ListPageView* view = listView();
    ASSERT_TRUE(view);
    QTest::mouseClick(view->table()->viewport(), Qt::LeftButton, {}, rowRect(view, 0).center());
    processEvents();
    ASSERT_NO_FATAL_FAILURE(c.edit(*this));
    // The edit reaches the store after its quiet period, as when a user waits a second.
    ASSERT_TRUE(waitUntil([&] {
        const json::Json now = storeJson();
        return record(now) && record(now)->value(c.field, json::Json()) != before;
    })) << c.field;
    const auto edited = *container.get(accountConfigControllerProvider).get();
    json::Json expected = storeJson();
    const json::Json editedValue = (*record(expected))[c.field];

    const qsizetype sent = server.requests().size();
    view = listView();
    ASSERT_TRUE(view);
    const int actionsColumn = view->rowModel()->columnCount() - 1;
    switch (c.press) {
    case Press::power:
    case Press::restart: {
        const QList<QRect> actions = ui::TableCellDelegate::actionRects(rowRect(view, actionsColumn), 2);
        QTest::mouseClick(view->table()->viewport(), Qt::LeftButton, {},
                          actions[c.press == Press::power ? 0 : 1].center());
        processEvents();
        if (c.press == Press::power) {
            json::Json& device = *record(expected);
            device["activate"] = !device["activate"].get<bool>();
        } else {
            ASSERT_TRUE(waitUntil([&] {
                for (qsizetype i = sent; i < server.requests().size(); ++i)
                    if (server.requests()[i].path == api("pbx/reloadPhoneConfig/SIP_demo_paris_1"))
                        return true;
                return false;
            })) << "no restart request";
        }
        break;
    }
    case Press::open: {
        const QList<QRect> actions = ui::TableCellDelegate::actionRects(rowRect(view, actionsColumn), 1);
        QTest::mouseClick(view->table()->viewport(), Qt::LeftButton, {}, actions[0].center());
        ui::DialplanEditor* editor = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (ui::OrvoDialog* dialog : app->findChildren<ui::OrvoDialog*>())
                if (dialog->isVisible() && (editor = dialog->findChild<ui::DialplanEditor*>()))
                    return true;
            return false;
        })) << "the editor did not open";
        QPointer<QWidget> window = editor->window();
        window->close();
        ASSERT_TRUE(waitUntil([&] { return !window; }));
        break;
    }
    case Press::remove: {
        QWidget* remove = shown(QStringLiteral("deleteButton"));
        ASSERT_TRUE(remove && remove->isEnabled());
        QTest::mouseClick(remove, Qt::LeftButton);
        QPointer<ui::ConfirmationDialog> dialog;
        ASSERT_TRUE(waitUntil([&] { return (dialog = find<ui::ConfirmationDialog>(QStringLiteral("deleteDialog"))); }));
        QTest::mouseClick(dialog->findChild<ui::LabeledActionButton*>(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
        // The controller's own deletion, from the document as edited.
        state::Container scratch;
        scratch.get(accountConfigControllerProvider).setValue(edited);
        c.remove(scratch, QString::fromLatin1(c.key));
        expected = json::parse((*scratch.get(accountConfigControllerProvider).get())->toBytes());
        ASSERT_FALSE(record(expected)) << "the expected document still holds the record";
        break;
    }
    }
    processEvents();
    const json::Json held = storeJson();
    EXPECT_EQ(held, expected) << held.dump(1);
    if (c.press != Press::remove) {
        ASSERT_TRUE(record(held));
        EXPECT_EQ((*record(held))[c.field], editedValue) << "the edit was undone";
    }

    notifications.clear();
    ASSERT_NO_FATAL_FAILURE(tap("saveButton"));
    ASSERT_TRUE(waitUntil([&] { return notifications.keys().contains(QStringLiteral("notifications.success.save")); }));
    json::Json saved;
    for (qsizetype i = sent; i < server.requests().size(); ++i)
        if (server.requests()[i].path == api("pbx/savePbxConfig"))
            saved = server.requests()[i].jsonBody();
    EXPECT_EQ(saved, expected) << saved.dump(1);
}

INSTANTIATE_TEST_SUITE_P(Table, RowActions, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace halix::test
