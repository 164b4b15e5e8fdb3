/*
 * Finds and clears the fields of an account configuration that name a music. Two tables drive both
 * jobs: one pairs conference sound fields with translation keys, the other lists, per module type,
 * the music fields with a getter and a resetter. The scan walks the document and hands each hit to
 * a builder that groups rows into sections; the clearing visits the same fields on a copy and
 * gives nothing when no field matched. A field added to a table is covered by both walks, while
 * global, user and group fields are written out in each and must be kept in step by hand.
 */
#include "utils/music/MusicUsage.h"

#include "i18n/Translation.h"
#include "models/dialplan/Dialplans.h"
#include "models/dialplan/module/ClassicAndTerminalModules.h"
#include "models/dialplan/module/conditional/ConditionalModules.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace halix {

using models::AccountConfig;
using models::ConferenceConfig;

namespace {

// ---- record fields ------------------------------------------------------------------------

using SoundField = std::optional<QString> ConferenceConfig::*;

// Ties a conference field to its text through a pointer to member, so that one loop can read or
// write the field in whichever room it is given.
struct ConferenceSound
{
    // The last part of the translation key: "sound_join" is looked up as
    // "dialplans.modules.conference.sound_join".
    const char* key;
    SoundField field;
};

// Built at the first call and shared afterwards. The order of the entries is the order of a room's
// rows in the scan.
const QList<ConferenceSound>& conferenceSounds()
{
    using C = ConferenceConfig;
    static const QList<ConferenceSound> sounds{
        {"sound_join", &C::soundJoin},
        {"sound_leave", &C::soundLeave},
        {"sound_has_joined", &C::soundHasJoined},
        {"sound_has_left", &C::soundHasLeft},
        {"sound_kicked", &C::soundKicked},
        {"sound_muted", &C::soundMuted},
        {"sound_unmuted", &C::soundUnmuted},
        {"sound_only_person", &C::soundOnlyPerson},
        {"sound_only_one", &C::soundOnlyOne},
        {"sound_there_are", &C::soundThereAre},
        {"sound_other_in_party", &C::soundOtherInParty},
        {"sound_place_into_conference", &C::soundPlaceIntoConference},
        {"sound_wait_for_leader", &C::soundWaitForLeader},
        {"sound_leader_has_left", &C::soundLeaderHasLeft},
        {"sound_get_pin", &C::soundGetPin},
        {"sound_invalid_pin", &C::soundInvalidPin},
        {"sound_locked", &C::soundLocked},
        {"sound_locked_now", &C::soundLockedNow},
        {"sound_unlocked_now", &C::soundUnlockedNow},
        {"sound_error_menu", &C::soundErrorMenu},
        {"sound_participants_muted", &C::soundParticipantsMuted},
        {"sound_participants_unmuted", &C::soundParticipantsUnmuted},
    };
    return sounds;
}

// ---- module fields ------------------------------------------------------------------------

struct ModuleMusicField
{
    QString jsonKey;
    QString labelKey; // empty: the row names the type only
    // Reads the field in place. The returned reference points into the module passed in and lasts
    // no longer than that module.
    std::function<const std::optional<QString>&(const DialplanModule&)> value;
    // Leaves the field without a value, which differs from an empty text. It writes to the module
    // it is given, so it must be handed a copy when the module is shared.
    std::function<void(DialplanModule&)> reset;
};

// Both functions of a field cast the module without a check, so `matches` has to be true for a
// module before its `fields` are used on it.
struct ModuleMusicType
{
    QString defaultLabel;
    std::function<bool(const DialplanModule&)> matches;
    QList<ModuleMusicField> fields;
};

// `T` is deduced from the member pointer, and the two lambdas capture that pointer. Their
// static_cast checks nothing at run time: calling them on a module that is not a `T` is undefined
// behaviour, which the lookup through musicTypeOf prevents.
template <class T>
ModuleMusicField musicField(const char* jsonKey, std::optional<QString> T::*member, const char* labelKey = "")
{
    return {
        QString::fromLatin1(jsonKey), QString::fromLatin1(labelKey),
        [member](const DialplanModule& m) -> const std::optional<QString>& { return static_cast<const T&>(m).*member; },
        [member](DialplanModule& m) { (static_cast<T&>(m).*member).reset(); }};
}

// `T` has to be named by the caller, as it cannot be deduced from the list of fields. The label
// comes from the type's own `kType`, and the dynamic_cast also accepts classes derived from `T`.
template <class T> ModuleMusicType musicType(QList<ModuleMusicField> fields)
{
    return {QString::fromLatin1(T::kType.defaultLabel),
            [](const DialplanModule& m) { return dynamic_cast<const T*>(&m) != nullptr; }, std::move(fields)};
}

// The module types with music fields, in the order of the checks.
const QList<ModuleMusicType>& moduleMusicTypes()
{
    static const QList<ModuleMusicType> types{
        musicType<ExternalCallModule>({musicField("Moh", &ExternalCallModule::moh)}),
        musicType<UserCallModule>({musicField("Moh", &UserCallModule::moh)}),
        musicType<ReadSoundFileModule>({musicField("File", &ReadSoundFileModule::file)}),
        musicType<ConferenceModule>({musicField("MohEmpty", &ConferenceModule::mohEmpty)}),
        musicType<SimpleQueueModule>({musicField("Predec", &SimpleQueueModule::predec)}),
        musicType<ExtendedQueueModule>({
            musicField("Predec", &ExtendedQueueModule::predec, "global.hold_music"),
            musicField("AgentMessage", &ExtendedQueueModule::agentMessage,
                       "dialplans.modules.extended_queue.agent_message"),
            musicField("MessageYouAreNext", &ExtendedQueueModule::messageYouAreNext,
                       "dialplans.modules.extended_queue.you_are_next"),
            musicField("MessageThereAre", &ExtendedQueueModule::messageThereAre,
                       "dialplans.modules.extended_queue.there_are"),
            musicField("MessageCallsWaiting", &ExtendedQueueModule::messageCallsWaiting,
                       "dialplans.modules.extended_queue.call_waiting"),
            musicField("MessageHoldTime", &ExtendedQueueModule::messageHoldTime,
                       "dialplans.modules.extended_queue.estimated_waiting_time"),
            musicField("MessageMinutes", &ExtendedQueueModule::messageMinutes,
                       "dialplans.modules.extended_queue.minutes"),
            musicField("MessageThankYou", &ExtendedQueueModule::messageThankYou,
                       "dialplans.modules.extended_queue.thank_you"),
        }),
        musicType<GroupModule>({musicField("Moh", &GroupModule::moh)}),
        musicType<RAIModule>({musicField("Message", &RAIModule::message)}),
        musicType<AdvancedRAIModule>({musicField("Message", &AdvancedRAIModule::message)}),
        musicType<VariableCallModule>({musicField("Music", &VariableCallModule::music)}),
    };
    return types;
}

// The first match wins. Since a derived class also matches its base, an entry for a derived type
// would have to stand before the entry of its base. The pointer refers to the static table and
// stays valid; null means that the type has no music field.
const ModuleMusicType* musicTypeOf(const DialplanModule& module)
{
    for (const ModuleMusicType& type : moduleMusicTypes())
        if (type.matches(module))
            return &type;
    return nullptr;
}

// A music without a name is referred to nowhere: every empty field would match it.
bool refersTo(const QString& value, const QString& name)
{
    return !name.isEmpty() && value == name;
}

// A field without a value and a field holding an empty text both count as no reference.
bool refersTo(const std::optional<QString>& value, const QString& name)
{
    return value && refersTo(*value, name);
}

// A row naming a record: its text, then the translation of each key, each after " - ".
Message recordRow(const QString& record, const QStringList& keys)
{
    // For a record "Main" and two keys the row has three parts: "Main", then " - " with the first
    // translation, then " - " with the second.
    Message row;
    row.parts.append({record, true});
    for (const QString& key : keys)
        row.parts.append({QStringLiteral(" - ") + getTranslation(key), false});
    return row;
}

// Collects rows into sections, entering a section at its first row.
class UsageBuilder
{
public:
    void add(const QString& key, const Message& row)
    {
        // Only the last section is compared, so rows of one key must be added one after another.
        // Coming back to an earlier key would open a second section with that key.
        if (m_usage.sections.isEmpty() || m_usage.sections.last().key != key)
            m_usage.sections.append({key, {}});
        m_usage.sections.last().rows.append(row);
    }
    // Moves the result out of the builder, so this has to be the last call on it.
    MusicUsage take() { return std::move(m_usage); }

private:
    MusicUsage m_usage;
};

} // namespace

