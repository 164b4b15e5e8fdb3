// The local operator service as a program, for scripts/run and manual trials.
#include "support/FakeOperator.h"
#include "support/FakeOperatorSample.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <exception>
#include <memory>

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
    parser.addOption(portOption);
    parser.addOption(fixturesOption);
    parser.process(app);

    std::unique_ptr<halix::test::FakeOperator> server;
    try {
        server = std::make_unique<halix::test::FakeOperator>(parser.value(fixturesOption));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "halix-fake-operator: %s\n", e.what());
        return 1;
    }
    if (!server->listen(static_cast<quint16>(parser.value(portOption).toUInt()))) {
        std::fprintf(stderr, "halix-fake-operator: cannot listen\n");
        return 1;
    }
    std::printf("halix-fake-operator listening on %s\n", qPrintable(server->baseUrl().toString()));
    std::printf("  REST API:     %s\n", qPrintable(server->apiUrl().toString()));
    std::printf("  provisioning: %s\n", qPrintable(server->provisioningUrl().toString()));
    std::printf("  sign in with domain \"%s\": site user \"%s\", company user \"%s\"\n", halix::test::sample::kDomain,
                halix::test::sample::kSiteUser, halix::test::sample::kCompanyUser);
    std::fflush(stdout);
    return QCoreApplication::exec();
}
