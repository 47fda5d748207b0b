// SPDX-License-Identifier: GPL-2.0-or-later
// One HTTP GET of the version page: the first bytes of the body, whether more followed, and
// whether the fetch worked at all. The caller waits in a local event loop, so windows keep
// painting and taking input while the server is slow; the fetch ends at the latest when the
// time-out passes.
//
// The HTTP client lives in a module of its own (cfgwright_http), loaded the first time a
// version check runs: the network libraries it needs would otherwise load with every start.
// Where Qt is linked in statically (Windows), it is part of the program.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

class CVersionFetcher {
public:
    enum class Status {
        kFetched,    // the server answered 2xx: Page() holds the start of the body
        kFailed,     // no connection, no answer in time, or an answer other than 2xx
        kCancelled,  // Cancel(), or the program is quitting
    };

    // The most of a page that is kept; a longer page sets Overflowed().
    static constexpr qsizetype kPageLimit = 511;
    static constexpr std::chrono::milliseconds kDefaultTimeout{10000};

    virtual ~CVersionFetcher() = default;

    // The fetcher of the HTTP module; null, with the reason in `error`, when the module
    // can't be loaded.
    static std::unique_ptr<CVersionFetcher> Create(std::chrono::milliseconds timeout,
                                                   QString& error);

    // Only http and https addresses that name a server are fetched. (Inline: the HTTP module
    // checks it too, and the program does not export it.)
    static bool IsFetchable(const QUrl& url) {
        const QString scheme = url.scheme().toLower();
        return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
    }

    // Fetches `url`, which must be fetchable, and returns when the page is read, the fetch
    // failed or was cancelled. One fetch at a time.
    virtual Status Fetch(const QUrl& url) = 0;
    // Ends a running fetch as cancelled; nothing when none runs.
    virtual void Cancel() = 0;

    // The first kPageLimit bytes of the body at most, after kFetched.
    virtual const QByteArray& Page() const = 0;
    // True when the body was longer than kPageLimit bytes; the rest was not read.
    virtual bool Overflowed() const = 0;

    // Called when the request goes out and when its fetch has ended.
    std::function<void()> onStarted;
    std::function<void()> onFinished;
};

// The module's one entry point: a new fetcher with `timeoutMs`, owned by the caller.
using CreateVersionFetcherFunction = CVersionFetcher* (*)(long long timeoutMs);
inline constexpr const char* kCreateVersionFetcherName = "CfgwrightCreateVersionFetcher";
