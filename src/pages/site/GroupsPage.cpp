/*
 * Shows the user groups as a list with an editing form for the selected one, and creates and
 * deletes groups. The form keeps no group of its own: a change handler takes the group selected at
 * that moment, alters one field and gives it back to the selection controller. Notifications from
 * the groups, users and music lists then refresh the fields from the selected group; the selection
 * itself is not listened to. Without a selected group, edits are dropped and the refresh steps
 * change nothing.
 */
#include "pages/site/GroupsPage.h"

#include "components/ElidedLabel.h"
#include "components/OrvoContainer.h"
#include "components/OrvoForm.h"
#include "components/OrvoSwitch.h"
#include "components/OrvoTextField.h"
#include "components/PasswordUtils.h"
#include "components/PlainScrollArea.h"
#include "components/music/MusicPicker.h"
#include "controllers/music/MusicController.h"
#include "controllers/selection/site/GroupsSelectionController.h"
#include "controllers/site/groups/GroupsController.h"
#include "controllers/site/users/UsersController.h"
#include "i18n/Translation.h"
#include "pages/site/LiveForm.h"
#include "utils/NotificationUtils.h"
#include "utils/PasswordUtils.h"

#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace halix::ui {

using models::Group;

QStringList GroupsPage::callerNumbers()
{
    QStringList numbers{QStringLiteral("MyNumber")};
    // An unset variable reads as an empty string, and splitting that gives one empty entry, which
    // the ten-digit pattern rejects. That case therefore needs no test of its own.
    const QStringList configured = qEnvironmentVariable("HALIX_GROUP_CALLER_NUMBERS").split(QLatin1Char(','));
    static const QRegularExpression tenDigits(QStringLiteral("^[0-9]{10}$"));
    QStringList valid;
    for (const QString& number : configured)
        if (tenDigits.match(number.trimmed()).hasMatch())
            valid.append(number.trimmed());
    // The count is taken after invalid entries are dropped, and it must be exactly two.
    // "1111111111, 22, 3333333333" leaves two numbers and both are offered, while one valid
    // number, or three of them, leaves "MyNumber" alone.
    if (valid.size() == 2)
        numbers += valid;
    return numbers;
}

QList<TableColumn<GroupRow>> GroupsPage::getColumns(const PageContext&) const
{
    // The list shows the label, which the form can change, while a row is identified by its group
    // name.
    return {TableColumn<GroupRow>::Text([](const GroupRow& row) { return row.group.label; },
                                        translate(QStringLiteral("shared.name")))};
}

