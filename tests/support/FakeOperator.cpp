#include "support/FakeOperator.h"

#include <QHttpServer>

namespace halix::test {

struct FakeOperator::Impl
{
    QHttpServer server;
    quint16 port = 0;
};

FakeOperator::FakeOperator() : d(std::make_unique<Impl>()) {}
FakeOperator::~FakeOperator() = default;

bool FakeOperator::listen(quint16 port)
{
    d->port = d->server.listen(QHostAddress::LocalHost, port);
    return d->port != 0;
}

QUrl FakeOperator::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(d->port));
}

} // namespace halix::test
