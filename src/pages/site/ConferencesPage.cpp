/*
 * Shows the conference rooms as a list and edits the selected one in a form of two choice boxes
 * and two columns of music pickers. The prompts come from a table that pairs a key with a pointer
 * to a member of the room, so one loop builds, connects and refreshes their pickers. An edit reads
 * the selected room, changes one member and passes the room to updateState(); notices from the
 * conferences and music controllers fill the fields from the selection again. Adding selects the
 * new room and reports the outcome, and deleting clears the selection.
 */
#include "pages/site/ConferencesPage.h"

#include "components/OrvoContainer.h"
#include "components/PlainScrollArea.h"
#include "components/music/MusicPicker.h"
#include "controllers/music/MusicController.h"
#include "controllers/selection/site/ConferencesSelectionController.h"
#include "controllers/site/conferences/ConferencesController.h"
#include "i18n/Translation.h"
#include "pages/site/LiveForm.h"
#include "utils/NotificationUtils.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace halix::ui {

using models::ConferenceConfig;

namespace {

using Prompt = std::optional<QString> ConferenceConfig::*;

// Pairs a prompt's key with the member that holds its music name. The key serves twice: after
// "dialplans.modules.conference." it forms the picker's translation key, and alone it is the
// picker's object name.
struct PromptField
{
    const char* key;
    Prompt field;
};

// The prompts in form order, by JSON key.
const PromptField kPrompts[] = {
    {"sound_join", &ConferenceConfig::soundJoin},
    {"sound_leave", &ConferenceConfig::soundLeave},
    {"sound_has_joined", &ConferenceConfig::soundHasJoined},
    {"sound_has_left", &ConferenceConfig::soundHasLeft},
    {"sound_kicked", &ConferenceConfig::soundKicked},
    {"sound_muted", &ConferenceConfig::soundMuted},
    {"sound_unmuted", &ConferenceConfig::soundUnmuted},
    {"sound_only_person", &ConferenceConfig::soundOnlyPerson},
    {"sound_only_one", &ConferenceConfig::soundOnlyOne},
    {"sound_there_are", &ConferenceConfig::soundThereAre},
    {"sound_other_in_party", &ConferenceConfig::soundOtherInParty},
    {"sound_place_into_conference", &ConferenceConfig::soundPlaceIntoConference},
    {"sound_wait_for_leader", &ConferenceConfig::soundWaitForLeader},
    {"sound_leader_has_left", &ConferenceConfig::soundLeaderHasLeft},
    {"sound_get_pin", &ConferenceConfig::soundGetPin},
    {"sound_invalid_pin", &ConferenceConfig::soundInvalidPin},
    {"sound_locked", &ConferenceConfig::soundLocked},
    {"sound_locked_now", &ConferenceConfig::soundLockedNow},
    {"sound_unlocked_now", &ConferenceConfig::soundUnlockedNow},
    {"sound_error_menu", &ConferenceConfig::soundErrorMenu},
    {"sound_participants_muted", &ConferenceConfig::soundParticipantsMuted},
    {"sound_participants_unmuted", &ConferenceConfig::soundParticipantsUnmuted},
};

// The stored value comes first, its translation key second. The first text is what goes into the
// room, so changing it would make rooms that hold the old value show as "None".
const char* const kVideoModes[][2] = {
    {"None", "shared.none_m"},
    {"follow_talker", "dialplans.modules.conference.follow_talker"},
    {"last_marked", "dialplans.modules.conference.follow_last_marked"},
    {"first_marked", "dialplans.modules.conference.follow_first_marked"},
};

// The mode shown for a stored value: none or an unknown name shows "None".
QString shownVideoMode(const std::optional<QString>& stored)
{
    // A stored "last_marked" comes back as it is, while a name not in the table falls through to
    // "None". The result is for display; the room's own value is not touched here.
    if (stored)
        for (const auto& mode : kVideoModes)
            if (*stored == QLatin1String(mode[0]))
                return *stored;
    return QStringLiteral("None");
}

// Edits the selected room as the list holds it now.
template <class F> void editSelected(ConferencesSelectionController& selection, F change)
{
    // Reading the room here and not when the form is built means that changing one member keeps
    // the edits made to the others since.
    auto conference = selection.selectedConference();
    if (!conference)
        return;
    change(*conference);
    selection.updateState(*conference);
}

} // namespace

