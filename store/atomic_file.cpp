#include "atomic_file.h"

#include <fstream>
#include <random>
#include <system_error>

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
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            return WriteResult::kCannotCreate;
        }
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.flush();
        const bool written = static_cast<bool>(out);
        out.close();
        if (!written || out.fail()) {
            fs::remove(temporary, error);
            return WriteResult::kWriteFailed;
        }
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
