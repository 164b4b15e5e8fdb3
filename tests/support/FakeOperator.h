#pragma once

#include <QObject>
#include <QUrl>

namespace halix::test {

// The local operator service: a real HTTP server on 127.0.0.1.
class FakeOperator : public QObject
{
public:
    FakeOperator();
    ~FakeOperator() override;
    bool listen(quint16 port = 0);
    QUrl baseUrl() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace halix::test