QWidget* GroupsPage::getDetailImpl(const PageContext& context) const
{
    state::Container& ref = context.container();
    auto& selection = ref.get(groupsSelectionControllerProvider);
    const auto initial = selection.selectedGroup();
    // The caller still gets a widget when no group is selected, an empty one. Past this point
    // initial can be dereferenced, but it serves only to fill the widgets as they are built.
    if (!initial)
        return new QWidget;
    auto& groups = ref.get(groupsControllerProvider);
    auto& users = ref.get(usersControllerProvider);
    auto* form = new LiveForm;
    form->setObjectName(QStringLiteral("groupForm"));
    form->keep(groups.listen([form] { form->refresh(); }));
    form->keep(users.listen([form] { form->refresh(); }));
    form->keep(ref.get(musicControllerProvider).listen([form] { form->refresh(); }));
    // Reads the selected group again at each change, so that an edit builds on the previous ones
    // and not on the group as it was when the form opened. A change that arrives once the
    // selection is cleared, for instance from a late confirmation, is dropped.
    auto edit = [&selection](auto change) {
        auto group = selection.selectedGroup();
        if (!group)
            return;
        change(*group);
        selection.updateState(*group);
    };

    OrvoTextField::Options nameOptions;
    nameOptions.mandatory = true;
    auto* name = OrvoTextField::Standard(initial->label, QStringLiteral("shared.name"), nameOptions);
    QObject::connect(name, &OrvoFieldBase::changed, name,
                     [edit](const QString& text) { edit([&](Group& g) { g.label = text; }); });
    name->setObjectName(QStringLiteral("groupName"));

    // The labels are translated when this function runs, and the combo receives the function
    // instead of a finished list, so the texts are not fixed at build time.
    const auto callers = [] {
        OrvoCombobox<QString>::Values values;
        for (const QString& number : callerNumbers())
            values.append({number, ComboboxValue::Simple(number == QStringLiteral("MyNumber")
                                                             ? getTranslation(QStringLiteral("groups.my_number"))
                                                             : number)});
        return values;
    };
    const QStringList offeredCallers = callerNumbers();
    // A stored number that is no longer offered gives nullopt, so the combo shows no choice. With
    // only "MyNumber" offered, a group storing 1111111111 shows none, yet keeps its number until
    // the user picks another.
    auto shownCaller = [offeredCallers](const QString& stored) -> std::optional<QString> {
        if (offeredCallers.contains(stored))
            return stored;
        return std::nullopt;
    };
    auto* caller = OrvoCombobox<QString>::Standard({}, QStringLiteral("groups.caller_id"),
                                                   shownCaller(initial->presNum), true, {}, false);
    caller->setValuesFrom(callers);
    QObject::connect(caller, &ComboboxField::changed, caller, [caller, edit] {
        // Without a value nothing is written, unlike the music below, where an empty choice clears
        // the stored name.
        if (const std::optional<QString> number = caller->value())
            edit([&](Group& g) { g.presNum = *number; });
    });
    caller->setObjectName(QStringLiteral("callerId"));

    auto* music = new MusicPicker(ref, QStringLiteral("groups.hold_music"), {});
    QObject::connect(music, &MusicPicker::changed, music, [music, edit] {
        const std::optional<models::OrvoMusic> chosen = music->value();
        const QString chosenName = chosen ? chosen->name : QString();
        edit([&](Group& g) { g.moh = chosenName; });
    });
    music->setObjectName(QStringLiteral("groupMusic"));

    OrvoTextField::Options emailOptions;
    auto* email = OrvoTextField::Standard(initial->email, QStringLiteral("groups.voicemail_email"), emailOptions);
    QObject::connect(email, &OrvoFieldBase::changed, email,
                     [edit](const QString& text) { edit([&](Group& g) { g.email = text; }); });
    email->setObjectName(QStringLiteral("groupEmail"));

    QPointer<LiveForm> guard(form);
    auto* password =
        OrvoTextField::PasswordWithRefresh(initial->emailPass, QStringLiteral("groups.voicemail_password"));
    QObject::connect(password, &OrvoTextField::refreshRequested, password, [guard, edit] {
        PasswordUtils::confirmRefresh(
            guard,
            [guard, edit] {
                // The dialog may be answered after the detail has been replaced; the guard is null
                // by then and no password is generated.
                if (!guard)
                    return;
                const QString code = PasswordUtils::generatePassword(4, true);
                edit([&](Group& g) { g.emailPass = code; });
            },
            getTranslation(QStringLiteral("global.voicemail.password")));
    });
    password->setObjectName(QStringLiteral("groupPassword"));

    auto toggle = [&](const char* label, bool Group::*field) {
        auto* control = new OrvoSwitch(QString::fromLatin1(label), (*initial).*field);
        QObject::connect(control, &OrvoSwitch::toggled, control,
                         [edit, field](bool on) { edit([&](Group& g) { g.*field = on; }); });
        control->setObjectName(QString::fromLatin1(label));
        // The selection is captured by reference and asked again at each refresh, while control
        // and field are copied because they are locals of the building function.
        form->onRefresh([control, field, &selection] {
            if (const auto group = selection.selectedGroup())
                control->setValue((*group).*field);
        });
        return control;
    };

    auto* members = new OrvoMultiCombobox<QString>(QStringLiteral("groups.users_in_group"), {}, initial->users);
    QObject::connect(members, &ComboboxField::changed, members, [members, edit] {
        // The whole list of ticked names replaces the stored one, so names that are no longer
        // ticked leave the group.
        const QList<QString> ticked = members->selected();
        edit([&](Group& g) { g.users = ticked; });
    });
    members->setObjectName(QStringLiteral("groupMembers"));
    auto* supervised = new OrvoMultiCombobox<QString>(QStringLiteral("groups.supervised_groups"), {}, initial->pickup);
    QObject::connect(supervised, &ComboboxField::changed, supervised, [supervised, edit] {
        const QList<QString> ticked = supervised->selected();
        edit([&](Group& g) { g.pickup = ticked; });
    });
    supervised->setObjectName(QStringLiteral("supervisedGroups"));

    // Runs after this function has returned, so the widget pointers and shownCaller are copied,
    // and only the long-lived controllers and the container are held by reference.
    form->onRefresh([=, &selection, &users, &groups, &ref] {
        const auto group = selection.selectedGroup();
        if (!group)
            return;
        name->setValue(group->label);
        caller->setValue(shownCaller(group->presNum));
        music->setValue(MusicController::getMusicFromName(ref, group->moh));
        email->setValue(group->email);
        password->setValue(group->emailPass);

        // Every user by name; a member naming no user is kept and shown under its raw name.
        OrvoMultiCombobox<QString>::Values userValues;
        // Collects the names that already have an entry. With users a and b and the members a, x,
        // x, the list becomes a, b, x: the first x is added under its raw name and recorded, which
        // stops the second from adding it again.
        QSet<QString> known;
        for (const models::User& user : users.users()) {
            known.insert(user.username);
            userValues.append(
                {user.username, ComboboxValue::Simple(boundedText(user.name) + QLatin1Char(' ') + user.firstname)});
        }
        for (const QString& member : group->users)
            if (!known.contains(member)) {
                known.insert(member);
                userValues.append({member, ComboboxValue::Simple(member)});
            }
        // The entries go in before the ticks, since a member can only be shown as ticked if it has
        // an entry.
        members->setValues(userValues);
        members->setSelected(group->users);

        OrvoMultiCombobox<QString>::Values groupValues;
        QSet<QString> names;
        // Groups that share a group name give one entry, with the label of the first. The names
        // are what gets stored, so a second entry could not be told apart from it.
        for (const Group& other : groups.groups()) {
            if (names.contains(other.groupName))
                continue;
            names.insert(other.groupName);
            groupValues.append({other.groupName, ComboboxValue::Simple(other.label)});
        }
        // A supervised group that is missing from the list still gets an entry under its stored
        // name, as with the members above.
        for (const QString& picked : group->pickup)
            if (!names.contains(picked)) {
                names.insert(picked);
                groupValues.append({picked, ComboboxValue::Simple(picked)});
            }
        supervised->setValues(groupValues);
        supervised->setSelected(group->pickup);
    });

    auto* general = new OrvoContainer({name, caller, music, email, password}, QStringLiteral("shared.general"));
    auto* destinations = new OrvoContainer(
        {toggle("shared.landline", &Group::allowLocal), toggle("shared.mobile", &Group::allowMobile),
         toggle("shared.international", &Group::allowInternational),
         toggle("shared.int_mobile", &Group::allowInternationalMobile),
         toggle("shared.surcharged", &Group::allowSurcharged), toggle("shared.short", &Group::allowShort)},
        QStringLiteral("groups.allowed_destinations"));
    auto* membership = new OrvoContainer({members, supervised}, QStringLiteral("groups"));
    auto* voicemail =
        new OrvoContainer({toggle("groups.send_voice_messages_by_email", &Group::sendVoicemail),
                           toggle("groups.delete_voice_messages_received_by_email", &Group::deleteVoicemail),
                           toggle("groups.read_envelope_voicemail", &Group::readEnvelope),
                           toggle("groups.read_caller_number_voicemail", &Group::readCallerNumber)},
                          QStringLiteral("groups.users_vocal_box"));

    auto* layout = new QVBoxLayout(form);
    layout->addWidget(new OrvoForm({general, destinations, membership, voicemail}));
    layout->addStretch(1);
    auto* scroll = new PlainScrollArea(form);
    return scroll;
}

