// SPDX-License-Identifier: GPL-2.0-or-later
// Following a log file that a server writes as it runs: each poll reads what the file gained
// since the last one. A file is never held open between polls, and is opened for reading only,
// sharing it whole, so that the server can go on writing, emptying and renaming it (on Windows
// too).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The most lines of a log that Cfgwright keeps, and so shows: the latest.
inline constexpr std::size_t kLogLinesKept = 100'000;
// How often a followed log is read.
inline constexpr std::chrono::milliseconds kLogPollInterval{250};

// The budget of a follower: no poll holds more than this of a file, whatever the file is.
struct LogFollowerLimits {
    std::size_t maxLineBytes = 64 * 1024;  // the rest of a longer line is left out
    std::size_t readBytes = 256 * 1024;    // read at once
    std::size_t maxBytesPerPoll = 4 * 1024 * 1024;
    std::size_t maxLinesPerPoll = kLogLinesKept;
    // Of a larger file, first read or read again from its start, only the last so many bytes.
    std::uint64_t maxStartBytes = 32 * 1024 * 1024;
};

// What one poll read.
struct LogPoll {
    // The lines the file gained, complete ones only (a line written in two parts comes once
    // whole), without their line ends (LF or CR LF), and without NUL bytes: a server that
    // goes on writing at its place in a file that a rotation copied and emptied leaves a run
    // of them before its next line.
    std::vector<std::string> lines;
    // The file was emptied, cut short, written anew or replaced since the last poll (a server
    // that started again, a rotation): `lines` start at its beginning, and what earlier polls
    // read is no longer in it.
    bool restarted = false;
    bool more = false;     // a budget of the poll ran out: the file holds more to read now
    bool missing = false;  // no file has the name (yet, or any longer)
    std::string note;      // what happened, for people; empty when nothing to tell
    std::string error;     // why the file can't be read; empty when it could
};

class CLogFollower {
public:
    explicit CLogFollower(std::filesystem::path file, LogFollowerLimits limits = {});

    // Reads what the file gained since the last poll: at most the budget's bytes and lines
    // (then `more` is set). Never throws for what the file holds or what happens to it.
    LogPoll Poll();

    const std::filesystem::path& File() const { return m_file; }

private:
    struct Identity {
        std::uint64_t device = 0;
        std::uint64_t index = 0;
        friend bool operator==(const Identity&, const Identity&) = default;
    };
    void Restart(LogPoll& poll, std::string note);
    // Takes the bytes `data` read at the position; returns how many it took before the
    // poll's lines ran out.
    std::size_t Take(const char* data, std::size_t size, LogPoll& poll);
    void EndLine(LogPoll& poll);

    std::filesystem::path m_file;
    LogFollowerLimits m_limits;
    std::optional<Identity> m_identity;  // of the file last read
    bool m_bPresent = false;             // the file was there at the last poll
    std::uint64_t m_position = 0;        // the bytes taken
    // The bytes before the position, to tell a file written anew from one that grew.
    std::string m_tail;
    std::string m_pending;  // a line not ended yet
    bool m_bLineHadNul = false;
    bool m_bSkipping = false;  // up to the next line end: a part line, or the rest of a long one
};
