// SPDX-License-Identifier: GPL-2.0-or-later
#include "store/log_follower.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The bytes before the position that tell a file written anew.
constexpr std::size_t kTailBytes = 64;

// Rounds to the nearest megabyte by adding half of one first: 1.5 MB gives "2 MB", and less than
// half a megabyte gives "0 MB".
std::string Megabytes(std::uint64_t bytes) {
    return std::to_string((bytes + 512 * 1024) / (1024 * 1024)) + " MB";
}

// A file opened for reading only, shared for reading, writing and deleting, and closed when
// this ends.
class SharedReading {
public:
    // Device and index together tell one file from another, whatever its name; the size is the one
    // at the time of opening.
    struct Facts {
        std::uint64_t device = 0;
        std::uint64_t index = 0;
        std::uint64_t size = 0;
    };

    // Each failure returns early with m_bOpen still false and the reason in m_strError.
    explicit SharedReading(const fs::path& file) {
#ifdef _WIN32
        m_handle = CreateFileW(file.c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (m_handle == INVALID_HANDLE_VALUE) {
            // Fetched before is_directory below, whose own system calls may replace the last
            // error.
            const DWORD error = GetLastError();
            m_bMissing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
            // A folder opens only for its own handle: it is refused as "access denied".
            std::error_code folder;
            m_strError = fs::is_directory(file, folder)
                             ? "it is no regular file"
                             : std::system_category().message(static_cast<int>(error));
            return;
        }
        BY_HANDLE_FILE_INFORMATION information{};
        if (GetFileType(m_handle) != FILE_TYPE_DISK ||
            !GetFileInformationByHandle(m_handle, &information) ||
            (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            m_strError = "it is no regular file";
            return;
        }
        // Windows hands out the index and the size as two 32-bit halves: a high half of 1 and a
        // low half of 0 make 4294967296.
        m_facts = {information.dwVolumeSerialNumber,
                   (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow,
                   (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow};
#else
        // Without waiting: a pipe would hold the open until a writer comes.
        do {
            // O_NOCTTY keeps a terminal of this name from becoming the program's controlling
            // terminal. An open that a signal interrupted is tried again.
            m_file = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        } while (m_file < 0 && errno == EINTR);
        if (m_file < 0) {
            // ENOTDIR means that a part of the path before the name is no folder, so no file can
            // be there either.
            m_bMissing = errno == ENOENT || errno == ENOTDIR;
            m_strError = std::generic_category().message(errno);
            return;
        }
        // Asked of the open descriptor, not of the path, so the facts belong to the very file that
        // ReadAt reads, even when a rotation renames it meanwhile.
        struct stat facts {};
        if (::fstat(m_file, &facts) != 0 || !S_ISREG(facts.st_mode)) {
            m_strError = "it is no regular file";
            return;
        }
        m_facts = {static_cast<std::uint64_t>(facts.st_dev),
                   static_cast<std::uint64_t>(facts.st_ino),
                   static_cast<std::uint64_t>(facts.st_size)};
#endif
        m_bOpen = true;
    }
    // Goes by the handle and not by m_bOpen: a folder or pipe that was opened and then refused
    // must be closed as well.
    ~SharedReading() {
#ifdef _WIN32
        if (m_handle != INVALID_HANDLE_VALUE) {
            CloseHandle(m_handle);
        }
#else
        if (m_file >= 0) {
            ::close(m_file);
        }
#endif
    }
    // A copy would close the same handle a second time.
    SharedReading(const SharedReading&) = delete;
    SharedReading& operator=(const SharedReading&) = delete;

    bool IsOpen() const {
        return m_bOpen;
    }
    bool IsMissing() const {
        return m_bMissing;
    }
    const std::string& Error() const {
        return m_strError;
    }
    const Facts& FileFacts() const {
        return m_facts;
    }

    // Reads up to `size` bytes at `offset`; how many it read (0 at the end), or nothing when
    // the reading failed.
    std::optional<std::size_t> ReadAt(std::uint64_t offset, char* into, std::size_t size) {
#ifdef _WIN32
        // The offset goes with the call, so no separate seek is needed; it is split into its two
        // 32-bit halves.
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD read = 0;
        if (!ReadFile(m_handle, into, static_cast<DWORD>(size), &read, &at)) {
            // With an offset given this way, reading at the end of the file is reported as this
            // error, which is no failure here.
            if (GetLastError() == ERROR_HANDLE_EOF) {
                return 0;
            }
            m_strError = std::system_category().message(static_cast<int>(GetLastError()));
            return std::nullopt;
        }
        return read;
#else
        ssize_t read = 0;
        do {
            read = ::pread(m_file, into, size, static_cast<off_t>(offset));
        } while (read < 0 && errno == EINTR);
        if (read < 0) {
            m_strError = std::generic_category().message(errno);
            return std::nullopt;
        }
        return static_cast<std::size_t>(read);
#endif
    }

private:
#ifdef _WIN32
    HANDLE m_handle = INVALID_HANDLE_VALUE;
#else
    int m_file = -1;
#endif
    bool m_bOpen = false;
    bool m_bMissing = false;
    std::string m_strError;
    Facts m_facts;
};

void AddNote(LogPoll& poll, const std::string& note) {
    poll.note += (poll.note.empty() ? "" : "; ") + note;
}

}  // namespace

CLogFollower::CLogFollower(fs::path file, LogFollowerLimits limits)
    : m_file(std::move(file)), m_limits(limits) {}

// Forgets all that belongs to the old content, including a line not ended yet, which must not be
// joined to the first line of the new one. m_identity is left to Poll.
void CLogFollower::Restart(LogPoll& poll, std::string note) {
    m_position = 0;
    m_tail.clear();
    m_pending.clear();
    m_bLineHadNul = false;
    m_bSkipping = false;
    poll.restarted = true;
    AddNote(poll, note);
}

// Closes the line gathered in m_pending and makes ready for the next one. A line being skipped
// gives nothing, nor does one of NUL bytes alone; a truly empty line is kept.
void CLogFollower::EndLine(LogPoll& poll) {
    if (!m_bSkipping && !(m_pending.empty() && m_bLineHadNul)) {
        if (!m_pending.empty() && m_pending.back() == '\r') {
            m_pending.pop_back();
        }
        poll.lines.push_back(std::move(m_pending));
    }
    // Needed after the move above too, which leaves the string in an unspecified state.
    m_pending.clear();
    m_bLineHadNul = false;
    m_bSkipping = false;
}

// Splits at '\n' and leaves an unfinished line in m_pending for the next call or poll. A round
// adds at most one line, so `lines` can't pass maxLinesPerPoll.
std::size_t CLogFollower::Take(const char* data, std::size_t size, LogPoll& poll) {
    std::size_t taken = 0;
    while (taken < size && poll.lines.size() < m_limits.maxLinesPerPoll) {
        const char* end = static_cast<const char*>(std::memchr(data + taken, '\n', size - taken));
        const std::size_t stop = end == nullptr ? size : static_cast<std::size_t>(end - data);
        for (std::size_t i = taken; i < stop && !m_bSkipping; ++i) {
            if (data[i] == '\0') {
                m_bLineHadNul = true;
            } else if (m_pending.size() < m_limits.maxLineBytes) {
                m_pending += data[i];
            } else {
                // What fits is shown; the rest of the line is left out.
                AddNote(poll, "a line longer than " + std::to_string(m_limits.maxLineBytes) +
                                  " bytes was cut");
                EndLine(poll);
                // Set after EndLine, which clears it. With a limit of 4, "abcdef" gives the line
                // "abcd"; "ef" is passed over, and the EndLine at the line end adds nothing.
                m_bSkipping = true;
            }
        }
        taken = stop;
        if (end != nullptr) {
            EndLine(poll);
            ++taken;
        }
    }
    return taken;
}

// Opens the file afresh, decides whether it is still the one read before, then reads on from
// m_position. Position, tail and unfinished line live on between polls, also while the file is
// away, so the same file coming back is continued.
LogPoll CLogFollower::Poll() {
    LogPoll poll;
    SharedReading file(m_file);
    if (!file.IsOpen()) {
        poll.missing = file.IsMissing();
        if (!poll.missing) {
            poll.error = file.Error();
        } else if (m_bPresent) {
            // Told once, since m_bPresent is false from here until the file opens again.
            poll.note = "the file is gone (moved or deleted): it is read again once it is back";
        }
        m_bPresent = false;
        return poll;
    }
    const SharedReading::Facts& facts = file.FileFacts();
    const Identity identity{facts.device, facts.index};
    // Must be settled before m_identity is set below.
    const bool first = !m_identity;
    if (m_identity && *m_identity != identity) {
        Restart(poll, "the file was replaced: the new one is read from its start");
    } else if (facts.size < m_position) {
        Restart(poll,
                "the file is shorter than before (the server started again, or a rotation "
                "emptied it): it is read from its start");
    } else if (!m_tail.empty()) {
        std::string before(m_tail.size(), '\0');
        const std::optional<std::size_t> read =
            file.ReadAt(m_position - m_tail.size(), before.data(), before.size());
        // A failed or short read proves nothing about the content, so it doesn't restart.
        if (read && *read == before.size() && before != m_tail) {
            Restart(poll, "the file was written anew: it is read from its start");
        }
    }
    m_identity = identity;
    m_bPresent = true;
    if ((first || poll.restarted) && facts.size > m_limits.maxStartBytes) {
        // With a start limit of 32 MB, a file of 40 MB is read from 8 MB on. That point may fall
        // inside a line, so everything up to the next line end is skipped.
        m_position = facts.size - m_limits.maxStartBytes;
        m_bSkipping = m_position > 0;  // the line the start falls in
        AddNote(poll, "the file holds " + Megabytes(facts.size) + ": its last " +
                          Megabytes(m_limits.maxStartBytes) + " are shown");
    }

    // Can't go below zero: either the position is within the size, or a restart has set it to 0.
    // What the server writes after the opening waits for the next poll.
    const std::uint64_t budget =
        std::min<std::uint64_t>(facts.size - m_position, m_limits.maxBytesPerPoll);
    std::string chunk(std::min<std::uint64_t>(budget, m_limits.readBytes), '\0');
    std::uint64_t done = 0;
    while (done < budget && poll.lines.size() < m_limits.maxLinesPerPoll) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(budget - done, m_limits.readBytes));
        const std::optional<std::size_t> read = file.ReadAt(m_position, chunk.data(), want);
        if (!read) {
            poll.error = file.Error();
            break;
        }
        if (*read == 0) {
            break;  // cut short since it was opened
        }
        // At least one byte is taken, as the loop's condition leaves room for a line, so each
        // round moves on.
        const std::size_t taken = Take(chunk.data(), *read, poll);
        // The bytes before the new position.
        if (taken >= kTailBytes) {
            m_tail.assign(chunk.data() + taken - kTailBytes, kTailBytes);
        } else {
            // A short piece joins the older tail, which then loses its front: 50 bytes kept and 30
            // new ones make 80, so the first 16 go.
            m_tail.append(chunk.data(), taken);
            m_tail.erase(0, m_tail.size() - std::min(m_tail.size(), kTailBytes));
        }
        // Moves by the bytes taken, not by those read: the rest is read again at the next poll.
        m_position += taken;
        done += taken;
        if (taken < *read) {
            break;  // the lines' budget ran out
        }
    }
    // After a failed read `more` stays false, even though bytes remain.
    poll.more = poll.error.empty() && m_position < facts.size;
    return poll;
}
