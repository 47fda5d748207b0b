// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/help/version_fetcher.h"

#ifdef CFGWRIGHT_HTTP_BUILT_IN

// The HTTP client linked into the program.
extern "C" CVersionFetcher* CfgwrightCreateVersionFetcher(long long timeoutMs);

std::unique_ptr<CVersionFetcher> CVersionFetcher::Create(std::chrono::milliseconds timeout,
                                                         QString&) {
    return std::unique_ptr<CVersionFetcher>(CfgwrightCreateVersionFetcher(timeout.count()));
}

#else

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

std::unique_ptr<CVersionFetcher> CVersionFetcher::Create(std::chrono::milliseconds timeout,
                                                         QString& error) {
    // Beside the program, where the build puts it; in the installed module folder; and in the
    // build's folder, for the tests that run from folders of their own.
    static QLibrary* module = nullptr;
    if (module == nullptr) {
        const QDir programFolder(QCoreApplication::applicationDirPath());
        for (const QString& folder :
             {programFolder.path(), programFolder.filePath(QStringLiteral(CFGWRIGHT_MODULE_DIR)),
              QStringLiteral(CFGWRIGHT_BUILD_MODULE_DIR)}) {
            auto* candidate = new QLibrary(QDir(folder).filePath(QStringLiteral("cfgwright_http")));
            if (candidate->load()) {
                module = candidate;
                break;
            }
            error = candidate->errorString();
            delete candidate;
        }
        if (module == nullptr) {
            return nullptr;
        }
    }
    const auto create =
        reinterpret_cast<CreateVersionFetcherFunction>(module->resolve(kCreateVersionFetcherName));
    if (create == nullptr) {
        error = module->errorString();
        return nullptr;
    }
    return std::unique_ptr<CVersionFetcher>(create(timeout.count()));
}

#endif
