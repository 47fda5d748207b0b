// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/log_commands.h"

#include <iterator>
#include <string>
#include <thread>

#include "cli/cli.h"
#include "cli/output.h"
#include "game/console_log.h"
#include "game/file_names.h"
#include "store/log_follower.h"

namespace {

// The LogLineKind bits of a --filter; 0 (every line) without one.
unsigned FilterKinds(const std::string& filter) {
    // Paired with kLogFilters by position: "connects", at index 1 there, gives kConnectLine here.
    // An entry added or moved in one array needs the same change in the other.
    constexpr unsigned kKinds[] = {kChatLine, kConnectLine, kRconLine, kErrorLine};
    for (std::size_t i = 0; i < std::size(kLogFilters); ++i) {
        if (filter == kLogFilters[i]) {
            return kKinds[i];
        }
    }
    return 0;
}

}  // namespace

int LogCommand(const Options& options, std::ostream& out, std::ostream& err) {
    const unsigned kinds = FilterKinds(options.filter);
    const std::string name = Visible(PathToUtf8(*options.logFile));
    CLogFollower follower(*options.logFile);
    CConsoleLogReader reader;
    // Whether the last poll found the file missing. It keeps the notice below to one for each
    // absence, not one for each poll.
    bool waiting = false;
    for (;;) {
        const LogPoll poll = follower.Poll();
        if (!poll.error.empty() || (poll.missing && !options.follow)) {
            err << "cfgwright-cli: cannot read " << name << ": "
                << (poll.missing ? "it doesn't exist" : Visible(poll.error)) << "\n";
            return kExitFileError;
        }
        if (!poll.note.empty()) {
            err << "cfgwright-cli: " << name << ": " << Visible(poll.note) << "\n";
        } else if (poll.missing && !waiting) {
            err << "cfgwright-cli: " << name << " doesn't exist yet: it is read once it does\n";
        }
        waiting = poll.missing;
        if (poll.restarted) {
            // The reset comes before the loop over poll.lines, so that the lines after a restart
            // meet a fresh reader.
            reader.Reset();
        }
        for (const std::string& line : poll.lines) {
            const ShownLogLine shown = reader.Read(line);
            // Every line goes through the reader, printed or not; the filter's bit need only be
            // one of the line's kinds.
            if (kinds == 0 || (shown.kinds & kinds) != 0) {
                out << Visible(shown.text) << '\n';
            }
        }
        // Each poll's lines go out at once; once nobody reads them, following ends.
        if (!out.flush()) {
            return kExitFileError;
        }
        // While a poll says there is more, the next follows without a pause; without --follow, the
        // command ends only once nothing more is left.
        if (!poll.more) {
            if (!options.follow) {
                return kExitOk;
            }
            std::this_thread::sleep_for(kLogPollInterval);
        }
    }
}