QString ConferenceRow::toString() const
{
    return ConferencesPage::getItemLabel(conference);
}

// Channel 3 gives the translated word, a space and 3. The list column gets the same text through
// the row's toString(), so the two cannot differ.
QString ConferencesPage::getItemLabel(const ConferenceConfig& conference)
{
    return getTranslation(QStringLiteral("conferences.channel")) + QLatin1Char(' ') +
           QString::number(conference.conferenceChannel);
}

QList<TableColumn<ConferenceRow>> ConferencesPage::getColumns(const PageContext&) const
{
    return {TableColumn<ConferenceRow>::Text([](const ConferenceRow& row) { return row.toString(); },
                                             translate(QStringLiteral("shared.name")))};
}

// Builds one picker per entry of kPrompts, so their order is the table's. Each picker also adds a
// callback to the form's refresh; placing the pickers in a layout is left to the caller.
QList<QWidget*> ConferencesPage::getAudioFields(const PageContext& context, LiveForm* form)
{
    state::Container& ref = context.container();
    auto& selection = ref.get(conferencesSelectionControllerProvider);
    QList<QWidget*> pickers;
    for (const PromptField& prompt : kPrompts) {
        // Copied out of the table entry so that both lambdas hold it by value and reach their own
        // member through it.
        const Prompt field = prompt.field;
        auto* picker =
            new MusicPicker(ref, QStringLiteral("dialplans.modules.conference.") + QString::fromLatin1(prompt.key), {});
        QObject::connect(picker, &MusicPicker::changed, picker, [picker, &selection, field] {
            const std::optional<models::OrvoMusic> chosen = picker->value();
            // A cleared picker stores an empty name, not an absent one. The refresh below treats
            // both alike, as no music.
            const QString name = chosen ? chosen->name : QString();
            editSelected(selection, [&](ConferenceConfig& c) { c.*field = name; });
        });
        picker->setObjectName(QString::fromLatin1(prompt.key));
        form->onRefresh([picker, field, &selection, &ref] {
            const auto conference = selection.selectedConference();
            const QString name = conference ? ((*conference).*field).value_or(QString()) : QString();
            // The room holds only a name, so the music is looked up at each refresh. This is why
            // the form also listens to the music controller: a name may find its music only once
            // the list has changed.
            picker->setValue(name.isEmpty() ? std::nullopt : MusicController::getMusicFromName(ref, name));
        });
        pickers.append(picker);
    }
    return pickers;
}

