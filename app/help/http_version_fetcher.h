// SPDX-License-Identifier: GPL-2.0-or-later
// The version page fetched with Qt's network access: the HTTP module's fetcher.
#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>

#include "app/help/version_fetcher.h"

// Turns Qt's asynchronous reply into a call that blocks: Fetch waits in a local event loop while
// ReadBody gathers the page, and the first call of End settles the status and aborts a reply still
// running.
class QNetworkReply;

class CHttpVersionFetcher : public QObject, public CVersionFetcher {
    Q_OBJECT

public:
    explicit CHttpVersionFetcher(std::chrono::milliseconds timeout, QObject* parent = nullptr);

    Status Fetch(const QUrl& url) override;
    void Cancel() override;
    const QByteArray& Page() const override { return m_page; }
    bool Overflowed() const override { return m_bOverflowed; }

private:
    void ReadBody();
    void End(Status status);

    std::chrono::milliseconds m_timeout;
    QByteArray m_page;
    bool m_bOverflowed = false;
    bool m_bEnded = false;
    Status m_status = Status::kCancelled;
    // Goes null when the manager local to Fetch deletes its reply, so a late Cancel does nothing.
    QPointer<QNetworkReply> m_pReply;
};
