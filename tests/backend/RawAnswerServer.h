#pragma once

// A server on 127.0.0.1 that answers every connection with fixed bytes, for answers the
// operator service cannot give (a body shorter than its Content-Length), and that records
// what reached it.
#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

namespace halix::test {

class RawAnswerServer : public QTcpServer
{
public:
    // `closeAfter`: the connection is cut once the answer is written.
    explicit RawAnswerServer(QByteArray answer, bool closeAfter = true)
        : m_answer(std::move(answer)), m_closeAfter(closeAfter)
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    m_received.append(request);
                    if (!request.contains("\r\n\r\n"))
                        return;
                    socket->write(m_answer);
                    socket->flush();
                    if (m_closeAfter)
                        socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(serverPort()).arg(path);
    }
    const QList<QByteArray>& received() const { return m_received; }

private:
    QByteArray m_answer;
    bool m_closeAfter;
    QList<QByteArray> m_received;
};

} // namespace halix::test
