// The local operator service as a program, for scripts/run and manual trials.
#include "support/FakeOperator.h"
#include "support/FakeOperatorDevices.h"
#include "support/FakeOperatorSample.h"
#include "support/LongRecordTexts.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <exception>
#include <memory>

// Reads the command line, builds a FakeOperator from the fixtures folder, applies the options to
// it and only then listens, so the first client already meets the chosen clock, refusals and
// canned answers. A malformed --fail or --now value ends the program with status 2; fixtures that
// cannot be loaded, an unreadable option file or a failed listen end it with 1. After that the
// event loop runs and its result is the exit status.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any)."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    QCommandLineOption fixturesOption(QStringLiteral("fixtures"),
                                      QStringLiteral("Folder holding the sample-site documents."),
                                      QStringLiteral("dir"), halix::test::FakeOperator::defaultFixturesDir());
    QCommandLineOption failOption(QStringLiteral("fail"),
                                  QStringLiteral("Refuses a route: METHOD:PATH[:STATUS], PATH below the API base "
                                                 "(admin/setLabel/sbx-site-paris), STATUS 500 by default. Repeatable."),
                                  QStringLiteral("route"));
    QCommandLineOption callsOption(QStringLiteral("calls"),
                                   QStringLiteral("Answers every call log query with the JSON array in this file "
                                                  "(trials with many calls)."),
                                   QStringLiteral("file"));
    QCommandLineOption velmiraOption(QStringLiteral("velmira"),
                                     QStringLiteral("Answers every assistant request with the event stream in this "
                                                    "file (trials with large proposals)."),
                                     QStringLiteral("file"));
    QCommandLineOption supervisionOption(QStringLiteral("supervision"),
                                         QStringLiteral("Sends each line of this file as a message on every "
                                                        "supervision socket after the watch answer (trials with "
                                                        "floods)."),
                                         QStringLiteral("file"));
    QCommandLineOption nowOption(QStringLiteral("now"),
                                 QStringLiteral("Local date-time at which the service's clock starts "
                                                "(scripts/run gives this machine's time); 2026-03-18T14:30:00 "
                                                "by default, so that a trial gives the same answer any day."),
                                 QStringLiteral("date-time"));
    QCommandLineOption longTextsOption(QStringLiteral("long-record-texts"),
                                       QStringLiteral("Makes every record text of the sample site long: names of "
                                                      "users and contacts, labels of groups, dialplans, modules, "
                                                      "devices and company nodes, music names (trials of long "
                                                      "texts)."));
    parser.addOption(portOption);
    parser.addOption(fixturesOption);
    parser.addOption(failOption);
    parser.addOption(callsOption);
    parser.addOption(velmiraOption);
    parser.addOption(supervisionOption);
    parser.addOption(nowOption);
    parser.addOption(longTextsOption);
    parser.process(app);

    // One parsed --fail value. The list outlives the set-up of the answers because the start-up
    // summary prints it as well.
    struct Refusal
    {
        QByteArray method;
        QString path;
        int status = 500;
    };
    QList<Refusal> refusals;
    for (const QString& value : parser.values(failOption)) {
        QStringList parts = value.split(QLatin1Char(':'));
        Refusal refusal;
        // Stays true when no status is given, so the default of 500 passes the check below.
        bool statusOk = true;
        // With three or more parts the last one is taken as the status, and exactly two must then
        // remain. "POST:pbx/addMusic:503" leaves a method and a path; "GET:a:b:500" leaves three
        // parts and is refused.
        if (parts.size() >= 3) {
            refusal.status = parts.last().toInt(&statusOk);
            parts.removeLast();
        }
        // Only error statuses are accepted, so "GET:pbx/getCdr:200" stops here, as does a status
        // that is not a number. One bad value ends the program before the server is built, even if
        // others were good.
        if (parts.size() != 2 || parts[0].isEmpty() || parts[1].isEmpty() || !statusOk || refusal.status < 400 ||
            refusal.status > 599) {
            std::fprintf(stderr, "halix-fake-operator: --fail expects METHOD:PATH[:STATUS], got \"%s\"\n",
                         qPrintable(value));
            return 2;
        }
        // Uppercased so that "get:pbx/getCdr" refuses the same route as "GET:pbx/getCdr".
        refusal.method = parts[0].toUpper().toLatin1();
        // A leading slash means the path is used as given, which is how a route outside the API
        // base, such as /communes/, can be refused. Other paths are placed below the base.
        refusal.path = parts[1].startsWith(QLatin1Char('/')) ? parts[1] : halix::test::FakeOperator::apiPath(parts[1]);
        refusals.append(refusal);
    }

    // Declared outside the try block because the rest of main uses it. An exception from the
    // constructor becomes a one-line message instead of terminating the process.
    std::unique_ptr<halix::test::FakeOperator> server;
    try {
        server = std::make_unique<halix::test::FakeOperator>(parser.value(fixturesOption));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "halix-fake-operator: %s\n", e.what());
        return 1;
    }
    // The service's clock starts where the caller says, else at the tests' fixed time, and runs
    // on, so tokens age: a trial started at a given time sees the same calls whatever the day.
    const QDateTime start = halix::test::FakeOperator::clockStart(parser.value(nowOption));
    if (!start.isValid()) {
        std::fprintf(stderr, "halix-fake-operator: --now %s is not a date-time (2026-03-18T14:30:00)\n",
                     qPrintable(parser.value(nowOption)));
        return 2;
    }
    if (parser.isSet(longTextsOption))
        halix::test::makeRecordTextsLong(*server);
    // The clock function holds its own reference to the timer, so the two live equally long. With
    // a start of 14:30:00, a request 90 seconds later sees 14:31:30. Only elapsed time is added,
    // and QElapsedTimer uses a monotonic clock where the platform has one, so setting the
    // machine's clock does not shift the service's.
    auto running = std::make_shared<QElapsedTimer>();
    running->start();
    server->setClock([start, running] { return start.addMSecs(running->elapsed()); });
    for (const auto& refusal : refusals)
        server->respond(refusal.method, refusal.path,
                        halix::test::FakeResponse::error(refusal.status, QStringLiteral("Refused by --fail")));
    // Answers every request of a route with a file's content.
    const auto answerWithFile = [&](const QCommandLineOption& option, const QByteArray& method, const QString& route,
                                    const QByteArray& contentType) {
        // An option that was not given counts as success, so the chain of calls below goes on;
        // false is kept for a file that cannot be opened.
        if (!parser.isSet(option))
            return true;
        QFile file(parser.value(option));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "halix-fake-operator: cannot read %s\n", qPrintable(file.fileName()));
            return false;
        }
        // The content is read once, here, so a later edit of the file shows only after a restart.
        server->respond(method, halix::test::FakeOperator::apiPath(route),
                        halix::test::FakeResponse::text(200, file.readAll(), contentType));
        return true;
    };
    // The first unreadable file stops the chain; its message has been printed by then, so nothing
    // more is reported here.
    if (!answerWithFile(callsOption, "GET", QStringLiteral("pbx/getCdr"), "application/json") ||
        !answerWithFile(velmiraOption, "POST", QStringLiteral("velmira/createOrUpdateDialplan"), "text/event-stream"))
        return 1;
    if (parser.isSet(supervisionOption)) {
        QFile file(parser.value(supervisionOption));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "halix-fake-operator: cannot read %s\n", qPrintable(file.fileName()));
            return 1;
        }
        // Each non-empty line is one message, so the file's final newline adds no blank one, and a
        // JSON message has to be written on a single line.
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.isEmpty())
                halix::test::supervisionOf(*server).flood.append(QString::fromUtf8(line));
    }
    if (!server->listen(static_cast<quint16>(parser.value(portOption).toUInt()))) {
        std::fprintf(stderr, "halix-fake-operator: cannot listen\n");
        return 1;
    }
    // Printed after listening because with port 0 the system picks the port, and a client needs
    // the address that was really bound.
    std::printf("halix-fake-operator listening on %s\n", qPrintable(server->baseUrl().toString()));
    std::printf("  REST API:     %s\n", qPrintable(server->apiUrl().toString()));
    std::printf("  provisioning: %s\n", qPrintable(server->provisioningUrl().toString()));
    std::printf("  clock starts: %s\n", qPrintable(start.toString(Qt::ISODate)));
    if (parser.isSet(longTextsOption))
        std::printf("  record texts: long\n");
    std::printf("  sign in with domain \"%s\": site user \"%s\", company user \"%s\"\n", halix::test::sample::kDomain,
                halix::test::sample::kSiteUser, halix::test::sample::kCompanyUser);
    for (const auto& refusal : refusals)
        std::printf("  refused:      %s %s with %d\n", refusal.method.constData(), qPrintable(refusal.path),
                    refusal.status);
    // Output to a pipe or file is normally held in a buffer, and exec() does not return while the
    // service runs. Without the flush, a script waiting for the address could wait forever.
    std::fflush(stdout);
    return QCoreApplication::exec();
}
