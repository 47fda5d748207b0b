// SPDX-License-Identifier: GPL-2.0-or-later
// The Logging Params page: the ngLog logger and the ngStats processing it can start (nglog_),
// and the mod's own standard logging (sl_).
#include "settings/setting_pages.h"

namespace {

// The number that opens each label equals its position in the array, and the same holds for the
// other lists below. Keep the two in step when adding or moving an item: with five items, 4 is the
// last value and 5 is outside the list.
constexpr std::string_view kNgLogStyleItems[] = {
    "0 - Do not record ngLog logfile",        "1 - Append to exisiting log file",
    "2 - Create/overwrite existing log file", "3 - Create/Rotate through logfile name",
    "4 - Unique logs for each map played",
};

// Item 1 depends on another setting of this page, nglog_buffer, which starts at 5 entries.
constexpr std::string_view kNgLogFlushItems[] = {
    "0 - Flush every write",
    "1 - Flush after \"nglog_buffer\" entries",
    "2 - Flush using system default",
};

// With a single item, 0 is the only value inside this list.
constexpr std::string_view kStandardLogStyleItems[] = {
    "0 - Standard Logging v1.2",
};

constexpr std::string_view kStandardLogMethodItems[] = {
    "0 - Do not record a log",
    "1 - Record events to a local file",
};

// The order runs opposite to the ngLog list: here 2 flushes after every entry, there 0 does. The
// two arrays can't be exchanged or shared.
constexpr std::string_view kStandardLogFlushItems[] = {
    "0 - Flush only when system buffer fills",
    "1 - Flush on buffer fill/map change",
    "2 - Flush after every log entry",
};

// Two loggers share this table and several labels, such as "Log name:" and "Flush method:", so the
// nglog_ or sl_ prefix shows which one an entry belongs to. Each List entry must point to the
// items of its own logger. The initial values are item numbers: sl_log_flush starts at 2, a flush
// after every entry, and nglog_flush at 0, a flush on every write.
constexpr SettingDescription kSettings[] = {
    {.name = "nglog_logstyle",
     .kind = SettingKind::List,
     .label = "Log Style:",
     .items = kNgLogStyleItems,
     .initial = 0},
    {.name = "nglog_worldstats",
     .kind = SettingKind::Check,
     .label = "Enable ngWorldStats logging",
     .initial = 1},
    {.name = "nglog_logchat", .kind = SettingKind::Check, .label = "Log Chat Messages"},
    {.name = "nglog_buffer",
     .kind = SettingKind::Int,
     .label = "Buffer-size:",
     .limit = IntRange{0, 99999},
     .initial = 5},
    {.name = "nglog_logname",
     .kind = SettingKind::Text,
     .label = "Log name:",
     .limit = MaxChars{90},
     .form = TextForm::Quoted,
     .initial = "skarrow/log.log"},
    {.name = "sl_filename",
     .kind = SettingKind::Text,
     .label = "Log name:",
     .limit = MaxChars{90},
     .form = TextForm::Quoted,
     .initial = "skarrow/frags.log"},
    {.name = "sl_log_flush",
     .kind = SettingKind::List,
     .label = "Flush method:",
     .items = kStandardLogFlushItems,
     .initial = 2},
    {.name = "sl_log_style",
     .kind = SettingKind::List,
     .label = "Log Style:",
     .items = kStandardLogStyleItems,
     .initial = 0},
    {.name = "nglog_flush",
     .kind = SettingKind::List,
     .label = "Flush method:",
     .items = kNgLogFlushItems,
     .initial = 0},
    {.name = "sl_log_logbots",
     .kind = SettingKind::Check,
     .label = "Normal logging of bots as players"},
    {.name = "nglog_ngstats_exec",
     .kind = SettingKind::Check,
     .label = "Enable automatic background processing"},
    {.name = "nglog_ngstats_cfg",
     .kind = SettingKind::Text,
     .label = "Configuration File:",
     .form = TextForm::Quoted},
    {.name = "nglog_logallpickups",
     .kind = SettingKind::Check,
     .label = "Logs every single item picked up in the game"},
    {.name = "nglog_ngstats_browser",
     .kind = SettingKind::Check,
     .label = "Automatically launch browser after processing"},
    {.name = "nglog_ngstats_logdir",
     .kind = SettingKind::Text,
     .label = "Output directory:",
     .form = TextForm::Quoted},
    {.name = "sl_log_method",
     .kind = SettingKind::List,
     .label = "Log Method:",
     .items = kStandardLogMethodItems},
    {.name = "nglog_ngstats_vidrestart",
     .kind = SettingKind::Check,
     .label = "Perform hard reset on video"},
};

}  // namespace

// Only this description is meant for use outside the file; the item lists and the table are
// reached through it.
constexpr PageDescription kLoggingSettings{"Logging Params", 129, kSettings};