// The order of the blocks below sets the order of the sections. Each matching field gives its own
// row, so a user whose two voicemail messages both name the music appears twice.
MusicUsage MusicUsageUtils::scan(const AccountConfig& document, const QString& name)
{
    UsageBuilder usage;
    const auto& global = document.globalConfig;
    if (refersTo(global.musicParking, name))
        usage.add(QStringLiteral("global"), getTranslation(QStringLiteral("global.parking.music")));
    if (refersTo(global.moh, name))
        usage.add(QStringLiteral("global"), getTranslation(QStringLiteral("global.hold_music")));

    for (const auto& user : document.users.allUsers) {
        const QString who = user.name + QLatin1Char(' ') + user.firstname;
        if (refersTo(user.voicemailUna, name))
            usage.add(QStringLiteral("users"), recordRow(who, {QStringLiteral("users.unavailable_message")}));
        if (refersTo(user.voicemailBusy, name))
            usage.add(QStringLiteral("users"), recordRow(who, {QStringLiteral("users.busy_message")}));
    }

    for (const auto& group : document.groups.allGroups)
        if (refersTo(group.moh, name))
            usage.add(QStringLiteral("groups"), recordRow(group.label, {QStringLiteral("groups.hold_music")}));

    const QString conferenceKey = QStringLiteral("dialplans.modules.conference");
    // A room on channel 8000 whose join sound matches gives "8000 - " followed by the translated
    // sound name. All rooms share one section, which is why the number opens the row.
    for (const auto& room : global.conferences)
        for (const auto& sound : conferenceSounds())
            if (refersTo(room.*sound.field, name))
                usage.add(conferenceKey,
                          QString::number(room.conferenceChannel) + QStringLiteral(" - ") +
                              getTranslation(conferenceKey + QLatin1Char('.') + QLatin1String(sound.key)));

    for (const Dialplan& dialplan : document.dialplans.allDialPlans) {
        for (const ModulePtr& module : dialplan.modules) {
            // The list may hold null pointers, which are skipped like modules of a type without
            // music fields.
            const ModuleMusicType* type = module ? musicTypeOf(*module) : nullptr;
            if (!type)
                continue;
            for (const ModuleMusicField& field : type->fields) {
                if (!refersTo(field.value(*module), name))
                    continue;
                // The type name comes first and the field name follows where the table has one. An
                // extended queue with the music as both `predec` and `agentMessage` gives two rows
                // that differ only in that last part.
                QStringList keys = {QStringLiteral("dialplans.modules.") + type->defaultLabel};
                if (!field.labelKey.isEmpty())
                    keys.append(field.labelKey);
                usage.add(QStringLiteral("dialplans"), recordRow(dialplan.label, keys));
            }
        }
    }
    return usage.take();
}

