// One HTTP GET of the version page: the first bytes of the body, whether more followed, and
// whether the fetch worked at all. The caller waits in a local event loop, so windows keep
// painting and taking input while the server is slow; the fetch ends at the latest when the
// time-out passes.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <chrono>

class QEventLoop;
class QNetworkReply;
class QUrl;

class CVersionFetcher : public QObject {
    Q_OBJECT

public:
    enum class Status {
        kFetched,    // the server answered 2xx: Page() holds the start of the body
        kFailed,     // no connection, no answer in time, or an answer other than 2xx
        kCancelled,  // Cancel(), or the program is quitting
    };

    // The most of a page that is kept; a longer page sets Overflowed().
    static constexpr qsizetype kPageLimit = 511;
    static constexpr std::chrono::milliseconds kDefaultTimeout{10000};

    explicit CVersionFetcher(std::chrono::milliseconds timeout = kDefaultTimeout,
                             QObject* parent = nullptr);

    // Only http and https addresses that name a server are fetched.
    static bool IsFetchable(const QUrl& url);

    // Fetches `url`, which must be fetchable, and returns when the page is read, the fetch
    // failed or was cancelled. One fetch at a time.
    Status Fetch(const QUrl& url);
    // Ends a running fetch as cancelled; nothing when none runs.
    void Cancel();

    // The first kPageLimit bytes of the body at most, after kFetched.
    const QByteArray& Page() const { return m_page; }
    // True when the body was longer than kPageLimit bytes; the rest was not read.
    bool Overflowed() const { return m_bOverflowed; }

signals:
    // Emitted when the request goes out and when its fetch has ended.
    void Started();
    void Finished();

private:
    void ReadBody();
    void End(Status status);

    std::chrono::milliseconds m_timeout;
    QByteArray m_page;
    bool m_bOverflowed = false;
    bool m_bEnded = false;
    Status m_status = Status::kCancelled;
    QPointer<QNetworkReply> m_pReply;
};
