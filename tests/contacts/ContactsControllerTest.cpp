// The contact directory holder against the local operator service.
#include "ContactsFixture.h"

namespace halix::test {
namespace {

using models::Contact;

// Builds a contact that the server has not numbered yet: the id stays -1 until the reply to the
// creation brings the real one.
Contact newContact(const QString& name)
{
    Contact c;
    c.id = -1;
    c.owner = QString();
    c.name = name;
    c.firstname = QStringLiteral("Nina");
    c.phones = QStringList{QStringLiteral("0145009999")};
    return c;
}

class ContactsControllerTest : public ContactsServiceTest
{
};

TEST_F(ContactsControllerTest, FirstReadListsTheDirectoryWithItsPhotos)
{
    ContactsController& contacts = observeContacts();
    EXPECT_EQ(shownIds(), (QList<qint64>{1, 2, 3, 4}));
    const auto& list = *contacts.get().value;
    EXPECT_EQ(list[0].firstname, QStringLiteral("Émile"));
    // The photos are told apart by the colour of their first pixel, so a photo attached to the
    // wrong contact would be noticed. The third contact has none and keeps a null image.
    EXPECT_EQ(list[0].photo.pixel(0, 0), 0xFF0984E3u);
    EXPECT_EQ(list[1].photo.pixel(0, 0), 0xFF00B894u);
    EXPECT_TRUE(list[2].photo.isNull());
    EXPECT_EQ(server.lastRequestTo(apiPath("contact/getAllContact"))->bearerToken(), login().siteState()->token);
}

TEST_F(ContactsControllerTest, AReplyWithoutContactsIsAnEmptyDirectory)
{
    // The reply is a valid object without a list of contacts, which must give a loaded, empty
    // value and not an error.
    server.respond("GET", apiPath("contact/getAllContact"), FakeResponse::json(json::Json::object()));
    ContactsController& contacts = observeContacts();
    EXPECT_FALSE(contacts.get().error);
    EXPECT_TRUE(contacts.get().value->isEmpty());
}

// A failed photo is written to the console and left out; the others are still fetched, one
// after the other in list order.
TEST_F(ContactsControllerTest, AFailedPhotoLeavesTheOthers)
{
    // Giving the third contact a photo makes three fetches, with the failing one in the middle;
    // this shows that the loop goes on after a failure.
    directory().contacts[2]["photourl"] = "bernard.png";
    directory().photos.insert(QStringLiteral("bernard.png"), fakePng(0xFFD63031));
    server.respond("GET", apiPath("contact/getContactPhoto/claire.png"),
                   FakeResponse::error(500, QStringLiteral("boom")));
    ContactsController& contacts = observeContacts();
    const auto& list = *contacts.get().value;
    EXPECT_FALSE(list[0].photo.isNull());
    EXPECT_TRUE(list[1].photo.isNull());
    EXPECT_EQ(list[2].photo.pixel(0, 0), 0xFFD63031u);
    EXPECT_TRUE(console.contains(
        QStringLiteral("ContactsController.getContactImage error : APIUtils (contact/getContactPhoto/claire.png)")));
    // Collects the last path segment of each photo request, in the order in which the server lists
    // them.
    QStringList order;
    for (const FakeRequest& r : server.requests())
        if (r.path.contains(QLatin1String("getContactPhoto")))
            order.append(r.path.section(QLatin1Char('/'), -1));
    EXPECT_EQ(order, (QStringList{"emile.png", "claire.png", "bernard.png"}));
}

struct ReferenceCase
{
    const char* name;
    const char* reference;
    // The expected end of the request target, with its percent escapes as sent.
    const char* rawTarget; // empty: nothing is requested
};

class PhotoReferenceTest : public ContactsServiceTest, public testing::WithParamInterface<ReferenceCase>
{
};

TEST_P(PhotoReferenceTest, TheReferenceIsOnePathSegment)
{
    const ReferenceCase c = GetParam();
    directory().contacts = {directory().contacts[0]};
    directory().contacts[0]["photourl"] = c.reference;
    // The server files the photo under the plain reference, so the pixel check succeeds only if
    // the escaped target decodes back to it.
    directory().photos.insert(QString::fromUtf8(c.reference), fakePng(0xFF112233));
    ContactsController& contacts = observeContacts();
    QList<QByteArray> targets;
    // Reads the target and not the path, because the escapes have to be visible for the
    // comparison.
    for (const FakeRequest& r : server.requests())
        if (r.target.contains("getContactPhoto"))
            targets.append(r.target);
    if (QByteArray(c.rawTarget).isEmpty()) {
        EXPECT_TRUE(targets.isEmpty());
        EXPECT_TRUE(contacts.get().value->at(0).photo.isNull());
    } else {
        EXPECT_EQ(targets, QList<QByteArray>{QByteArray("/api/v1/contact/getContactPhoto/") + c.rawTarget});
        EXPECT_EQ(contacts.get().value->at(0).photo.pixel(0, 0), 0xFF112233u);
    }
}

// A slash left as it is would split the segment, and ? or # would start a query or a fragment. The
// accent is escaped byte by byte from UTF-8, é giving %C3%A9. The references . and .. are dot
// segments that URL resolution removes, so they would address another path; they are skipped, like
// the empty one.
INSTANTIATE_TEST_SUITE_P(References, PhotoReferenceTest,
                         testing::Values(ReferenceCase{"SlashAndBlank", "a/b c.jpg", "a%2Fb%20c.jpg"},
                                         ReferenceCase{"QueryAndFragment", "x?y#z", "x%3Fy%23z"},
                                         ReferenceCase{"Accent", "é.png", "%C3%A9.png"},
                                         ReferenceCase{"Parent", "..", ""}, ReferenceCase{"Current", ".", ""},
                                         ReferenceCase{"Empty", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- list operations ----------------------------------------------------------------

enum class Op { add, update, updateUnknown, remove, removeUnknown, removeAll };

// One operation with the request it must send and the list it must leave when the server accepts.
struct ListCase
{
    const char* name;
    Op op;
    const char* method;
    const char* path;
    QList<qint64> ids; // listed afterwards
};

class ListOperationTest : public ContactsServiceTest, public testing::WithParamInterface<ListCase>
{
protected:
    // Starts the operation on the second contact, id 2, or on a copy of it with id 77, which the
    // list does not hold. The directory must have been read before, since the contact is taken
    // from the current value.
    QCoro::Task<> run(Op op)
    {
        auto& contacts = container.get(contactsControllerProvider);
        Contact second = contacts.get().value->at(1);
        second.note = QStringLiteral("changed");
        Contact unknown = second;
        unknown.id = 77;
        switch (op) {
        case Op::add:
            // addContact returns the added contact, so a small coroutine drops that result to
            // match the other operations. The holder and the contact are passed as parameters
            // because a coroutine keeps its parameters in its frame, whereas captures would die
            // with the temporary lambda.
            return [](ContactsController& c, Contact n) -> QCoro::Task<> {
                co_await c.addContact(n);
            }(contacts, newContact(QStringLiteral("Nouveau")));
        case Op::update:
            return contacts.updateContact(second);
        case Op::updateUnknown:
            return contacts.updateContact(unknown);
        case Op::remove:
            return contacts.deleteContact(second);
        case Op::removeUnknown:
            return contacts.deleteContact(unknown);
        case Op::removeAll:
            return contacts.deleteAll();
        }
        return contacts.deleteAll();
    }
};

TEST_P(ListOperationTest, SucceedsOnTheServerThenChangesTheList)
{
    const ListCase c = GetParam();
    ContactsController& contacts = observeContacts();
    // A prepared reply makes the server accept id 77, so the test reaches the point where the list
    // has no such contact to change.
    if (c.op == Op::updateUnknown || c.op == Op::removeUnknown)
        server.respond(c.method, apiPath(c.path), FakeResponse::json(json::Json::object())); // accepted
    // A snapshot of the whole state, not just of the ids, so that any change to it would show.
    const auto before = contacts.get();
    runTask(run(c.op));
    ASSERT_TRUE(server.lastRequestTo(apiPath(c.path)));
    EXPECT_EQ(server.lastRequestTo(apiPath(c.path))->method, QByteArray(c.method));
    EXPECT_EQ(shownIds(), c.ids);
    if (c.op == Op::updateUnknown || c.op == Op::removeUnknown) {
        EXPECT_EQ(contacts.get(), before); // not even set again
    }
    if (c.op == Op::update) {
        EXPECT_EQ(contacts.get().value->at(1).note, QStringLiteral("changed"));
    }
}

TEST_P(ListOperationTest, ARefusedRequestLeavesTheList)
{
    const ListCase c = GetParam();
    ContactsController& contacts = observeContacts();
    // The reply is set after the first read, so the list is loaded and only the operation fails.
    server.respond(c.method, apiPath(c.path), FakeResponse::error(500, QStringLiteral("refused")));
    const auto before = contacts.get();
    try {
        runTask(run(c.op));
        // Reached only when nothing was thrown; without it a silent success would pass the test.
        ADD_FAILURE() << "no failure";
    } catch (const ApiError& e) {
        // The error must name the operation's own path, including the id for a deletion.
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("APIUtils (") + QString::fromLatin1(c.path)))
            << e.text().toStdString();
    }
    // The list changes only after the server has accepted, so a refusal has nothing to undo.
    EXPECT_EQ(contacts.get(), before);
}

TEST_P(ListOperationTest, InTheErrorStateItPrintsAndFails)
{
    const ListCase c = GetParam();
    // Makes the first read fail, which leaves the holder with an error and no list.
    server.respond("GET", apiPath("contact/getAllContact"), FakeResponse::error(500, QStringLiteral("down")));
    auto& contacts = container.get(contactsControllerProvider);
    const auto keep = contacts.listen([] {});
    // The operation must start from the settled error state and not while the read is still
    // running.
    ASSERT_TRUE(waitUntil([&] { return contacts.get().error.has_value(); }));
    // The server accepts the request; the holder has no list to change.
    server.respond(c.method, apiPath(c.path), FakeResponse::json([] {
                       // An integer id makes the reply valid for an add too, so its failure comes
                       // from the error state and not from the reply.
                       json::Json o = json::Json::object();
                       o["id"] = 9;
                       return o;
                   }()));
    // The fixture's run() takes its contact from the loaded list, which does not exist here, so
    // this one builds its own.
    const auto run = [&] {
        if (c.op == Op::add)
            return [](ContactsController& h) -> QCoro::Task<> {
                co_await h.addContact(newContact(QStringLiteral("x")));
            }(contacts);
        if (c.op == Op::removeAll)
            return contacts.deleteAll();
        Contact any = newContact(QStringLiteral("x"));
        any.id = 2;
        return c.op == Op::update || c.op == Op::updateUnknown ? contacts.updateContact(any)
                                                               : contacts.deleteContact(any);
    };
    // Any standard exception is accepted: the request itself went through, so the type is not tied
    // to ApiError.
    EXPECT_THROW(runTask(run()), std::exception);
    // The printed line joins the operation's prefix with the error of the failed first read, hence
    // the getAllContact path in the check below. The prefix for deleteAll() says
    // deleteAllContact().
    const char* line = c.op == Op::add ? "ContactsController.addContact() -> state -> error : "
                       : c.op == Op::update || c.op == Op::updateUnknown
                           ? "ContactsController.updateContact() -> state -> error : "
                       : c.op == Op::removeAll ? "ContactsController.deleteAllContact() -> state -> error : "
                                               : "ContactsController.deleteContact() -> state -> error : ";
    EXPECT_TRUE(console.contains(QString::fromLatin1(line) + QStringLiteral("APIUtils (contact/getAllContact)")))
        << console.all().toStdString();
    // The failed operation must not replace the error with a value.
    EXPECT_TRUE(contacts.get().error.has_value());
}

// The added contact gets id 100 from the server and goes to the end. For the unknown id 77 the
// request is still sent, but the four contacts stay as they were.
INSTANTIATE_TEST_SUITE_P(
    Operations, ListOperationTest,
    testing::Values(ListCase{"Add", Op::add, "POST", "contact/createContact", {1, 2, 3, 4, 100}},
                    ListCase{"Update", Op::update, "POST", "contact/updateContact", {1, 2, 3, 4}},
                    ListCase{"UpdateUnknownId", Op::updateUnknown, "POST", "contact/updateContact", {1, 2, 3, 4}},
                    ListCase{"Delete", Op::remove, "DELETE", "contact/deleteContact/2", {1, 3, 4}},
                    ListCase{"DeleteUnknownId", Op::removeUnknown, "DELETE", "contact/deleteContact/77", {1, 2, 3, 4}},
                    ListCase{"DeleteAll", Op::removeAll, "DELETE", "contact/deleteAllContact", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactsControllerTest, AddSendsTheContactAndReturnsItWithTheNewId)
{
    ContactsController& contacts = observeContacts();
    const Contact added = runTask(contacts.addContact(newContact(QStringLiteral("Nouveau"))));
    // The returned contact takes its id from the reply, and the list must end with that same
    // contact.
    EXPECT_EQ(added.id, 100);
    EXPECT_EQ(added.name, QStringLiteral("Nouveau"));
    EXPECT_EQ(contacts.get().value->last(), added);
    const json::Json sent = server.lastRequestTo(apiPath("contact/createContact"))->jsonBody();
    // The request goes out with the placeholder id, and the photo is left out of the body.
    EXPECT_EQ(sent["id"], -1);
    EXPECT_EQ(sent["phones"], json::parse(std::string_view(R"(["0145009999"])")));
    EXPECT_FALSE(sent.contains("photo"));
}

TEST_F(ContactsControllerTest, AnAddReplyWithoutAnIntegerIdFails)
{
    ContactsController& contacts = observeContacts();
    // The id is absent, a string, a fraction or null: none of them is converted, so "12" fails
    // just like 12.5.
    for (const char* reply : {R"({})", R"({"id":"12"})", R"({"id":12.5})", R"({"id":null})"}) {
        SCOPED_TRACE(reply);
        // The reply serves one request, so each turn of the loop sets its own.
        server.respondOnce("POST", apiPath("contact/createContact"),
                           FakeResponse::json(json::parse(std::string_view(reply))));
        const auto before = contacts.get();
        EXPECT_THROW(runTask(contacts.addContact(newContact(QStringLiteral("x")))), ApiError);
        EXPECT_EQ(contacts.get(), before);
    }
}

// A contact added while the first read runs stays listed when the read's list arrives.
TEST_F(ContactsControllerTest, AnAddDuringTheFirstReadIsKept)
{
    // Holding the reply keeps the first read unfinished while the contact is added.
    server.hold("GET", apiPath("contact/getAllContact"));
    auto& contacts = container.get(contactsControllerProvider);
    const auto keep = contacts.listen([] {});
    // Waiting for the request to reach the server makes sure that the read really started before
    // the add.
    ASSERT_TRUE(server.waitForRequests(apiPath("contact/getAllContact")));
    ASSERT_TRUE(contacts.get().loading);
    const Contact added = runTask(contacts.addContact(newContact(QStringLiteral("Pendant"))));
    EXPECT_EQ(shownIds(), QList<qint64>{added.id}); // the list so far holds only the new contact
    server.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return shownIds().size() > 1; }));
    // The new contact follows the four that were read and appears once, so the read neither
    // overwrites nor duplicates it.
    EXPECT_EQ(shownIds(), (QList<qint64>{1, 2, 3, 4, added.id}));
    EXPECT_FALSE(contacts.get().loading);
}

TEST_F(ContactsControllerTest, ADeleteDuringTheFirstReadIsKept)
{
    server.hold("GET", apiPath("contact/getAllContact"));
    auto& contacts = container.get(contactsControllerProvider);
    const auto keep = contacts.listen([] {});
    ASSERT_TRUE(server.waitForRequests(apiPath("contact/getAllContact")));
    // The list has not arrived yet, so the contact is built by hand with the id of one that the
    // read will bring.
    Contact third = newContact(QStringLiteral("Bernard"));
    third.id = 3;
    runTask(contacts.deleteContact(third));
    server.releaseHeld();
    // Both conditions are needed: the list can be empty while the read runs, and a finished read
    // must show its contacts.
    ASSERT_TRUE(waitUntil([&] { return !contacts.get().loading && !shownIds().isEmpty(); }));
    // Id 3 stays out although the read was requested before the deletion.
    EXPECT_EQ(shownIds(), (QList<qint64>{1, 2, 4}));
}

TEST_F(ContactsControllerTest, RefreshKeepsTheListWhileItRunsAndWhenItFails)
{
    ContactsController& contacts = observeContacts();
    // The server's directory loses contact 1 first, so a refresh that took effect can be told from
    // one that did not.
    directory().contacts.removeFirst();
    // Only the first refresh gets this error; the second reaches the normal reply.
    server.respondOnce("GET", apiPath("contact/getAllContact"), FakeResponse::error(500, QStringLiteral("down")));
    const auto before = contacts.get();
    EXPECT_THROW(runTask(contacts.refresh()), ApiError);
    // The old list comes back with neither an error nor a loading mark left on it.
    EXPECT_EQ(contacts.get(), before);
    runTask(contacts.refresh());
    EXPECT_EQ(shownIds(), (QList<qint64>{2, 3, 4}));
}

// ---- selection ----------------------------------------------------------------------

TEST_F(ContactsControllerTest, SelectingTheEditedContactAgainClosesTheForm)
{
    ContactsController& contacts = observeContacts();
    const Contact first = contacts.get().value->at(0);
    const Contact second = contacts.get().value->at(1);
    Contact firstEdited = first;
    firstEdited.note = QStringLiteral("draft");
    struct Step
    {
        Contact pick;
        std::optional<qint64> selected;
    };
    // Contacts are matched by id, not by content. Picking 1 and then 2 moves the selection; the
    // edited copy of 1 selects 1 again; the original of 1 then closes the form, although its note
    // differs from the draft. After that, 2 opens as usual.
    const Step steps[] = {{first, 1}, {second, 2}, {firstEdited, 1}, {first, std::nullopt}, {second, 2}};
    for (const Step& step : steps) {
        selection().selectContact(step.pick);
        EXPECT_EQ(selection().hasSelection(), step.selected.has_value());
        if (step.selected) {
            EXPECT_EQ(selection().get()->id, *step.selected);
        }
    }
}

TEST_F(ContactsControllerTest, ValidateChangesSendsTheWorkingCopy)
{
    ContactsController& contacts = observeContacts();
    Contact edited = contacts.get().value->at(1);
    // The contact is selected first and the edit stored with set(), which replaces the working
    // copy. A second selectContact() with the same id would close the form instead.
    selection().selectContact(edited);
    edited.note = QStringLiteral("rappeler lundi");
    selection().set(edited);
    runTask(selection().validateChanges());
    // Success closes the form, and the note must be found both in the list and in the server's own
    // record.
    EXPECT_FALSE(selection().hasSelection());
    EXPECT_EQ(contacts.get().value->at(1).note, QStringLiteral("rappeler lundi"));
    EXPECT_EQ(directory().contacts[1]["note"], "rappeler lundi");
}

TEST_F(ContactsControllerTest, AFailedValidationKeepsTheForm)
{
    ContactsController& contacts = observeContacts();
    Contact edited = contacts.get().value->at(1);
    edited.note = QStringLiteral("draft");
    // The draft is selected directly, so the working copy already differs from the listed contact.
    selection().selectContact(edited);
    server.respondOnce("POST", apiPath("contact/updateContact"), FakeResponse::error(500, QStringLiteral("down")));
    EXPECT_THROW(runTask(selection().validateChanges()), ApiError);
    // The selection still holds the draft, so the user can try again without retyping it.
    EXPECT_EQ(selection().get(), edited);
    // The listed contact had no note and still has none: the draft does not reach the list before
    // the server accepts it.
    EXPECT_FALSE(contacts.get().value->at(1).note);
}

TEST_F(ContactsControllerTest, ValidateWithNothingSelectedFailsAndSendsNothing)
{
    // The directory is loaded, so the missing selection is the only reason to fail.
    observeContacts();
    try {
        runTask(selection().validateChanges());
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
        // The message is compared in full, so rewording it means changing this line too.
        EXPECT_STREQ(e.what(), "ContactsSelectionController.validateChanges: no contact is selected");
    }
    // The selection is checked before any request is made.
    EXPECT_TRUE(server.requestsTo(apiPath("contact/updateContact")).isEmpty());
}

} // namespace
} // namespace halix::test
