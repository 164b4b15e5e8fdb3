// pbx/getCdr: the call detail records of the signed-in site, filtered by period, text and
// count, newest first.
#include "support/FakeOperatorCallLog.h"

#include "support/FakeOperatorRoutes.h"

#include <QHash>

#include <algorithm>

namespace halix::test {

namespace {

// Together with the sandbox this picks the call list in fakeSiteData. The contact directory passes
// a different store name.
const QString kCallStoreName = QStringLiteral("fakeCallStore");

// The same calls whatever `now` is: five of last month (days 3 to 27 exist in every month),
// then one on the 1st at 00:10 and twelve spread over the rest of this month up to `now`, none
// from the future (at the first minutes of a month they all stand close to midnight).
QList<json::Json> sampleCalls(const QDateTime& now)
{
    // Local midnight on the 1st. Going back one month from here also crosses the year: January
    // 2025 leads to 1 December 2024.
    const QDateTime monthStart(QDate(now.date().year(), now.date().month(), 1), QTime(0, 0));
    const QDate lastMonth = monthStart.date().addMonths(-1);
    // Seconds of this month already gone. Every call of this month is placed inside this span,
    // which keeps them all at or before now.
    const qint64 span = std::max<qint64>(0, monthStart.secsTo(now));
    QList<json::Json> calls;
    // 600 seconds is 00:10. At 00:04 on the 1st the span is only 240, so the call moves to 00:04
    // instead of lying in the future.
    calls.append(fakeCall(monthStart.addSecs(std::min<qint64>(600, span)), QStringLiteral("0612345678"),
                          QStringLiteral("Émile Martin"), QStringLiteral("201"), QStringLiteral("Accueil"),
                          QStringLiteral("answered"), 65));
    // Both loops index this list modulo 4, so it must keep four entries, with "answered" first for
    // the numbers divisible by 4.
    const QString statuses[] = {QStringLiteral("answered"), QStringLiteral("busy"), QStringLiteral("external"),
                                QStringLiteral("noanswer")};
    for (int day : {3, 8, 15, 22, 27}) {
        // lastMonth is already the 1st, hence the minus one. Day 27 gives the 27th at 16:27:05 (10
        // + 27 % 7 = 16), and its status is entry 27 % 4 = 3, "noanswer". The day also serves as
        // the minute, so it must stay below 60.
        const QDate date = lastMonth.addDays(day - 1);
        calls.append(fakeCall(QDateTime(date, QTime(10 + day % 7, day, 5)),
                              QStringLiteral("01450000%1").arg(day, 2, 10, QLatin1Char('0')),
                              QStringLiteral("Client %1").arg(day), QStringLiteral("202"),
                              QStringLiteral("Claire Durand"), statuses[day % 4], 30 + day));
    }
    // Twelve calls cut the span into thirteen parts, so the last one falls at 12/13 of it, short
    // of now.
    constexpr int kSpread = 12;
    for (int k = 1; k <= kSpread; ++k) {
        // The lower bound keeps these calls from preceding the one at 00:10. With a span of 1300
        // seconds, k = 1 would give 100 and is raised to 600, while k = 7 gives 700 and stands.
        const QDateTime at =
            monthStart.addSecs(std::max<qint64>(std::min<qint64>(600, span), span * k / (kSpread + 1)));
        // Calls 5 and 10 get the caller id "0" and an empty name, which fakeCall stores as null.
        // The other calls come from one named caller.
        json::Json call = fakeCall(at, k % 5 == 0 ? QStringLiteral("0") : QStringLiteral("0698765432"),
                                   k % 5 == 0 ? QString() : QStringLiteral("Luc Petit"), QStringLiteral("203"),
                                   QStringLiteral("Support"), statuses[k % 4], 12 * k);
        // Figures that vary from call to call, so that the month shows every quality level.
        call["rxjitter"] = 0.004 + 0.003 * (k % 10);
        // Runs from 0.045 (k = 7) to 0.405 (k = 6).
        call["maxrtt"] = 0.045 + 0.06 * (k % 7);
        // Only answered calls have received packets, here k = 4, 8 and 12, with 63, 48 and 33 lost
        // packets. The other calls keep the zero loss that fakeCall gave them.
        if (call["rxcount"].get<double>() > 0) {
            call["lostpacket"] = 3.0 + 15 * (k % 5);
            call["rlp"] = 10.0 * (k % 4);
        }
        calls.append(call);
    }
    // Quality figures for a few calls: medium jitter, bad loss.
    calls[1]["rxjitter"] = 0.025;
    // The fixed indexes rest on the order of the appends above: 0 is the call on the 1st, 1 to 5
    // are last month's, and 6 to 17 this month's. Index 2 is day 8, an answered call, whose 1500
    // received packets become 100 with 5 lost.
    calls[2]["rxcount"] = 100.0;
    calls[2]["lostpacket"] = 5.0;
    return calls;
}

// A "...Z" bound as local time (the "Z" is not a zone here); invalid when it does not read.
QDateTime bound(const QString& text)
{
    // Works on a copy because chop edits in place. With the "Z" left on, Qt would read the text as
    // UTC and the period would shift against the call times, which are local.
    QString local = text;
    if (local.endsWith(QLatin1Char('Z')))
        local.chop(1);
    return QDateTime::fromString(local, Qt::ISODateWithMs);
}

// Reads back the "yyyy-MM-dd HH:mm:ss" text that fakeCall writes. Character 10 is the space
// between date and time, and replacing it with "T" gives the ISO form. A record without the key
// gives an invalid time.
QDateTime callTime(const json::Json& call)
{
    QString text = QString::fromStdString(call.value("datetime_call", std::string()));
    if (text.size() > 10)
        text[10] = QLatin1Char('T');
    return QDateTime::fromString(text, Qt::ISODate);
}

// One matching field out of the four is enough, and case does not count: "petit" finds "Luc
// Petit". A null name is skipped, so such a call can still match by its numbers.
bool matches(const json::Json& call, const QString& filter)
{
    for (const char* key : {"callerid", "callername", "destid", "destname"}) {
        const auto it = call.find(key);
        if (it != call.end() && it->is_string() &&
            QString::fromStdString(it->get<std::string>()).contains(filter, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

// The status decides the answer time, the billed seconds and the packet counts. An answered call
// of 65 seconds is picked up 5 seconds after at, hangs up 65 seconds after at and bills 60. With
// any other status the answer time is null and the counts are zero.
json::Json fakeCall(const QDateTime& at, const QString& callerId, const QString& callerName, const QString& destId,
                    const QString& destName, const QString& status, qint64 duration)
{
    // An empty name becomes JSON null. Caller and destination ids do not pass through here and
    // stay text even when empty.
    const auto text = [](const QString& v) { return v.isEmpty() ? json::Json(nullptr) : json::Json(v.toStdString()); };
    const bool answered = status == QLatin1String("answered");
    json::Json c = json::Json::object();
    c["datetime_call"] = at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    c["datetime_answer"] = answered
                               ? json::Json(at.addSecs(5).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString())
                               : json::Json(nullptr);
    c["phonehangup"] = at.addSecs(duration).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    c["callerid"] = callerId.toStdString();
    c["callername"] = text(callerName);
    c["destid"] = destId.toStdString();
    c["destname"] = text(destName);
    c["status"] = status.toStdString();
    c["duration"] = duration;
    // The 5 seconds match the ringing time used for datetime_answer, so the two must change
    // together. An answered call needs a duration of at least 5 to keep this from going below
    // zero.
    c["billsec"] = answered ? duration - 5 : 0;
    c["rxcount"] = answered ? 1500.0 : 0.0;
    c["lostpacket"] = answered ? 3.0 : 0.0;
    c["rxjitter"] = 0.004;
    c["txcount"] = answered ? 1500.0 : 0.0;
    c["rlp"] = 0.0;
    c["txjitter"] = 0.003;
    c["maxrtt"] = 0.045;
    c["sip_ip"] = "192.0.2.10";
    c["sip_from"] = ("sip:" + callerId + QStringLiteral("@demo.local")).toStdString();
    c["sip_to"] = ("sip:" + destId + QStringLiteral("@demo.local")).toStdString();
    c["sip_trunk"] = "trunk-main";
    return c;
}

// The sample is built when the store first needs it, with the server's clock at that moment. The
// list is handed out by reference, so a record added by a test shows up in the next pbx/getCdr
// answer.
QList<json::Json>& fakeCalls(FakeOperator& server, const QString& sandbox)
{
    return fakeSiteData(server, kCallStoreName, sandbox, [&server] { return sampleCalls(server.now()); });
}

void registerCallLogRoutes(FakeOperator& server)
{
    // A forSite handler receives the site and the request but not the operator, so the pointer is
    // captured by value. The operator must outlive its routes.
    FakeOperator* s = &server;
    server.apiRoute("GET", QStringLiteral("pbx/getCdr"), forSite([s](FakeSite& site, const FakeRequest& request) {
                        const QUrlQuery query = request.queryItems();
                        // Full decoding turns an escaped colon (%3A) back into ":" before the date
                        // is parsed.
                        const QDateTime from = bound(query.queryItemValue(QStringLiteral("from"), QUrl::FullyDecoded));
                        const QDateTime to = bound(query.queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded));
                        bool limitOk = false;
                        const int limit = query.queryItemValue(QStringLiteral("limit")).toInt(&limitOk);
                        // A missing limit fails the number conversion and is refused like a
                        // malformed date. A limit of 0 is valid and yields an empty array.
                        if (!from.isValid() || !to.isValid() || !limitOk || limit < 0)
                            return FakeResponse::error(400, QStringLiteral("Expected from, to and limit"));
                        const QString filter = query.queryItemValue(QStringLiteral("filter"), QUrl::FullyDecoded);
                        QList<json::Json> found;
                        // Both ends of the period are inclusive. An empty filter lets every call
                        // of the period through.
                        for (const json::Json& call : fakeCalls(*s, site.sandbox)) {
                            const QDateTime at = callTime(call);
                            if (at >= from && at <= to && (filter.isEmpty() || matches(call, filter)))
                                found.append(call);
                        }
                        // Sorting comes before the cut so that the limit keeps the newest calls.
                        // The stable sort leaves calls of the same second in store order, which
                        // happens in the sample during the first minutes of a month.
                        std::stable_sort(found.begin(), found.end(), [](const json::Json& a, const json::Json& b) {
                            return callTime(a) > callTime(b);
                        });
                        // Starting from an explicit array makes an empty result [] rather than
                        // null.
                        json::Json out = json::Json::array();
                        for (qsizetype i = 0; i < found.size() && i < limit; ++i)
                            out.push_back(found[i]);
                        return FakeResponse::json(out);
                    }));
}

} // namespace halix::test
