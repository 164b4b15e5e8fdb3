#pragma once

// A server in a process of its own, so that its memory and time are not the measured process's.
#include <QByteArray>
#include <QByteArrayView>

#include <arpa/inet.h>
#include <csignal>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// What a server script writes to: false once the client went away.
class Writer
{
public:
    explicit Writer(int fd) : m_fd(fd) {}
    bool write(QByteArrayView bytes)
    {
        qsizetype at = 0;
        while (at < bytes.size()) {
            const ssize_t n = ::send(m_fd, bytes.data() + at, size_t(bytes.size() - at), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            at += n;
            sent += n;
        }
        return true;
    }
    QByteArray request; // the head of the client's request
    qint64 sent = 0;

private:
    int m_fd;
};

// The whole HTTP answer of a JSON body; the connection closes after it.
inline QByteArray jsonAnswer(const QByteArray& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// A server in a child process: it takes one connection, reads the request head, runs the
// script, and reports the bytes it sent.
class ChildServer
{
public:
    using Script = std::function<void(Writer&)>;
    explicit ChildServer(const Script& script)
    {
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener, 1) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        int report[2];
        if (::pipe(report) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(report[0]);
            const int client = ::accept(listener, nullptr, nullptr);
            Writer writer(client);
            char buffer[4096];
            while (!writer.request.contains("\r\n\r\n")) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    ::_exit(1);
                writer.request.append(buffer, n);
            }
            script(writer);
            if (::write(report[1], &writer.sent, sizeof writer.sent) < 0)
                ::_exit(1);
            // Until the client closes, so that it reads all that was sent.
            ::shutdown(client, SHUT_WR);
            while (::recv(client, buffer, sizeof buffer, 0) > 0) {
            }
            ::_exit(0);
        }
        ::close(listener);
        ::close(report[1]);
        m_report = report[0];
    }
    ~ChildServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::close(m_report);
    }
    quint16 port() const { return m_port; }
    // The bytes the script sent, once it ended.
    qint64 sent()
    {
        pollfd ready{m_report, POLLIN, 0};
        qint64 count = -1;
        if (::poll(&ready, 1, 5000) != 1 || ::read(m_report, &count, sizeof count) != sizeof count)
            return -1;
        return count;
    }

private:
    quint16 m_port = 0;
    pid_t m_pid = -1;
    int m_report = -1;
};