// Works on a copy and touches a record only after a hit in it. Qt lists share their data until
// someone asks for write access, so looking through const access first keeps untouched lists
// shared with `document`.
std::optional<AccountConfig> MusicUsageUtils::clear(const AccountConfig& document, const QString& name)
{
    AccountConfig cleared = document;
    bool changed = false;

    auto& global = cleared.globalConfig;
    // Sets a referring field to "".
    const auto clearText = [&](QString& field) {
        // An empty `name` matches nothing, so a field that is already empty cannot set `changed`.
        if (refersTo(field, name)) {
            field.clear();
            changed = true;
        }
    };

    clearText(global.musicParking);
    clearText(global.moh);
    for (qsizetype i = 0; i < global.conferences.size(); ++i) {
        // std::as_const selects the const operator[]; the plain one would detach the list even
        // when the room has no hit.
        const ConferenceConfig& room = std::as_const(global.conferences)[i];
        const bool hit = std::any_of(conferenceSounds().begin(), conferenceSounds().end(),
                                     [&](const ConferenceSound& sound) { return refersTo(room.*sound.field, name); });
        if (!hit)
            continue;
        // This write access may move the list to new storage and leave `room` pointing at the old
        // one, so only `changedRoom` is used from here on.
        ConferenceConfig& changedRoom = global.conferences[i];
        for (const auto& sound : conferenceSounds()) {
            if (refersTo(changedRoom.*sound.field, name)) {
                // The optional keeps a value, the empty text. Module fields differ: they end up
                // with no value at all.
                changedRoom.*sound.field = QString();
                changed = true;
            }
        }
    }

    for (qsizetype i = 0; i < cleared.users.allUsers.size(); ++i) {
        const auto& user = std::as_const(cleared.users.allUsers)[i];
        if (!refersTo(user.voicemailUna, name) && !refersTo(user.voicemailBusy, name))
            continue;
        // As with the rooms, `user` may now point at the old storage and is not read again. One of
        // the two fields may still hold another music; clearText checks each again and leaves that
        // one alone.
        auto& changedUser = cleared.users.allUsers[i];
        clearText(changedUser.voicemailUna);
        clearText(changedUser.voicemailBusy);
    }

    for (qsizetype i = 0; i < cleared.groups.allGroups.size(); ++i)
        if (refersTo(std::as_const(cleared.groups.allGroups)[i].moh, name))
            clearText(cleared.groups.allGroups[i].moh);

    // A separate working copy: looping over it by non-const reference detaches its list, while
    // `cleared.dialplans` stays as it was unless a module really changes.
    Dialplans dialplans = document.dialplans;
    bool dialplansChanged = false;
    for (Dialplan& dialplan : dialplans.allDialPlans) {
        // Copies the pointers, not the modules, so the modules themselves are still those of
        // `document` and must not be written to.
        QList<ModulePtr> modules = dialplan.modules;
        bool planChanged = false;
        for (ModulePtr& module : modules) {
            const ModuleMusicType* type = module ? musicTypeOf(*module) : nullptr;
            if (!type)
                continue;
            std::shared_ptr<DialplanModule> copy;
            for (const ModuleMusicField& field : type->fields) {
                if (!refersTo(field.value(*module), name))
                    continue;
                // Cloned at the first hit and then reused, so a module with three matching fields
                // is cloned once and reset three times. The tests go on reading the original.
                if (!copy)
                    copy = module->clone();
                field.reset(*copy);
            }
            if (copy) {
                // Puts the changed clone in the original's place in the list, so the order of the
                // modules does not change.
                module = std::move(copy);
                planChanged = true;
            }
        }
        if (planChanged) {
            dialplan.modules = modules;
            dialplansChanged = true;
        }
    }
    if (dialplansChanged) {
        cleared.dialplans = std::move(dialplans);
        changed = true;
    }
    // An empty `name` also ends here, since it matches no field.
    if (!changed)
        return std::nullopt;
    return cleared;
}

// Reads the same table as the scan and the clearing, so the keys name exactly the module fields
// those two look at. A ReadSoundFileModule gives just "File".
QStringList MusicUsageUtils::moduleMusicKeys(const DialplanModule& module)
{
    QStringList keys;
    if (const ModuleMusicType* type = musicTypeOf(module))
        for (const ModuleMusicField& field : type->fields)
            keys.append(field.jsonKey);
    return keys;
}

} // namespace halix
