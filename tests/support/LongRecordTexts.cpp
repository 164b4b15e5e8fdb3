/*
 * Rewrites the fake operator's sample data so that the texts of its records reach kLongRecordText
 * characters. makeRecordTextsLong goes through the site's musics, its JSON config, the contacts of
 * its sandbox, then the company tree and its details. Musics come first, because the config refers
 * to them by name and needs the map from old names to new ones to keep those references matching.
 * The config is held as text, so it is parsed, edited and written back.
 */
#include "support/LongRecordTexts.h"

#include "support/FakeOperator.h"
#include "support/FakeOperatorContacts.h"
#include "support/FakeOperatorTree.h"
#include "support/SampleSiteSession.h"

#include <QHash>

#include <functional>

namespace halix::test {

namespace {

// The string at `key` of `object` made long, when it is a text that is not empty.
void lengthen(json::Json& object, const char* key)
{
    // Looked up with find, so that a missing key is not added to the record; empty texts stay
    // empty.
    auto it = object.find(key);
    if (it == object.end() || !it->is_string() || it->get<std::string>().empty())
        return;
    *it = json::toStd(longRecordText(json::toQString(it->get<std::string>())));
}

// Each object of the array at `key` of `object`.
void forEachIn(json::Json& object, const char* key, const std::function<void(json::Json&)>& visit)
{
    auto it = object.find(key);
    if (it != object.end() && it->is_array())
        for (json::Json& item : *it)
            visit(item);
}

// Every text of `value`, at any depth, that is a key of `renamed` takes its new text.
void rename(json::Json& value, const QHash<QString, QString>& renamed)
{
    // Only a whole text that equals an old name is replaced, whatever field holds it. Iterating an
    // object visits its values, so its keys stay as they are.
    if (value.is_string()) {
        const auto it = renamed.find(json::toQString(value.get<std::string>()));
        if (it != renamed.end())
            value = json::toStd(*it);
    } else if (value.is_structured()) {
        for (json::Json& item : value)
            rename(item, renamed);
    }
}

// Recurses through forEachIn, which does nothing when "childrens" is absent or not an array: that
// ends the descent at a leaf.
void lengthenTree(json::Json& node)
{
    lengthen(node, "label");
    forEachIn(node, "childrens", lengthenTree);
}

} // namespace

QString longRecordText(const QString& text)
{
    static const QString words = QStringLiteral(" and its long record text");
    QString made = text;
    made.reserve(kLongRecordText + words.size());
    // Whole copies of the 25 characters are added, so the result can pass the limit by up to 24: a
    // text of 10 takes 4,000 copies and ends at 100,010. A text already at the limit comes back
    // unchanged.
    while (made.size() < kLongRecordText)
        made += words;
    return made;
}

void makeRecordTextsLong(FakeOperator& server)
{
    FakeSite& site = sampleSite(server);
    QHash<QString, QString> musics;
    for (FakeMusic& music : site.musics) {
        const QString name = longRecordText(music.name);
        musics.insert(music.name, name);
        music.name = name;
    }
    json::Json config = json::parse(site.config);
    rename(config, musics);
    forEachIn(config["users"], "AllUsers", [](json::Json& user) {
        lengthen(user, "name");
        lengthen(user, "firstName");
    });
    forEachIn(config["groups"], "allGroups", [](json::Json& group) { lengthen(group, "label"); });
    forEachIn(config["contactGrps"], "listeGroupes", [](json::Json& group) { lengthen(group, "label"); });
    forEachIn(config["devices"], "AllDevices", [](json::Json& device) { lengthen(device, "label"); });
    forEachIn(config["dialPlans"], "AllDialPlans", [](json::Json& dialplan) {
        lengthen(dialplan, "label");
        forEachIn(dialplan, "modules", [](json::Json& module) { lengthen(module, "label"); });
    });
    // The edits above were made on a parsed copy; the site sees them only once they are stored
    // here.
    site.config = QByteArray::fromStdString(config.dump());

    for (json::Json& contact : fakeContacts(server, site.sandbox).contacts) {
        lengthen(contact, "name");
        lengthen(contact, "firstname");
    }
    lengthenTree(server.treeDocument()["tree"]);
    // The details keep labels of their own beside the tree's. Equal labels stay equal, since
    // longRecordText depends on nothing but its input.
    for (json::Json& details : fakeTreeStore(server).details)
        lengthen(details, "label");
}

} // namespace halix::test
