// contact/...: the shared contact directory of the signed-in site: list, photos, create,
// update, delete, delete all, CSV export and import, photo upload.
#include "support/FakeOperatorContacts.h"

#include "support/FakeMultipart.h"
#include "support/FakeOperatorRoutes.h"

#include <QBuffer>
#include <QImage>

namespace halix::test {

namespace {

const QString kContactStoreName = QStringLiteral("fakeContactStore");
// Export writes this line and import demands it, so an exported file can be read back. The column
// order is repeated in fakeContactsCsv and in the field indexes of the import, and all three must
// agree.
const QByteArray kCsvHeader = "name;firstname;company;email;phones;mobiles";

// An empty list gives [] rather than null.
json::Json strings(const QStringList& values)
{
    json::Json out = json::Json::array();
    for (const QString& value : values)
        out.push_back(value.toStdString());
    return out;
}

// The short call number is the first entry of phones and ignores mobiles: the sample contact
// Bernard has only a mobile and gets null. A null photo gives a null reference, while the three
// name texts must not be null pointers.
json::Json contact(qint64 id, const char* name, const char* firstname, const char* company, QStringList phones,
                   QStringList mobiles, const char* photo)
{
    json::Json c = json::Json::object();
    c["id"] = id;
    c["owner"] = "";
    c["name"] = name;
    c["email"] = nullptr;
    c["adress"] = nullptr;
    c["note"] = nullptr;
    c["short"] = nullptr;
    c["firstname"] = firstname;
    c["entrepriserealname"] = company;
    c["photourl"] = photo ? json::Json(photo) : json::Json(nullptr);
    c["phones"] = strings(phones);
    c["mobiles"] = strings(mobiles);
    c["shortcall"] = phones.isEmpty() ? json::Json(nullptr) : json::Json(phones.first().toStdString());
    return c;
}

FakeContactDirectory sampleDirectory()
{
    // The ids 1 to 4 lie below the starting nextId of 100, so created contacts cannot collide with
    // them.
    FakeContactDirectory d;
    d.contacts = {
        contact(1, "Martin", "Émile", "Acme", {"0145000001"}, {"0612345678"}, "emile.png"),
        contact(2, "Durand", "Claire", "Acme", {"0145000002", "0145000003"}, {}, "claire.png"),
        contact(3, "Bernard", "", "Bernard SA", {}, {"0698765432"}, nullptr),
        contact(4, "Petit", "Luc", "", {"0145000004"}, {}, nullptr),
    };
    // These keys must equal the photo names given to the contacts above, because a contact's
    // photourl is what the photo route looks up.
    d.photos.insert(QStringLiteral("emile.png"), fakePng(0xFF0984E3));
    d.photos.insert(QStringLiteral("claire.png"), fakePng(0xFF00B894));
    return d;
}

// Gives the position of the first contact with this id, or -1. The position holds only until the
// list changes, so callers use it at once.
qsizetype indexOfId(const FakeContactDirectory& d, qint64 id)
{
    for (qsizetype i = 0; i < d.contacts.size(); ++i)
        if (d.contacts[i].value("id", json::Json(-1)) == id)
            return i;
    return -1;
}

// Text that does not parse and valid JSON that is no object, such as [1], both end as none. The
// handlers can then answer 400 instead of letting the exception out.
std::optional<json::Json> jsonBody(const FakeRequest& request)
{
    try {
        json::Json body = request.jsonBody();
        if (body.is_object())
            return body;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

json::Json message(const QString& text)
{
    json::Json out = json::Json::object();
    out["message"] = text.toStdString();
    return out;
}

// The 400 answers of the contact routes come from here, with the text under "error". Their 404
// answers use FakeResponse::error instead.
FakeResponse badRequest(const QString& text)
{
    json::Json out = json::Json::object();
    out["error"] = text.toStdString();
    return FakeResponse::json(out, 400);
}

// Anything but an array gives an empty list, and entries that are not text are dropped.
// Client-made contacts are stored as sent, so their fields may hold other types.
QStringList stringsOf(const json::Json& value)
{
    QStringList out;
    if (value.is_array())
        for (const auto& v : value)
            if (v.is_string())
                out.append(QString::fromStdString(v.get<std::string>()));
    return out;
}

// A null or missing field reads as an empty string, which becomes an empty CSV column.
QString contactText(const json::Json& c, const char* key)
{
    const auto it = c.find(key);
    return it != c.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

} // namespace

// The colour is a raw ARGB32 pixel whose top byte is the opacity, so 0xFF0984E3 is fully opaque.
// The buffer writes straight into bytes.
QByteArray fakePng(quint32 argb, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(argb);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// sampleDirectory is passed as a function, to be run when the site's directory has to be made.
FakeContactDirectory& fakeContacts(FakeOperator& server, const QString& sandbox)
{
    return fakeSiteData(server, kContactStoreName, sandbox, &sampleDirectory);
}

// Empty columns are kept, so a line has the six fields that the import requires. Claire Durand
// comes out as "Durand;Claire;Acme;;0145000002|0145000003;". Values are written without quoting,
// so they must not contain a semicolon, a "|" or a line break.
QByteArray fakeContactsCsv(const FakeContactDirectory& directory)
{
    QByteArray out = kCsvHeader + "\r\n";
    for (const json::Json& c : directory.contacts) {
        const QStringList fields{contactText(c, "name"),
                                 contactText(c, "firstname"),
                                 contactText(c, "entrepriserealname"),
                                 contactText(c, "email"),
                                 stringsOf(c.value("phones", json::Json())).join(u'|'),
                                 stringsOf(c.value("mobiles", json::Json())).join(u'|')};
        out += fields.join(u';').toUtf8() + "\r\n";
    }
    return out;
}

void registerContactRoutes(FakeOperator& server)
{
    FakeOperator* s = &server;
    // The explicit reference return type matters: without it the lambda would return a copy, and
    // changes made by the handlers would be lost.
    const auto directoryOf = [s](FakeSite& site) -> FakeContactDirectory& { return fakeContacts(*s, site.sandbox); };

    server.apiRoute("GET", QStringLiteral("contact/getAllContact"),
                    forSite([directoryOf](FakeSite& site, const FakeRequest&) {
                        json::Json out = json::Json::object();
                        // Set up first so that an empty directory answers with [] under
                        // "contacts".
                        out["contacts"] = json::Json::array();
                        for (const json::Json& c : directoryOf(site).contacts)
                            out["contacts"].push_back(c);
                        return FakeResponse::json(out);
                    }));

    server.apiRoute("GET", QStringLiteral("contact/getContactPhoto/{photo}"),
                    forSite([directoryOf](FakeSite& site, const FakeRequest& request) {
                        const auto& photos = directoryOf(site).photos;
                        // The reference is matched exactly against the keys of photos, which are
                        // the photourl values of the contacts.
                        const QString ref = request.captures.value(QStringLiteral("photo"));
                        if (!photos.contains(ref))
                            return FakeResponse::error(404, QStringLiteral("Photo not found"));
                        FakeResponse answer;
                        answer.body = photos.value(ref);
                        answer.withHeader("Content-Type", "image/png");
                        return answer;
                    }));

    server.apiRoute("POST", QStringLiteral("contact/createContact"),
                    forSite([directoryOf](FakeSite& site, const FakeRequest& request) {
                        auto body = jsonBody(request);
                        // Only the presence of "name" is checked. Its value may be empty or of any
                        // type.
                        if (!body || !body->contains("name"))
                            return badRequest(QStringLiteral("Expected a contact"));
                        FakeContactDirectory& d = directoryOf(site);
                        // The server's id replaces any id in the body. The first contact created
                        // in a fresh directory gets 100. All other keys are stored as sent, and
                        // keys left out stay missing.
                        const qint64 id = d.nextId++;
                        (*body)["id"] = id;
                        d.contacts.append(*body);
                        json::Json out = json::Json::object();
                        out["id"] = id;
                        return FakeResponse::json(out);
                    }));

    server.apiRoute("POST", QStringLiteral("contact/updateContact"),
                    forSite([directoryOf](FakeSite& site, const FakeRequest& request) {
                        const auto body = jsonBody(request);
                        // The id must be a JSON integer, so the text "12" is refused with 400
                        // before any search.
                        if (!body || !body->contains("id") || !(*body)["id"].is_number_integer())
                            return badRequest(QStringLiteral("Expected a contact with an id"));
                        FakeContactDirectory& d = directoryOf(site);
                        const qsizetype i = indexOfId(d, (*body)["id"].get<qint64>());
                        if (i < 0)
                            return FakeResponse::error(404, QStringLiteral("Contact not found"));
                        // Replaces the whole record instead of merging. A key the client leaves
                        // out, such as photourl, is gone afterwards.
                        d.contacts[i] = *body;
                        return FakeResponse::json(message(QStringLiteral("Contact updated")));
                    }));

    server.apiRoute("DELETE", QStringLiteral("contact/deleteContact/{id}"),
                    forSite([directoryOf](FakeSite& site, const FakeRequest& request) {
                        FakeContactDirectory& d = directoryOf(site);
                        bool ok = false;
                        const qint64 id = request.captures.value(QStringLiteral("id")).toLongLong(&ok);
                        // An id that is not a number takes the same 404 path as an unknown one.
                        const qsizetype i = ok ? indexOfId(d, id) : -1;
                        if (i < 0)
                            return FakeResponse::error(404, QStringLiteral("Contact not found"));
                        // Removes only the contact. Its picture stays in photos and can still be
                        // fetched by reference.
                        d.contacts.removeAt(i);
                        return FakeResponse::json(message(QStringLiteral("Contact deleted")));
                    }));

    server.apiRoute("DELETE", QStringLiteral("contact/deleteAllContact"),
                    forSite([directoryOf](FakeSite& site, const FakeRequest&) {
                        // Photos, the import log and nextId are left as they are, so ids are not
                        // used again after a full delete.
                        directoryOf(site).contacts.clear();
                        return FakeResponse::json(message(QStringLiteral("Contacts deleted")));
                    }));

    server.apiRoute("GET", QStringLiteral("contact/getContactCSV"),
                    forSite([directoryOf](FakeSite& site, const FakeRequest&) {
                        return FakeResponse::text(200, fakeContactsCsv(directoryOf(site)), "text/csv; charset=utf-8");
                    }));

    server.apiRoute("POST", QStringLiteral("contact/importContactCSV"),
                    forSite([directoryOf](FakeSite& site, const FakeRequest& request) {
                        const auto file = formPart(request, QStringLiteral("file"));
                        // A plain form field without a file name is refused even when it is called
                        // "file".
                        if (!file || !file->fileName)
                            return badRequest(QStringLiteral("Expected a file part named file"));
                        // The byte order mark is cut from a copy, so the import log below keeps
                        // the bytes exactly as received.
                        QByteArray text = file->content;
                        if (text.startsWith("\xEF\xBB\xBF"))
                            text.remove(0, 3);
                        QList<QByteArray> lines = text.split('\n');
                        // takeFirst also removes the header, leaving just contact lines for the
                        // loop. It needs a list that is not empty, hence the check before it.
                        // Trimming drops the carriage return that splitting at the newline leaves
                        // behind.
                        if (lines.isEmpty() || lines.takeFirst().trimmed() != kCsvHeader)
                            return badRequest(QStringLiteral("Unknown CSV header"));
                        FakeContactDirectory& d = directoryOf(site);
                        // Logged before the lines are read, so a file refused for a malformed line
                        // is in the log, while one with an unknown header is not.
                        d.imports.append(file->content);
                        for (const QByteArray& raw : lines) {
                            const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
                            // The line ending after the last contact leaves an empty piece at the
                            // end of the split, which must not count as malformed.
                            if (line.isEmpty())
                                continue;
                            const QStringList f = QString::fromUtf8(line).split(u';');
                            // Contacts from the lines before this one have already been added and
                            // stay in the directory.
                            if (f.size() != 6)
                                return badRequest(QStringLiteral("Malformed CSV line"));
                            // Splitting an empty string gives a list with one empty entry, so an
                            // empty column needs its own case to become [] instead of [""].
                            const auto list = [](const QString& v) {
                                return v.isEmpty() ? QStringList{} : v.split(u'|');
                            };
                            // The builder fills the lists, the short call number and the null
                            // fields. The texts are set afterwards because it takes C strings, not
                            // QString.
                            json::Json c = contact(d.nextId++, "", "", "", list(f[4]), list(f[5]), nullptr);
                            c["name"] = f[0].toStdString();
                            c["firstname"] = f[1].toStdString();
                            c["entrepriserealname"] = f[2].toStdString();
                            c["email"] = f[3].isEmpty() ? json::Json(nullptr) : json::Json(f[3].toStdString());
                            d.contacts.append(c);
                        }
                        return FakeResponse::json(message(QStringLiteral("Contacts imported")));
                    }));

    server.apiRoute("POST", QStringLiteral("contact/setContactPhoto"),
                    forSite([directoryOf](FakeSite& site, const FakeRequest& request) {
                        const auto idPart = formPart(request, QStringLiteral("contactid"));
                        const auto photo = formPart(request, QStringLiteral("photo"));
                        if (!idPart || !photo || !photo->fileName)
                            return badRequest(QStringLiteral("Expected the parts contactid and photo"));
                        FakeContactDirectory& d = directoryOf(site);
                        bool ok = false;
                        const qint64 id = QString::fromUtf8(idPart->content).toLongLong(&ok);
                        const qsizetype i = ok ? indexOfId(d, id) : -1;
                        // An unknown contact answers 400 here, unlike update and delete, which
                        // answer 404.
                        if (i < 0)
                            return badRequest(QStringLiteral("Unknown contact"));
                        // The bytes themselves are decoded as the test. The file name's extension
                        // plays no part.
                        if (QImage::fromData(photo->content).isNull())
                            return badRequest(QStringLiteral("The photo is not an image"));
                        // The counter shared with the contact ids makes each reference new. The
                        // first upload for contact 1 in a fresh directory becomes
                        // contact-1-100.png, and the next contact created gets 101. An earlier
                        // picture stays stored under its old reference.
                        const QString ref = QStringLiteral("contact-%1-%2.png").arg(id).arg(d.nextId++);
                        d.photos.insert(ref, photo->content);
                        d.contacts[i]["photourl"] = ref.toStdString();
                        // The message carries the new photo reference, so the client learns it
                        // without reading the list again.
                        return FakeResponse::json(message(ref));
                    }));
}

} // namespace halix::test
