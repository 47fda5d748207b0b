// SPDX-License-Identifier: GPL-2.0-or-later
#include "ban_commands.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/output.h"
#include "cli/server_commands.h"
#include "game/file_names.h"
#include "game/ip_filter.h"
#include "net/ip_filters.h"
#include "settings/ban_push.h"
#include "store/atomic_file.h"
#include "store/ban_list.h"

namespace {

std::string ShownPath(const std::filesystem::path& file) {
    return Visible(PathToUtf8(file));
}

// The ban list in `file`; nothing, after an error on `err`, when it can't be read.
std::optional<CBanList> ReadList(const std::filesystem::path& file, std::ostream& err) {
    std::string problem;
    std::optional<CBanList> list = ReadBanList(file, &problem);
    if (!list) {
        err << "cfgwright-cli: cannot read the ban list " << ShownPath(file) << ": " << problem
            << "\n";
    }
    return list;
}

int SaveList(const CBanList& list, const std::filesystem::path& file, std::ostream& err) {
    const WriteResult written = WriteFileAtomically(file, list.Text());
    if (written != WriteResult::kOk) {
        err << "cfgwright-cli: cannot write " << ShownPath(file) << ": " << WriteResultText(written)
            << "\n";
        return kExitFileError;
    }
    return kExitOk;
}

// bans: "filterban", the mode, what it means, then an entry a line: the mask, what it matches,
// the comment. The problems of the entries on `err`, FILE:LINE: MASK: message.
int ListBans(const Options& options, std::ostream& out, std::ostream& err) {
    const std::optional<CBanList> list = ReadList(*options.banList, err);
    if (!list) {
        return kExitUsage;
    }
    out << (list->Refuses() ? "filterban\t1\trefuses the listed addresses\n"
                            : "filterban\t0\tadmits only the listed addresses\n");
    for (const BanEntry& entry : list->Entries()) {
        const std::optional<IpFilter> filter = GameReadsFilter(entry.mask);
        out << Visible(entry.mask) << '\t'
            << (filter ? filter->Matches() : "nothing: the game refuses the mask") << '\t'
            << Visible(entry.comment) << '\n';
    }
    const std::vector<BanProblem> problems = list->Problems();
    for (const BanProblem& problem : problems) {
        const BanEntry& entry = list->Entry(problem.entry);
        err << "cfgwright-cli: " << ShownPath(*options.banList) << ':' << entry.line << ": "
            << Visible(entry.mask) << ": " << Visible(problem.text) << "\n";
    }
    if (!out) {
        return kExitUsage;
    }
    return problems.empty() ? kExitOk : kExitFileError;
}

// bans add: the mask, which must read as it looks, as a new last entry of a filter the list
// doesn't make yet; a missing file is made as the game writes one.
int AddBan(const Options& options, std::ostream& err) {
    const std::filesystem::path& file = *options.banList;
    if (const std::string problem = CheckFilterMask(options.mask); !problem.empty()) {
        err << "cfgwright-cli: \"" << Visible(options.mask) << "\": " << Visible(problem) << "\n";
        return kExitUsage;
    }
    // The comment is a line of the file of its own, which the game runs.
    if (const std::string problem = BanCommentProblem(options.comment); !problem.empty()) {
        err << "cfgwright-cli: " << problem << "\n";
        return kExitUsage;
    }
    CBanList list;
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::status(file, error))) {
        std::optional<CBanList> read = ReadList(file, err);
        if (!read) {
            return kExitFileError;
        }
        list = std::move(*read);
    } else {
        list.SetRefuses(true);
    }
    if (const std::optional<std::size_t> listed = list.Find(options.mask)) {
        const BanEntry& entry = list.Entry(*listed);
        err << "cfgwright-cli: " << ShownPath(file) << ":" << entry.line
            << " already lists the filter " << GameReadsFilter(options.mask)->Text() << " ("
            << Visible(entry.mask) << ")\n";
        return kExitUsage;
    }
    if (FiltersOfList(list).size() >= kMaxIpFilters) {
        err << "cfgwright-cli: " << ShownPath(file) << " makes " << kMaxIpFilters
            << " filters, all that the game's list holds: it would refuse another (\"IP "
               "filter list is full\")\n";
        return kExitUsage;
    }
    list.Add({options.mask, options.comment});
    return SaveList(list, file, err);
}

