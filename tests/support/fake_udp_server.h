// SPDX-License-Identifier: GPL-2.0-or-later
// A fake game server on 127.0.0.1 for the tests of what a broken or hostile server can do: it
// answers a bounded number of questions the way it is told, and stops by itself.
#pragma once

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace fake_server {

using namespace std::chrono_literals;

#ifdef _WIN32
using Socket = SOCKET;
inline void CloseSocket(Socket handle) {
    closesocket(handle);
}
// Winsock starts once for the whole test program.
inline void StartNetwork() {
    [[maybe_unused]] static const int started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data);
    }();
}
#else
using Socket = int;
inline void CloseSocket(Socket handle) {
    close(handle);
}
inline void StartNetwork() {}
#endif

// A socket on 127.0.0.1 at a port the system picks.
inline Socket BoundSocket(int& port) {
    StartNetwork();
    const Socket handle = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(handle, reinterpret_cast<const sockaddr*>(&local), sizeof local);
    socklen_t size = sizeof local;
    getsockname(handle, reinterpret_cast<sockaddr*>(&local), &size);
    port = ntohs(local.sin_port);
    return handle;
}

inline bool Readable(Socket handle, std::chrono::milliseconds wait) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(handle, &set);
    timeval time{static_cast<long>(wait.count() / 1000),
                 static_cast<long>(wait.count() % 1000 * 1000)};
    return select(static_cast<int>(handle) + 1, &set, nullptr, nullptr, &time) > 0;
}

inline std::string Answer(std::size_t size) {
    std::string packet = "\xff\xff\xff\xffprint\n";
    packet.resize(size, 'x');
    return packet;
}

// kConsole: a remote console whose password is `reply`: it answers "print\nwelcome\n" to a
// question that holds it, and that the password is wrong to any other.
enum class Behaviour {
    kDrip,
    kFlood,
    kEcho,
    kEmpty,
    kJunk,
    kOtherPort,
    kOversize,
    kReply,
    kConsole
};

// How often a fake server answers, and how long it takes over each answer.
struct Answering {
    int questions = 1;
    std::chrono::milliseconds delay{0};
};

// A server on 127.0.0.1 that waits for questions and answers each the way it was told (kReply:
// with `reply`), a bounded number of times, until it is stopped; it stops by itself when no
// question comes for 20 seconds.
class CFakeServer {
public:
    explicit CFakeServer(Behaviour behaviour, std::string reply = {}, Answering answering = {})
        : m_hSocket(BoundSocket(m_nPort)),
          m_reply(std::move(reply)),
          m_answering(answering),
          m_thread([this, behaviour] {
              for (int answered = 0; answered < m_answering.questions && WaitForQuestion();
                   ++answered) {
                  Serve(behaviour);
              }
          }) {}
    ~CFakeServer() {
        m_bStop = true;
        m_thread.join();
        CloseSocket(m_hSocket);
    }
    int Port() const { return m_nPort; }

private:
    // Whether a question came before the server was stopped or 20 seconds passed.
    bool WaitForQuestion() {
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (!m_bStop && std::chrono::steady_clock::now() < end) {
            if (Readable(m_hSocket, 50ms)) {
                return true;
            }
        }
        return false;
    }

    void Serve(Behaviour behaviour) {
        std::string question(2048, '\0');
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        const auto received =
            recvfrom(m_hSocket, question.data(), static_cast<int>(question.size()), 0,
                     reinterpret_cast<sockaddr*>(&peer), &size);
        question.resize(received > 0 ? static_cast<std::size_t>(received) : 0);
        const auto send = [&](Socket from, std::string_view packet) {
            sendto(from, packet.data(), static_cast<int>(packet.size()), 0,
                   reinterpret_cast<const sockaddr*>(&peer), size);
        };
        std::this_thread::sleep_for(m_answering.delay);
        switch (behaviour) {
            case Behaviour::kDrip:
                for (int sent = 0; sent < 200 && !m_bStop; ++sent) {
                    send(m_hSocket, Answer(20));
                    std::this_thread::sleep_for(250ms);
                }
                break;
            case Behaviour::kFlood:
                for (int sent = 0; sent < 100000 && !m_bStop; ++sent) {
                    send(m_hSocket, Answer(1400));
                }
                break;
            case Behaviour::kEcho:
                send(m_hSocket, question);
                break;
            case Behaviour::kEmpty:
                send(m_hSocket, "");
                break;
            case Behaviour::kJunk:
                send(m_hSocket, "\xff\xff\xff\xffjunk\n");
                send(m_hSocket, "print\nno marker\n");
                break;
            case Behaviour::kOtherPort: {
                int otherPort = 0;
                const Socket other = BoundSocket(otherPort);
                send(other, Answer(100));
                CloseSocket(other);
                break;
            }
            case Behaviour::kOversize:
                send(m_hSocket, Answer(9000));
                break;
            case Behaviour::kReply:
                send(m_hSocket, m_reply);
                break;
            case Behaviour::kConsole:
                send(m_hSocket, question.find(m_reply) != std::string::npos
                                    ? "\xff\xff\xff\xffprint\nwelcome\n"
                                    : "\xff\xff\xff\xffprint\nBad rcon_password.\n");
                break;
        }
    }

    int m_nPort = 0;
    Socket m_hSocket;
    std::string m_reply;
    Answering m_answering;
    std::atomic<bool> m_bStop = false;
    std::thread m_thread;
};

// A port on 127.0.0.1 where nothing listens.
inline int ClosedPort() {
    int port = 0;
    CloseSocket(BoundSocket(port));
    return port;
}

}  // namespace fake_server
