// SPDX-License-Identifier: GPL-2.0-or-later
#include "atomic_file.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

fs::path TemporaryNameBeside(const fs::path& target) {
    static std::mt19937_64 generator{std::random_device{}()};
    fs::path name = target;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target;
        name += "." + std::to_string(generator() % 1000000000ULL) + ".tmp";
        std::error_code error;
        if (!fs::exists(name, error) && !error) {
            break;
        }
    }
    return name;
}

// File descriptors, so that every step (open, write, flush to the disk, close) tells whether
// it worked, and a failed open leaves its reason in errno.
#ifdef _WIN32
int OpenForWriting(const fs::path& path, bool createNew) {
    const int flags =
        _O_WRONLY | _O_BINARY | _O_NOINHERIT | (createNew ? _O_CREAT | _O_EXCL : _O_TRUNC);
    int file = -1;
    errno = _wsopen_s(&file, path.c_str(), flags, _SH_DENYNO, _S_IREAD | _S_IWRITE);
    return file;
}

bool WriteAll(int file, std::string_view content) {
    while (!content.empty()) {
        const auto chunk = static_cast<unsigned>(std::min<std::size_t>(content.size(), 1u << 30));
        const int written = _write(file, content.data(), chunk);
        if (written <= 0) {
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool SyncAndClose(int file) {
    const bool synced = _commit(file) == 0;
    return _close(file) == 0 && synced;
}
#else
int OpenForWriting(const fs::path& path, bool createNew) {
    const int flags = O_WRONLY | O_CLOEXEC | (createNew ? O_CREAT | O_EXCL : O_TRUNC);
    int file = -1;
    do {
        file = ::open(path.c_str(), flags, 0666);
    } while (file < 0 && errno == EINTR);
    return file;
}

bool WriteAll(int file, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(file, content.data(), content.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool SyncAndClose(int file) {
    const bool synced = ::fsync(file) == 0;
    return ::close(file) == 0 && synced;
}
#endif

// Writes into `file` and closes it; false when any step failed.
bool WriteAndClose(int file, std::string_view content) {
    const bool written = WriteAll(file, content);
    return SyncAndClose(file) && written;
}

// Overwrites an existing file where it stands. Without a temporary file there is no old-or-new
// guarantee, but every step is checked, so a failure is never taken for a save.
WriteResult WriteInPlace(const fs::path& target, std::string_view content) {
    const int file = OpenForWriting(target, false);
    if (file < 0) {
        return WriteResult::kReadOnly;
    }
    return WriteAndClose(file, content) ? WriteResult::kOk : WriteResult::kWriteFailed;
}

}  // namespace

WriteResult WriteFileAtomically(const fs::path& requested, std::string_view content) {
    std::error_code error;
    fs::path target = requested;
    if (fs::is_symlink(target, error)) {
        target = fs::weakly_canonical(target, error);
        if (error) {
            return WriteResult::kCannotCreate;
        }
    }
    const fs::file_status status = fs::status(target, error);
    const bool exists = fs::exists(status);
    if (exists && fs::is_directory(status)) {
        return WriteResult::kIsDirectory;
    }
    if (exists && (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
        return WriteResult::kReadOnly;
    }

    const fs::path temporary = TemporaryNameBeside(target);
    const int file = OpenForWriting(temporary, true);
    if (file < 0) {
        // A writable file in a folder that takes no new file (a shared folder whose owner
        // granted write access to the file alone) is written in place. A new file there
        // can't be made at all.
        const bool denied = errno == EACCES || errno == EPERM;
        if (denied && fs::is_regular_file(status)) {
            return WriteInPlace(target, content);
        }
        return WriteResult::kCannotCreate;
    }
    if (!WriteAndClose(file, content)) {
        fs::remove(temporary, error);
        return WriteResult::kWriteFailed;
    }
    if (exists) {
        fs::permissions(temporary, status.permissions(), fs::perm_options::replace, error);
    }
    fs::rename(temporary, target, error);
    if (error) {
        fs::remove(temporary, error);
        return WriteResult::kCannotReplace;
    }
    return WriteResult::kOk;
}

std::string WriteResultText(WriteResult result) {
    switch (result) {
        case WriteResult::kOk:
            return "written";
        case WriteResult::kReadOnly:
            return "the file is read-only";
        case WriteResult::kIsDirectory:
            return "a folder of that name is in the way";
        case WriteResult::kCannotCreate:
            return "no file can be created in its folder";
        case WriteResult::kWriteFailed:
            return "writing failed; is the disk full?";
        case WriteResult::kCannotReplace:
            return "the new file could not take the old one's place";
    }
    return "writing failed";
}