// bans remove: every entry whose filter the mask makes, whatever its spelling, so that the list
// no longer makes it; a mask that the game refuses makes none, and its entries go by their
// spelling.
int RemoveBan(const Options& options, std::ostream& err) {
    const std::filesystem::path& file = *options.banList;
    std::optional<CBanList> list = ReadList(file, err);
    if (!list) {
        return kExitFileError;
    }
    std::size_t removed = 0;
    while (const std::optional<std::size_t> listed = list->Find(options.mask)) {
        list->Remove(*listed);
        ++removed;
    }
    const std::optional<IpFilter> filter = GameReadsFilter(options.mask);
    for (std::size_t i = list->Count(); !filter && i-- > 0;) {
        if (list->Entry(i).mask == options.mask) {
            list->Remove(i);
            ++removed;
        }
    }
    if (removed == 0) {
        err << "cfgwright-cli: "
            << (filter ? "the filter " + filter->Text() : '"' + Visible(options.mask) + '"')
            << " is not listed in " << ShownPath(file) << "\n";
        return kExitUsage;
    }
    return SaveList(*list, file, err);
}

// bans diff: a line a filter that only the list or only the server holds.
int PrintDifferences(const std::vector<BanDifference>& differences, std::ostream& out) {
    for (const BanDifference& difference : differences) {
        out << difference.filter.Text() << '\t';
        if (difference.inList) {
            out << "in the list, not on the server\n";
        } else if (difference.onServer > 1) {
            out << "on the server " << difference.onServer << " times, not in the list\n";
        } else {
            out << "on the server, not in the list\n";
        }
    }
    return differences.empty() ? kExitOk : kExitFileError;
}

// bans push: a line a filter sent, and what the server did.
void PrintChanges(const std::vector<FilterChange>& changes, std::ostream& out) {
    for (const FilterChange& change : changes) {
        out << change.filter.Text() << '\t';
        if (change.done) {
            out << (change.add ? "added" : "removed");
        } else {
            out << (change.add ? "not added: " : "not removed: ") << Visible(change.answer);
        }
        out << '\n';
    }
}

// bans push: whether the list read back after the push is the list's, and else how far off.
int PrintHeld(const ServerBans& bans, const CBanList& list, std::ostream& out) {
    if (HoldsList(bans, list)) {
        out << "holds the list\n";
        return kExitOk;
    }
    std::size_t missing = 0;
    std::size_t others = 0;
    for (const BanDifference& difference : CompareBans(list, bans.held)) {
        if (difference.inList) {
            ++missing;
        } else {
            others += difference.onServer;
        }
    }
    out << "does not hold the list: " << missing << " of its filters missing, " << others
        << " filters not in it\n";
    return kExitFileError;
}

// bans diff and bans push: each server's filter list read, and for a push what differs sent and
// the list read back. Where the server's engine keeps the filter from matching any address, a
// warning on `err` says so: the list it holds keeps nobody out.
int ServerBansCommand(const Options& options, const CliEnvironment& environment, std::ostream& out,
                      std::ostream& err) {
    const std::optional<CBanList> list = ReadList(*options.banList, err);
    if (!list) {
        return kExitUsage;
    }
    const std::optional<ConsoleTargets> console = ConsoleTargetsOf(options, environment, err);
    if (!console) {
        return kExitUsage;
    }
    const bool push = options.action == "push";
    const std::vector<std::optional<ServerBans>> bans =
        EachWithPassword<ServerBans>(*console, [&](const std::vector<PushTarget>& targets) {
            return push ? PushBansToEach(targets, *list) : ReadBansOfEach(targets);
        });
    return ReportEach(
        *console, AnswersOf(bans, &ServerBans::read),
        [&](std::size_t i, std::ostream& text) {
            const ServerBans& server = *bans[i];
            const Target& target = console->targets[i];
            if (server.BansFail()) {
                ErrorAbout(target, console->labelled, err)
                    << "warning: " << kAddressBansFailText << "\n";
            }
            if (!push) {
                return PrintDifferences(CompareBans(*list, server.filters), text);
            }
            PrintChanges(server.changes, text);
            if (!server.readBack) {
                ErrorAbout(target, console->labelled, err)
                    << "the list could not be read back: " << Visible(server.readBack.error)
                    << "\n";
                return kExitUsage;
            }
            return PrintHeld(server, *list, text);
        },
        out, err);
}

}  // namespace

int BansCommand(const Options& options, const CliEnvironment& environment, std::ostream& out,
                std::ostream& err) {
    if (options.action.empty()) {
        return ListBans(options, out, err);
    }
    if (options.action == "add") {
        return AddBan(options, err);
    }
    if (options.action == "remove") {
        return RemoveBan(options, err);
    }
    return ServerBansCommand(options, environment, out, err);
}