QCoro::Task<> GroupsPage::addAction(const PageContext& context) const
{
    state::Container& ref = context.container();
    try {
        // The group must exist before it can be selected, and success is announced last. A
        // standard exception from any of the three steps leads to the error notice instead.
        const Group group = ref.get(groupsControllerProvider).addNewGroup(getTranslation(QStringLiteral("groups.new")));
        ref.get(groupsSelectionControllerProvider).selectGroup(group);
        NotificationUtils::displayCreateSuccess(ref);
    } catch (const std::exception&) {
        NotificationUtils::displayCreateError(ref);
    }
    // Makes this function a coroutine, as its Task return type requires; there is no other
    // co_await or co_return in the body. The context is a reference parameter, so a step that
    // suspends would need it to stay valid until the coroutine resumes.
    co_return;
}

QCoro::Task<> GroupsPage::deleteAction(const PageContext& context, GroupRow row) const
{
    state::Container& ref = context.container();
    // The selection is cleared before the list changes, so a form refreshed by the deletion finds
    // no selected group and returns early. The row is the coroutine's own copy and does not depend
    // on the selection.
    ref.get(groupsSelectionControllerProvider).selectGroup(std::nullopt);
    ref.get(groupsControllerProvider).deleteGroup(row.group);
    co_return;
}

} // namespace halix::ui
