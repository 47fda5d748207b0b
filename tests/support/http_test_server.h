// SPDX-License-Identifier: GPL-2.0-or-later
// A small HTTP server on 127.0.0.1 for the tests of the version check. It answers each GET
// by its path, closes connections without a word, or never answers, as the test tells it.
// It runs in the test's thread: it serves while the code under test waits in an event loop.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <map>

class HttpTestServer : public QObject {
public:
    enum class Mode {
        kAnswer,  // each request gets the answer for its path, or 404
        kClose,   // each connection is closed once the request has arrived
        kSilent,  // requests are read and never answered
    };

    HttpTestServer() {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++m_nConnections;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
            }
        });
    }

    // `path` answers with `status` ("200 OK"), the extra header lines (each ending in "\r\n")
    // and `body`.
    void Answer(const QByteArray& path, const QByteArray& status, const QByteArray& body,
                const QByteArray& headers = {}) {
        m_answers[path] = Response{status, headers, body};
    }
    void SetMode(Mode mode) { m_mode = mode; }

    QUrl Url(const QString& path = QStringLiteral("/version.txt"),
             const QString& scheme = QStringLiteral("http")) const {
        return QUrl(
            QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(m_server.serverPort()).arg(path));
    }
    int Connections() const { return m_nConnections; }

private:
    struct Response {
        QByteArray status;
        QByteArray headers;
        QByteArray body;
    };

    void Serve(QTcpSocket* socket) {
        QByteArray& request = m_requests[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n")) {
            return;
        }
        if (m_mode == Mode::kSilent) {
            return;
        }
        if (m_mode == Mode::kAnswer) {
            const QByteArray path = request.split(' ').value(1);
            const auto it = m_answers.find(path);
            const Response response =
                it != m_answers.end() ? it->second : Response{"404 Not Found", {}, "Not Found"};
            socket->write("HTTP/1.1 " + response.status + "\r\nContent-Type: text/plain\r\n" +
                          response.headers +
                          "Content-Length: " + QByteArray::number(response.body.size()) +
                          "\r\nConnection: close\r\n\r\n" + response.body);
        }
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    Mode m_mode = Mode::kAnswer;
    std::map<QByteArray, Response> m_answers;
    std::map<QTcpSocket*, QByteArray> m_requests;
    int m_nConnections = 0;
};