QWidget* ConferencesPage::getDetailImpl(const PageContext& context) const
{
    state::Container& ref = context.container();
    auto& selection = ref.get(conferencesSelectionControllerProvider);
    const auto initial = selection.selectedConference();
    // With nothing selected the caller still gets a widget, an empty one without listeners.
    if (!initial)
        return new QWidget;
    auto* form = new LiveForm;
    form->setObjectName(QStringLiteral("conferenceForm"));
    form->keep(ref.get(conferencesControllerProvider).listen([form] { form->refresh(); }));
    form->keep(ref.get(musicControllerProvider).listen([form] { form->refresh(); }));

    auto* maxCall = OrvoCombobox<qint64>::Standard({}, QStringLiteral("dialplans.modules.simple_queue.max_calls"),
                                                   initial->maxCall, true, {}, false);
    maxCall->setValuesFrom([] {
        OrvoCombobox<qint64>::Values callers;
        // 0 stands for no limit, so the box offers 51 values, 0 to 50.
        callers.append({0, ComboboxValue::Simple(getTranslation(QStringLiteral("shared.unlimited")))});
        for (qint64 n = 1; n <= 50; ++n)
            callers.append({n, ComboboxValue::Simple(QString::number(n))});
        return callers;
    });
    QObject::connect(maxCall, &ComboboxField::changed, maxCall, [maxCall, &selection] {
        // Choosing no limit gives an optional that holds 0, which passes this test and is stored;
        // only a box without a value is skipped.
        if (const std::optional<qint64> value = maxCall->value())
            editSelected(selection, [&](ConferenceConfig& c) { c.maxCall = *value; });
    });
    maxCall->setObjectName(QStringLiteral("maxCallers"));

    auto* video = OrvoCombobox<QString>::Standard({}, QStringLiteral("dialplans.modules.conference.video_mode"),
                                                  shownVideoMode(initial->videoMode), true, {}, false);
    video->setValuesFrom([] {
        OrvoCombobox<QString>::Values modes;
        for (const auto& mode : kVideoModes)
            modes.append({QString::fromLatin1(mode[0]), ComboboxValue::Simple(getTranslation(QLatin1String(mode[1])))});
        return modes;
    });
    QObject::connect(video, &ComboboxField::changed, video, [video, &selection] {
        if (const std::optional<QString> mode = video->value())
            editSelected(selection, [&](ConferenceConfig& c) { c.videoMode = *mode; });
    });
    video->setObjectName(QStringLiteral("videoMode"));

    form->onRefresh([maxCall, video, &selection] {
        // Without a selection these two boxes keep what they show, while the callbacks of the
        // music pickers empty theirs.
        if (const auto conference = selection.selectedConference()) {
            maxCall->setValue(conference->maxCall);
            video->setValue(shownVideoMode(conference->videoMode));
        }
    });

    const QList<QWidget*> pickers = getAudioFields(context, form);
    auto* audio = new QWidget;
    auto* columns = new QHBoxLayout(audio);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    // Splits the 22 pickers evenly: indexes 0 to 10 go left, ending with sound_other_in_party, and
    // 11 to 21 go right. Entries added at the end of kPrompts would lengthen the right column
    // alone.
    for (int i = 0; i < pickers.size(); ++i)
        (i < 11 ? left : right)->addWidget(pickers[i]);
    left->addStretch(1);
    right->addStretch(1);
    columns->addLayout(left);
    columns->addLayout(right);

    auto* top = new QWidget;
    auto* row = new QHBoxLayout(top);
    row->addWidget(maxCall);
    row->addWidget(video);
    row->addStretch(1);

    auto* layout = new QVBoxLayout(form);
    layout->addWidget(top);
    layout->addWidget(new OrvoContainer({audio}, QStringLiteral("shared.audio_files"), OrvoContainer::kFullWidth));
    layout->addStretch(1);
    auto* scroll = new PlainScrollArea(form);
    return scroll;
}

QCoro::Task<> ConferencesPage::addAction(const PageContext& context) const
{
    state::Container& ref = context.container();
    auto& conferences = ref.get(conferencesControllerProvider);
    // The limit is checked before the controller is asked: with 9 rooms a tenth can be made, with
    // 10 the user sees an error and the list stays as it is.
    if (conferences.conferences().size() >= kMaxRooms) {
        NotificationUtils::displayError(ref, QStringLiteral("conferences.max_channels_reached"));
        co_return;
    }
    // Creating and selecting both stand inside the try, so a standard exception from either ends
    // as an error notice and does not leave the coroutine.
    try {
        const ConferenceConfig added = conferences.addNewConference();
        ref.get(conferencesSelectionControllerProvider).selectConference(added);
        NotificationUtils::displayCreateSuccess(ref);
    } catch (const std::exception&) {
        NotificationUtils::displayCreateError(ref);
    }
}

// The selection is cleared first, so that the form is not left on a room that is being deleted.
// The row carries the room itself, so the deletion does not depend on the selection.
QCoro::Task<> ConferencesPage::deleteAction(const PageContext& context, ConferenceRow row) const
{
    state::Container& ref = context.container();
    ref.get(conferencesSelectionControllerProvider).selectConference(std::nullopt);
    ref.get(conferencesControllerProvider).deleteConference(row.conference);
    co_return;
}

} // namespace halix::ui
