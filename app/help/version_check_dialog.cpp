// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/help/version_check_dialog.h"

#include <QStringDecoder>
#include <QUrl>

#include <string>

#include "platform/profile_keys.h"
#include "ui_version_check_dialog.h"

namespace {

constexpr const char* kNoUpdateText =
    "No update possible.\nEither not connected to internet, or\nsite was down. Or something else "
    "like that\nTry later!";

// The page's bytes as text, up to the first NUL byte. Pages are read as UTF-8, which takes
// ASCII as it is; a page that is not UTF-8 is read as Latin-1, so every byte shows.
QString PageText(QByteArray page) {
    const qsizetype nul = page.indexOf('\0');
    if (nul >= 0) {
        page.truncate(nul);
    }
    // Not stateless: a character cut in two at the page limit is left out, not an error.
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(page);
    if (utf8.hasError()) {
        text = QString::fromLatin1(page);
    }
    return text;
}

}  // namespace

CVersionCheckDialog::CVersionCheckDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CVersionCheckDialog>()) {
    m_ui->setupUi(this);
    // Both buttons close the dialog; which one was pressed does not matter.
    connect(m_ui->okButton, &QPushButton::clicked, this, &CVersionCheckDialog::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CVersionCheckDialog::reject);
    // The first control in tab order takes the focus, not the first one in the layout.
    m_ui->okButton->setFocus();
}

CVersionCheckDialog::~CVersionCheckDialog() = default;

void CVersionCheckDialog::showEvent(QShowEvent* event) {
    // Plain text whatever the page holds: markup is shown, never rendered.
    m_ui->updateInfo->setPlainText(m_strUpdateInfo);
    QDialog::showEvent(event);
}

CVersionCheckDialog::FetchResult CVersionCheckDialog::FetchVersionPage(Platform& platform,
                                                                       CVersionFetcher& fetcher) {
    // Without an http or https address nothing is fetched: the status line tells.
    const std::string address = ReadProfileText(platform, kProfileUpdateUrl);
    const QUrl url(QString::fromStdString(address).trimmed());
    if (!CVersionFetcher::IsFetchable(url)) {
        return FetchResult::kRefused;
    }

    switch (fetcher.Fetch(url)) {
        case CVersionFetcher::Status::kCancelled:
            return FetchResult::kCancelled;
        case CVersionFetcher::Status::kFailed:
            m_strUpdateInfo = QString::fromLatin1(kNoUpdateText);
            return FetchResult::kFailed;
        case CVersionFetcher::Status::kFetched:
            break;
    }
    if (fetcher.Overflowed()) {
        platform.ShowMessage("File overrran buffer -- not cached!", Mb::Ok);
    }
    m_strUpdateInfo = PageText(fetcher.Page());
    return FetchResult::kFetched;
}
