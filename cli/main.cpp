// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include <QCoreApplication>

#include "cli.h"
#include "platform/qt_process_runner.h"
#include "platform/qt_profile.h"
#include "platform/secret_store.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>
#endif

namespace {

std::filesystem::path ExecutableDirectory(const char* argv0) {
    std::error_code error;
#ifdef _WIN32
    wchar_t buffer[32768];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, 32768);
    if (length > 0 && length < 32768) {
        return std::filesystem::path(std::wstring(buffer, length)).parent_path();
    }
#else
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        return self.parent_path();
    }
#endif
    return std::filesystem::absolute(argv0, error).parent_path();
}

// The arguments after the program name, in UTF-8 as the tool reads them.
std::vector<std::string> Arguments(int argc, char** argv) {
#ifdef _WIN32
    // main() receives its arguments in the ANSI code page, which turns the characters of many
    // file names into '?'; the UTF-16 command line holds them all.
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words != nullptr) {
        std::vector<std::string> arguments;
        for (int i = 1; i < count; ++i) {
            const int size =
                WideCharToMultiByte(CP_UTF8, 0, words[i], -1, nullptr, 0, nullptr, nullptr);
            std::string argument(size > 0 ? static_cast<std::size_t>(size) : 1, '\0');
            WideCharToMultiByte(CP_UTF8, 0, words[i], -1, argument.data(), size, nullptr, nullptr);
            argument.pop_back();  // the terminating null
            arguments.push_back(std::move(argument));
        }
        LocalFree(words);
        return arguments;
    }
#endif
    return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace

int main(int argc, char** argv) {
    // RunCli catches what its commands throw; this catches what the start-up throws.
    try {
        std::error_code error;
        const char* password = std::getenv("RCON_PASSWORD");
        const std::vector<std::string> arguments = Arguments(argc, argv);
        // The secret store answers through Qt's events.
        const QCoreApplication application(argc, argv);
        QtProfile profile;
        CliEnvironment environment{std::filesystem::current_path(error),
                                   ExecutableDirectory(argc > 0 ? argv[0] : ""),
                                   password != nullptr ? password : "",
                                   QtProfile::Readable() ? &profile : nullptr,
                                   QtProfile::Location().toStdString(),
                                   ReadServerPassword,
                                   RunProcessToEnd};
        return RunCli(arguments, environment, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        std::cerr << "cfgwright-cli: out of memory\n";
    } catch (const std::exception& error) {
        std::cerr << "cfgwright-cli: cannot start: " << error.what() << "\n";
    }
    return kExitFailure;
}
