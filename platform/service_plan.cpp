// SPDX-License-Identifier: GPL-2.0-or-later
#include "service_plan.h"

#include <chrono>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "game/file_names.h"
#include "game/game_archive.h"
#include "game/game_files.h"
#include "game/map_index.h"
#include "game/server_command.h"
#include "game/text_lines.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// Whether `host` names this machine: its loopback addresses or its own name.
bool IsThisMachine(std::string_view host) {
    // These forms are matched as text, without a name lookup, so another name that resolves to
    // this machine is recognised only if it equals the machine's own name.
    if (EqualsIgnoringCase(host, "localhost") || host.starts_with("127.") || host == "::1") {
        return true;
    }
#ifdef _WIN32
    const char* own = std::getenv("COMPUTERNAME");
    return own != nullptr && EqualsIgnoringCase(host, own);
#else
    // Zero-filled and passed one byte short, because gethostname may leave a truncated name
    // without its terminating zero.
    char own[256] = {};
    return gethostname(own, sizeof own - 1) == 0 && EqualsIgnoringCase(host, own);
#endif
}

}  // namespace

// Finds which of the two game folders holds the config and names the file relative to it. With
// cfg/dm.cfg in the base folder, the path relative to the mod's folder starts with "..", so that
// folder is passed over, and the base folder then gives the name "cfg/dm.cfg".
std::optional<ExecTarget> ExecTargetOf(const std::filesystem::path& gameDirectory,
                                       const std::filesystem::path& config) {
    std::error_code error;
    // Resolves links and ".." on both sides, so that the comparison below, which is purely
    // textual, sees the same spelling. The weak form also accepts a file that doesn't exist yet.
    const std::filesystem::path file = std::filesystem::weakly_canonical(config, error);
    for (const std::string_view folder : {std::string_view(kModFolder), kBaseGameFolder}) {
        const std::filesystem::path base =
            std::filesystem::weakly_canonical(gameDirectory / PathFromUtf8(folder), error);
        const std::filesystem::path relative = file.lexically_relative(base);
        // An empty path means no relative path exists, as between two Windows drives; a leading
        // ".." means the file is outside the folder, and "." that it is the folder itself.
        if (!error && !relative.empty() && *relative.begin() != ".." && relative != ".") {
            // The generic form has forward slashes on Windows too. The characters are copied one
            // by one because a u8string doesn't convert to std::string.
            const std::u8string name = relative.generic_u8string();
            return ExecTarget{std::string(name.begin(), name.end()), std::string(folder)};
        }
    }
    return std::nullopt;
}

// Makes the path absolute and strips a trailing separator, so "/games/q2/" and "/games/q2" give
// the same text. Links are kept as they are, unlike in ExecTargetOf.
std::filesystem::path ServiceGameDirectory(const std::filesystem::path& directory) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(directory, error).lexically_normal();
    return absolute.has_filename() ? absolute : absolute.parent_path();
}

std::optional<ServiceDescription> DescribeService(const ServiceChoices& choices,
                                                  const std::filesystem::path& gameDirectory,
                                                  const std::string& executable,
                                                  const std::filesystem::path& config,
                                                  const std::filesystem::path& warner) {
    const std::optional<ExecTarget> exec = ExecTargetOf(gameDirectory, config);
    if (!exec) {
        return std::nullopt;
    }
    ServiceDescription service;
    service.name = choices.name;
    // The command gets the config's name relative to its game folder, while service.config below
    // keeps the path as it was passed in.
    service.server = ServiceServerCommand(
        {PathToUtf8(gameDirectory), executable, kNativeSeparator, 0, exec->name}, choices.port);
    service.config = PathToUtf8(config);
    service.port = choices.port;
    service.restartAfterCrash = choices.restartAfterCrash;
    service.restartAt = choices.restartAt;
    service.warnSeconds = choices.warnSeconds;
    service.warner = PathToUtf8(warner);
#ifdef _WIN32
    const wchar_t* domain = _wgetenv(L"USERDOMAIN");
    const wchar_t* user = _wgetenv(L"USERNAME");
    if (domain != nullptr && user != nullptr) {
        service.user = PathToUtf8(std::filesystem::path(std::wstring(domain) + L"\\" + user));
    }
#endif
    return service;
}

std::vector<PortUser> OtherServers(ServiceManager& manager, const std::vector<ListedServer>& listed,
                                   const std::string& name) {
    std::vector<PortUser> others;
    for (const InstalledService& service : manager.List()) {
        // The service being planned is left out, so installing it again doesn't clash with its own
        // earlier record.
        if (service.record.name != name) {
            others.push_back({"the service " + service.record.name, service.record.port});
        }
    }
    for (const ListedServer& server : listed) {
        const std::optional<ServerAddress> address = ParseServerAddress(server.address);
        // Addresses that don't parse and servers on other machines are dropped, as they can't take
        // a port here.
        if (address && IsThisMachine(address->host)) {
            others.push_back({"the listed server " + server.name, address->port});
        }
    }
    return others;
}

// Checks in stages: a config outside both game folders, or one that can't be read, returns a
// single finding at once, since the checks of CheckServiceRun need both the target and the text.
std::vector<ConfigFinding> ServiceFindings(const SettingsTable& defaults,
                                           const std::filesystem::path& gameDirectory,
                                           const std::filesystem::path& config, int port,
                                           const std::vector<PortUser>& others) {
    const std::optional<ExecTarget> exec = ExecTargetOf(gameDirectory, config);
    if (!exec) {
        return {{1, "+exec",
                 "the server runs a config of the mod's folder or baseq2 of " +
                     PathToUtf8(gameDirectory) + " only"}};
    }
    std::string why;
    const std::optional<std::string> text = ReadWholeFile(config, kMaxWholeFileBytes, &why);
    if (!text) {
        return {{1, "+exec", "the config can't be read: " + why}};
    }
    const CGameFiles files(gameDirectory, kModFolder);
    const CMapIndex maps = BuildMapIndex(gameDirectory, kModFolder);
    return CheckServiceRun(*text, defaults, files, &maps, {exec->name, exec->folder, port, others});
}

bool ConfigChangedSince(const std::filesystem::path& config, long long startedAt) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(config, error);
    // False also when the file's time can't be read or the server never started, so neither case
    // is reported as a change.
    if (error || startedAt == 0) {
        return false;
    }
    // The file clock's epoch isn't fixed by the standard, so the time is converted to the system
    // clock, which counts from 1970 as startedAt does. Fractions are cut off: a write at 1000.9
    // isn't later than a start at 1000.
    const auto since = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::file_clock::to_sys(written).time_since_epoch());
    return since.count() > startedAt;
}
