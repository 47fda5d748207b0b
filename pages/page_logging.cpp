// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/page_logging.h"

#include <QGroupBox>
#include <QLabel>
#include <QStyle>

#include <array>
#include <utility>

#include "settings/setting_pages.h"
#include "store/constants.h"
#include "ui_page_logging.h"

namespace {

constexpr std::string_view kLogStyle = "nglog_logstyle";
constexpr std::string_view kNgStatsConfig = "nglog_ngstats_cfg";
// The log style under which ngLog can start the ngStats processing.
constexpr int kUniqueLogsStyle = 4;

// Log files are named relative to the Quake II directory, with forward slashes, as the server
// takes them: a file in the mod's folder is "skarrow/log.log".
BrowseButton LogFileBrowse(std::string_view variable) {
    return {.variable = variable,
            .flags = Ofn::NewFile,
            .filter = {"Log Files (*.log)", "*.log"},
            .base = PageDirectory::Game,
            .forwardSlashes = true};
}

const PageBehaviour kBehaviour{
    .browseButtons = {LogFileBrowse("nglog_logname"), LogFileBrowse("sl_filename")},
};

}  // namespace

CPage03::CPage03(Platform& platform, const CDirectories& directories, QWidget* parent)
    : CPage(kLoggingSettings, kBehaviour, platform, directories, parent) {}

std::string CPage03::NgStatsDirectory() const {
    const char separator = m_directories.Separator;
    return m_directories.GameDirectory + separator + kNgStatsVendorFolder + separator + "ngStats";
}

void CPage03::SetupForm(QWidget* form) {
    Ui::PageLogging ui;
    ui.setupUi(form);
    const int iconSize = style()->pixelMetric(QStyle::PM_LargeIconSize);
    ui.ngLogIcon->setPixmap(
        style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(iconSize));
    ui.ngStatsIcon->setPixmap(
        style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(iconSize));
    // Both logs show the same labels: each control is told apart by its log's title.
    using Log = std::pair<QLabel*, std::array<const char*, 3>>;
    for (const auto& [title, variables] :
         {Log{ui.ngLogTitle, {"nglog_logstyle", "nglog_logname", "nglog_flush"}},
          Log{ui.standardTitle, {"sl_log_style", "sl_filename", "sl_log_flush"}}}) {
        for (const char* variable : variables) {
            NameInPlace(variable, title->text());
        }
    }

    OnChange(kLogStyle, [this] {
        UpdateData(true);
        UpdateNgStatsGroup();
        OnFieldChanged();
    });
    // Log Method only marks the page: it reads no control, so it never brings up a message.
    OnChange("sl_log_method", [this] { OnFieldChanged(); });
    Connect<QAbstractButton>(ui.nglog_ngstats_cfgBrowse, &QAbstractButton::clicked,
                             [this] { BrowseNgStatsConfig(); });
    // The output directory can only be typed.
    Connect<QAbstractButton>(ui.nglog_ngstats_logdirBrowse, &QAbstractButton::clicked, [this] {
        m_platform.ShowMessage("havent implemented it yet... sorry", Mb::Ok);
    });
}

void CPage03::OnLoaded() {
    UpdateNgStatsGroup();
}

void CPage03::UpdateNgStatsGroup() {
    // Disabling the group leaves its values alone: they load and store as usual.
    const bool unique = std::get<int>(Value(kLogStyle)) == kUniqueLogsStyle;
    auto* group = Require<QGroupBox>("ngStatsGroup");
    group->setEnabled(unique);
    group->setTitle(unique ? QStringLiteral("ngStats Enabled") : QStringLiteral("ngStats"));
}

void CPage03::BrowseNgStatsConfig() {
    // Take what was typed first, so showing the chosen name loses none of it.
    if (!UpdateData(true)) {
        return;
    }
    const std::string folder = NgStatsDirectory();
    FileDialogRequest request;
    request.open = true;
    request.flags = Ofn::HideReadOnly | Ofn::OverwritePrompt | Ofn::NewFile;
    request.filters = {{"Config Files (*.cfg)", "*.cfg"}, {"All Files (*.*)", "*.*"}};
    request.initialDirectory = folder;
    const std::optional<FileDialogResult> chosen = m_platform.FileDialog(request);
    if (!chosen) {
        return;
    }
    // ngStats reads its configuration from its own folder: the name is kept relative to it,
    // with the platform's separators.
    const std::string prefix = folder + m_directories.Separator;
    if (!chosen->fullPath.starts_with(prefix)) {
        m_platform.ShowMessage("The configuration file MUST be under\n" + folder + "!", Mb::Ok);
        return;
    }
    MutableValue(kNgStatsConfig) = chosen->fullPath.substr(prefix.size());
    OnFieldChanged();
    UpdateData(false);
}
