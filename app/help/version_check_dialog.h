// SPDX-License-Identifier: GPL-2.0-or-later
// The "Version Check-Up" dialog: it fetches the version page from the profile's UpdateURL and
// shows the start of it, as plain text, for the user to read. Nothing in the page is
// interpreted.
#pragma once

#include <QDialog>
#include <QString>

#include <memory>

#include "app/help/version_fetcher.h"
#include "platform/platform.h"

namespace Ui {
class CVersionCheckDialog;
}

class CVersionCheckDialog : public QDialog {
    Q_OBJECT

public:
    enum class FetchResult {
        kRefused,    // the address is no http or https address: nothing was requested
        kFetched,    // m_strUpdateInfo holds the start of the page
        kFailed,     // m_strUpdateInfo says that no update is possible
        kCancelled,  // the user stopped the fetch: nothing is to be shown
    };

    explicit CVersionCheckDialog(QWidget* parent = nullptr);
    ~CVersionCheckDialog() override;

    // Fetches the page at the profile's UpdateURL with `fetcher` and fills m_strUpdateInfo.
    // Without an http or https address nothing is fetched (kRefused). Tells the user, in a
    // message box, when the page is longer than what is shown.
    FetchResult FetchVersionPage(Platform& platform, CVersionFetcher& fetcher);

    // What the text control shows when the dialog opens.
    QString m_strUpdateInfo;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::CVersionCheckDialog> m_ui;
};
