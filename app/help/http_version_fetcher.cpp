// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/help/http_version_fetcher.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

// Only a 2xx answer brings the page; an error page is no version page. Redirects have been
// followed by the time the body comes.
bool IsVersionPage(const QNetworkReply& reply) {
    const int code = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return code >= 200 && code <= 299;
}

}  // namespace

extern "C" Q_DECL_EXPORT CVersionFetcher* CfgwrightCreateVersionFetcher(long long timeoutMs) {
    return new CHttpVersionFetcher(std::chrono::milliseconds(timeoutMs));
}

CHttpVersionFetcher::CHttpVersionFetcher(std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent), m_timeout(timeout) {}

CVersionFetcher::Status CHttpVersionFetcher::Fetch(const QUrl& url) {
    Q_ASSERT(IsFetchable(url) && m_pReply == nullptr);
    m_page.clear();
    m_bOverflowed = false;
    m_bEnded = false;
    m_status = Status::kCancelled;

    // The manager owns the reply: both go when the fetch returns.
    // The check goes out through the proxy that the system is set up with.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(QNetworkRequest(url));
    m_pReply = reply;
    QEventLoop loop;
    connect(reply, &QNetworkReply::readyRead, this, &CHttpVersionFetcher::ReadBody);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // One limit for the whole fetch: a server that sends a byte now and then cannot hold the
    // user any longer than one that never answers.
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, [this] { End(Status::kFailed); });
    deadline.start(m_timeout);
    if (onStarted) {
        onStarted();
    }
    loop.exec();

    if (!m_bEnded) {
        if (reply->isRunning()) {
            // The loop ended before the reply: the program is quitting.
            End(Status::kCancelled);
        } else if (reply->error() != QNetworkReply::NoError || !IsVersionPage(*reply)) {
            End(Status::kFailed);
        } else {
            ReadBody();
            End(Status::kFetched);
        }
    }
    if (onFinished) {
        onFinished();
    }
    return m_status;
}

void CHttpVersionFetcher::Cancel() {
    if (m_pReply != nullptr) {
        End(Status::kCancelled);
    }
}

void CHttpVersionFetcher::ReadBody() {
    // An error page is left to come to its end, when the reply tells its error.
    if (m_bEnded || m_pReply == nullptr || !IsVersionPage(*m_pReply)) {
        return;
    }
    // One byte beyond the limit is enough to know that the page overran it.
    m_page += m_pReply->read(kPageLimit + 1 - m_page.size());
    if (m_page.size() > kPageLimit) {
        m_page.truncate(kPageLimit);
        m_bOverflowed = true;
        End(Status::kFetched);
    }
}

void CHttpVersionFetcher::End(Status status) {
    if (m_bEnded) {
        return;
    }
    m_bEnded = true;
    m_status = status;
    if (m_pReply != nullptr && m_pReply->isRunning()) {
        m_pReply->abort();  // its finished signal ends the loop
    }
}
