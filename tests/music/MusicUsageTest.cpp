// The usage scan and the clearing over one document that names the music in every place.
#include "utils/music/MusicUsage.h"
#include "i18n/Translation.h"
#include "models/dialplan/Dialplans.h"
#include "models/dialplan/module/ClassicAndTerminalModules.h"
#include "models/dialplan/module/conditional/ConditionalModules.h"
#include "support/FakeOperator.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

namespace halix::test {
namespace {

using models::AccountConfig;

// The exact spelling matters: the document also holds jingle.mp3, JINGLE.MP3 and a variant with a
// trailing space, none of which is this music.
const QString kMusic = QStringLiteral("Jingle.mp3");

// Reads the fixture anew on each call, so no test sees another's changes.
AccountConfig everywhereDocument()
{
    return AccountConfig::fromBytes(readFixture(QStringLiteral("music/music-everywhere.json")));
}

QString tr(const char* key)
{
    return getTranslation(QString::fromLatin1(key));
}

// Builds the expected text of a row as the record's name, a dash and the translated words.
QString row(const QString& who, const char* key)
{
    return who + QStringLiteral(" - ") + tr(key);
}

// An extended queue can name the music in several fields, so its rows carry a third part that
// tells which field is meant.
QString queueRow(const char* fieldKey)
{
    return row(QStringLiteral("Accueil"), "dialplans.modules.extended_queue") + QStringLiteral(" - ") + tr(fieldKey);
}

// Reduces rows to their plain text, because the expected rows are built from strings and carry no
// record marks; those marks are checked separately.
QStringList texts(const QList<Message>& rows)
{
    QStringList shown;
    for (const Message& row : rows)
        shown.append(row.text());
    return shown;
}

const Dialplans& dialplansOf(const AccountConfig& document)
{
    return document.dialplans;
}

// A module of another type is recorded as a failure, and a default-constructed one is returned, so
// callers can dereference the result without a check. The shared pointer keeps the module alive
// after the local dialplans are gone. Both indexes must be in range.
template <class T> std::shared_ptr<const T> moduleAt(const AccountConfig& document, int dialplan, int module)
{
    const Dialplans dialplans = dialplansOf(document);
    auto typed = std::dynamic_pointer_cast<const T>(dialplans.allDialPlans.at(dialplan).modules.at(module));
    EXPECT_NE(typed, nullptr) << "module " << module;
    return typed ? typed : std::make_shared<const T>();
}

TEST(MusicUsageScan, ListsEveryReferenceInSectionOrder)
{
    const MusicUsage usage = MusicUsageUtils::scan(everywhereDocument(), kMusic);
    const QString accueil = QStringLiteral("Accueil");
    // Conference rows name a room by its channel and not by its place in the list: the second room
    // has channel 3 and shows as "3". In the dialplans the extended queue gives eight rows, one
    // for each field holding the music, while every other module gives one.
    const QList<MusicUsageSection> expected{
        {"global", {tr("global.parking.music"), tr("global.hold_music")}},
        {"users",
         {row(QStringLiteral("Martin Alice"), "users.unavailable_message"),
          row(QStringLiteral("Martin Alice"), "users.busy_message")}},
        {"groups", {row(accueil, "groups.hold_music")}},
        {"dialplans.modules.conference",
         {row(QStringLiteral("1"), "dialplans.modules.conference.sound_join"),
          row(QStringLiteral("1"), "dialplans.modules.conference.sound_participants_unmuted"),
          row(QStringLiteral("3"), "dialplans.modules.conference.sound_get_pin")}},
        {"dialplans",
         {row(accueil, "dialplans.modules.external_call"), row(accueil, "dialplans.modules.user_call"),
          row(accueil, "dialplans.modules.read_sound_file"), row(accueil, "dialplans.modules.conference"),
          row(accueil, "dialplans.modules.simple_queue"), queueRow("global.hold_music"),
          queueRow("dialplans.modules.extended_queue.agent_message"),
          queueRow("dialplans.modules.extended_queue.you_are_next"),
          queueRow("dialplans.modules.extended_queue.there_are"),
          queueRow("dialplans.modules.extended_queue.call_waiting"),
          queueRow("dialplans.modules.extended_queue.estimated_waiting_time"),
          queueRow("dialplans.modules.extended_queue.minutes"), queueRow("dialplans.modules.extended_queue.thank_you"),
          row(accueil, "dialplans.modules.group"), row(accueil, "dialplans.modules.rai"),
          row(accueil, "dialplans.modules.advanced_rai"), row(accueil, "dialplans.modules.variable_call")}},
    };
    // A fatal check, because the loop below indexes the scanned sections by the expected count.
    ASSERT_EQ(usage.sections.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(usage.sections[i].key, expected[i].key);
        EXPECT_EQ(texts(usage.sections[i].rows), texts(expected[i].rows)) << expected[i].key.toStdString();
    }
    // A row starts with the record it names, which a view bounds; the rest is its own words.
    const QHash<QString, QString> named{{"users", "Martin Alice"}, {"groups", "Accueil"}, {"dialplans", "Accueil"}};
    for (const MusicUsageSection& section : usage.sections)
        for (const Message& row : section.rows) {
            // value(0) gives a default part for a row without parts, so an empty row fails the
            // checks instead of reading out of range.
            const Message::Part first = row.parts.value(0);
            // Rows of the global and conference sections must not mark a record, although a
            // conference row does start with its room's channel.
            EXPECT_EQ(first.record, named.contains(section.key)) << row.text().toStdString();
            if (named.contains(section.key)) {
                EXPECT_EQ(first.text, named.value(section.key)) << row.text().toStdString();
            }
            for (const Message::Part& part : row.parts.mid(1))
                EXPECT_FALSE(part.record) << row.text().toStdString();
        }
}

TEST(MusicUsageScan, OnlySectionsWithHitsAndExactNames)
{
    const AccountConfig document = everywhereDocument();
    struct Case
    {
        const char* name;
        QStringList sections;
    };
    // Names are compared as they are, without folding case or trimming: "Jingle.mp3 " with its
    // trailing space hits only the users section, and JINGLE.MP3 only the groups.
    const QList<Case> cases{
        // Differs in case only: one group, one busy message, one room sound, one module.
        {"jingle.mp3", {"users", "dialplans.modules.conference", "dialplans"}},
        {"JINGLE.MP3", {"groups"}},
        {"Jingle.mp3 ", {"users"}},
        {"attente.wav", {}},
        {"", {}}, // empty fields never refer to a music
    };
    for (const Case& c : cases) {
        QStringList keys;
        for (const auto& section : MusicUsageUtils::scan(document, QString::fromUtf8(c.name)).sections)
            keys.append(section.key);
        // The key lists must match exactly, so a section without hits has to be left out and not
        // returned empty.
        EXPECT_EQ(keys, c.sections) << c.name;
    }
}

TEST(MusicUsageClear, ClearsEveryReferenceAndNothingElse)
{
    const AccountConfig before = everywhereDocument();
    // The result is a changed copy, or nothing when no reference was found, so it is checked
    // before it is used.
    const std::optional<AccountConfig> cleared = MusicUsageUtils::clear(before, kMusic);
    ASSERT_TRUE(cleared);
    const AccountConfig& after = *cleared;

    // References in the global settings, rooms, users and groups become empty strings, while those
    // in dialplan modules, checked further down, become unset optionals.
    EXPECT_EQ(after.globalConfig.moh, QString());
    EXPECT_EQ(after.globalConfig.musicParking, QString());
    const auto& rooms = after.globalConfig.conferences;
    EXPECT_EQ(rooms[0].soundJoin, QString());
    EXPECT_EQ(rooms[0].soundParticipantsUnmuted, QString());
    // Differs from the cleared name in case only, so it stays.
    EXPECT_EQ(rooms[0].soundLeave, QStringLiteral("jingle.mp3"));
    EXPECT_EQ(rooms[1].soundGetPin, QString());
    // Clearing a sound leaves the room's other fields alone.
    EXPECT_EQ(rooms[1].conferenceChannel, 3);

    const auto& users = after.users.allUsers;
    EXPECT_EQ(users[0].voicemailUna, QString());
    EXPECT_EQ(users[0].voicemailBusy, QString());
    // The second user holds only near matches, one with a trailing space and one in lower case,
    // and keeps both.
    EXPECT_EQ(users[1].voicemailUna, QStringLiteral("Jingle.mp3 "));
    EXPECT_EQ(users[1].voicemailBusy, QStringLiteral("jingle.mp3"));
    EXPECT_EQ(after.groups.allGroups[0].moh, QString());
    EXPECT_EQ(after.groups.allGroups[1].moh, QStringLiteral("JINGLE.MP3"));

    EXPECT_FALSE(moduleAt<ExternalCallModule>(after, 0, 1)->moh);
    EXPECT_FALSE(moduleAt<UserCallModule>(after, 0, 2)->moh);
    EXPECT_FALSE(moduleAt<ReadSoundFileModule>(after, 0, 3)->file);
    EXPECT_FALSE(moduleAt<ConferenceModule>(after, 0, 4)->mohEmpty);
    EXPECT_FALSE(moduleAt<SimpleQueueModule>(after, 0, 5)->predec);
    const auto queue = moduleAt<ExtendedQueueModule>(after, 0, 6);
    for (const auto& field :
         {queue->predec, queue->agentMessage, queue->messageYouAreNext, queue->messageThereAre,
          queue->messageCallsWaiting, queue->messageHoldTime, queue->messageMinutes, queue->messageThankYou})
        EXPECT_FALSE(field);
    EXPECT_EQ(queue->messageMinute, kMusic); // offered no music choice: not a reference
    EXPECT_FALSE(moduleAt<GroupModule>(after, 0, 7)->moh);
    EXPECT_FALSE(moduleAt<RAIModule>(after, 0, 8)->message);
    EXPECT_FALSE(moduleAt<AdvancedRAIModule>(after, 0, 9)->message);
    EXPECT_FALSE(moduleAt<VariableCallModule>(after, 0, 10)->music);
    // Holding the same text does not make a field a reference: this module's value and variable
    // keep it.
    const auto setVar = moduleAt<SetVarModule>(after, 0, 11);
    EXPECT_EQ(setVar->value, kMusic);
    EXPECT_EQ(setVar->variable, kMusic);
    // The lower-case name in the second dialplan survives, so the clearing is as exact there as in
    // the scan.
    EXPECT_EQ(moduleAt<ReadSoundFileModule>(after, 1, 1)->file, QStringLiteral("jingle.mp3"));

    // Nothing refers to it any more, and the cleared document writes the cleared fields as
    // "" and null.
    EXPECT_TRUE(MusicUsageUtils::scan(after, kMusic).isEmpty());
    // The in-memory checks can't show how a cleared field is written, so the saved bytes are
    // parsed again.
    const json::Json written = json::parse(after.toBytes());
    EXPECT_EQ(written["entrGlobalConfig"]["moh"], "");
    EXPECT_TRUE(written["dialPlans"]["AllDialPlans"][0]["modules"][6]["MessageThankYou"].is_null());
}

TEST(MusicUsageClear, KeepsEverythingElseOfTheDocument)
{
    const AccountConfig before = everywhereDocument();
    // The dereference relies on the document naming the music, since clear() returns nothing
    // otherwise.
    AccountConfig after = *MusicUsageUtils::clear(before, kMusic);

    // Put the references back by hand: the rest must be what it was.
    after.globalConfig.moh = after.globalConfig.musicParking = kMusic;
    after.globalConfig.conferences[0].soundJoin = after.globalConfig.conferences[0].soundParticipantsUnmuted = kMusic;
    after.globalConfig.conferences[1].soundGetPin = kMusic;
    after.users.allUsers[0].voicemailUna = after.users.allUsers[0].voicemailBusy = kMusic;
    after.groups.allGroups[0].moh = kMusic;
    // Whole records are compared, so a change to any field that takes part in their equality shows
    // up here, even one this test does not name.
    EXPECT_EQ(after.globalConfig, before.globalConfig);
    EXPECT_EQ(after.users, before.users);
    EXPECT_EQ(after.groups, before.groups);
    EXPECT_EQ(after.devices, before.devices);

    const Dialplans plansBefore = dialplansOf(before);
    const Dialplans plansAfter = dialplansOf(after);
    // The loops index both documents by the sizes of the first, so differing sizes must end the
    // test at once.
    ASSERT_EQ(plansAfter.allDialPlans.size(), plansBefore.allDialPlans.size());
    for (qsizetype d = 0; d < plansBefore.allDialPlans.size(); ++d) {
        const auto& modulesBefore = plansBefore.allDialPlans[d].modules;
        const auto& modulesAfter = plansAfter.allDialPlans[d].modules;
        ASSERT_EQ(modulesAfter.size(), modulesBefore.size());
        for (qsizetype m = 0; m < modulesBefore.size(); ++m) {
            // Modules are checked the other way round: the references are not put back, but the
            // expected JSON is made from the old module by clearing them there.
            json::Json expected = modulesBefore[m]->toJson();
            // Only a music key that holds exactly this name turns to null. A key with another
            // name, such as the jingle.mp3 of the second dialplan, is expected unchanged, and so
            // is the same text under a key that is not listed.
            for (const QString& key : MusicUsageUtils::moduleMusicKeys(*modulesBefore[m]))
                if (expected[key.toStdString()] == kMusic.toStdString())
                    expected[key.toStdString()] = nullptr;
            EXPECT_EQ(modulesAfter[m]->toJson(), expected) << "dialplan " << d << " module " << m;
        }
    }
}

// Clearing without a hit returns nothing instead of an unchanged copy, so a caller can tell the
// two apart. An empty name also counts as no hit; otherwise it would match every empty field.
TEST(MusicUsageClear, NothingToClear)
{
    const AccountConfig document = everywhereDocument();
    EXPECT_FALSE(MusicUsageUtils::clear(document, QStringLiteral("attente.wav")));
    EXPECT_FALSE(MusicUsageUtils::clear(document, QString()));
}

} // namespace
} // namespace halix::test
