// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/secret_store.h"

#include <algorithm>
#include <cctype>

#include <QString>

#ifdef _WIN32
#include <windows.h>
// After windows.h, whose types it uses.
#include <wincred.h>
#else
#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>
#endif

// Keeps one password per server in the desktop's secret store, with two sets of the same three
// calls, one of which _WIN32 picks when compiling. Each call derives its key from the address
// here, on a copy with the host lowered, so addresses that differ only in the host's case share an
// entry. On Windows the credential functions are called directly and Failure turns their error
// codes into outcomes. Elsewhere each call builds a keychain job on its own stack and hands it to
// Finish, which runs it to its end or a timeout.
std::string SecretKeyOf(const ServerAddress& address) {
    ServerAddress key = address;
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(key.host.begin(), key.host.end(), key.host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return FormatServerAddress(key);
}

namespace {

constexpr char kService[] = "Cfgwright";

#ifdef _WIN32

// A generic credential named "Cfgwright/ADDRESS", its secret the password's UTF-8 bytes, kept for
// the user on this machine.
std::wstring TargetName(const ServerAddress& address) {
    return (QString::fromLatin1(kService) + QLatin1Char('/') +
            QString::fromStdString(SecretKeyOf(address)))
        .toStdWString();
}

// Takes the code as an argument so that callers fetch GetLastError() straight after the failed
// call, before another call can replace it. Codes without a case of their own keep their number in
// the message.
SecretResult Failure(DWORD error) {
    if (error == ERROR_NOT_FOUND) {
        return {SecretOutcome::kNotFound, {}, "no password is kept for this server"};
    }
    if (error == ERROR_NO_SUCH_LOGON_SESSION) {
        return {SecretOutcome::kNoStore, {}, "the Credential Manager is not available"};
    }
    return {SecretOutcome::kFailed,
            {},
            "the Credential Manager failed (error " + std::to_string(error) + ")"};
}

#else

// How long a call waits for the secret store. A keyring that asks the user to unlock it waits
// for them, and D-Bus gives up on a call after 25 seconds; a store that hangs past that must not
// hold up cfgwright-cli or a window for ever.
constexpr int kSecretStoreWaitSeconds = 25;

// Turns the asynchronous job into a blocking call by running a local event loop until the job
// finishes or the timer fires. The job stays the caller's, which can still read its data
// afterwards.
SecretResult Finish(QKeychain::Job& job) {
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        // Both the job and the timer quit the loop; this flag alone tells an answer from a
        // timeout.
        finished = true;
        loop.quit();
    });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Jobs delete themselves after finishing by default, but these are local variables of the
    // callers, so that would delete an object that is on the stack.
    job.setAutoDelete(false);
    job.start();
    timer.start(kSecretStoreWaitSeconds * 1000);
    // A job may finish inside start(). Its quit() would then come before exec() and have no
    // effect, and the loop would sit until the timer fired.
    if (!finished) {
        loop.exec();
    }
    if (!finished) {
        // The job is dropped with this call, which ends its wait for the store's answer.
        return {SecretOutcome::kNoStore,
                {},
                "the secret store did not answer within " +
                    std::to_string(kSecretStoreWaitSeconds) + " seconds"};
    }
    switch (job.error()) {
        case QKeychain::NoError:
            return {SecretOutcome::kOk, {}, {}};
        case QKeychain::EntryNotFound:
            return {SecretOutcome::kNotFound, {}, "no password is kept for this server"};
        case QKeychain::NoBackendAvailable:
        case QKeychain::NotImplemented:
            return {SecretOutcome::kNoStore, {}, job.errorString().toStdString()};
        // The remaining codes don't say whether a store was there at all, so the error text
        // decides below.
        default:
            break;
    }
    // Without a Secret Service on the session's bus, QtKeychain reports the bus's error.
    const QString error = job.errorString();
    if (error.contains(QLatin1String("org.freedesktop.secrets")) ||
        error.contains(QLatin1String("ServiceUnknown")) ||
        error.contains(QLatin1String("D-Bus"), Qt::CaseInsensitive)) {
        return {SecretOutcome::kNoStore, {}, error.toStdString()};
    }
    return {SecretOutcome::kFailed, {}, error.toStdString()};
}

#endif

}  // namespace

#ifdef _WIN32

SecretResult ReadServerPassword(const ServerAddress& address) {
    const std::wstring target = TargetName(address);
    PCREDENTIALW credential = nullptr;
    if (!CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &credential)) {
        return Failure(GetLastError());
    }
    // The blob has no terminating zero, so its size sets the length. The bytes are copied before
    // CredFree releases the buffer they are in.
    SecretResult result{SecretOutcome::kOk,
                        std::string(reinterpret_cast<const char*>(credential->CredentialBlob),
                                    credential->CredentialBlobSize),
                        {}};
    CredFree(credential);
    return result;
}

SecretResult WriteServerPassword(const ServerAddress& address, const std::string& password) {
    std::wstring target = TargetName(address);
    std::wstring user = QString::fromLatin1(kService).toStdWString();
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    // The structure holds bare pointers, so `target`, `user` and `password` must stay alive and
    // unchanged until CredWriteW returns.
    credential.TargetName = target.data();
    credential.UserName = user.data();
    credential.CredentialBlobSize = static_cast<DWORD>(password.size());
    credential.CredentialBlob = reinterpret_cast<LPBYTE>(const_cast<char*>(password.data()));
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    if (!CredWriteW(&credential, 0)) {
        return Failure(GetLastError());
    }
    return {SecretOutcome::kOk, {}, {}};
}

SecretResult ForgetServerPassword(const ServerAddress& address) {
    const std::wstring target = TargetName(address);
    // A missing credential counts as forgotten, so removing a password twice succeeds both times.
    if (!CredDeleteW(target.c_str(), CRED_TYPE_GENERIC, 0) && GetLastError() != ERROR_NOT_FOUND) {
        return Failure(GetLastError());
    }
    return {SecretOutcome::kOk, {}, {}};
}

#else

SecretResult ReadServerPassword(const ServerAddress& address) {
    QKeychain::ReadPasswordJob job(QString::fromLatin1(kService));
    job.setKey(QString::fromStdString(SecretKeyOf(address)));
    SecretResult result = Finish(job);
    if (result.outcome == SecretOutcome::kOk) {
        const QByteArray data = job.binaryData();
        result.password.assign(data.constData(), static_cast<std::size_t>(data.size()));
    }
    return result;
}

SecretResult WriteServerPassword(const ServerAddress& address, const std::string& password) {
    QKeychain::WritePasswordJob job(QString::fromLatin1(kService));
    job.setKey(QString::fromStdString(SecretKeyOf(address)));
    // Stored as bytes with an explicit length, to match the binaryData() that ReadServerPassword
    // takes back, so no text conversion can alter the password.
    job.setBinaryData(QByteArray(password.data(), static_cast<qsizetype>(password.size())));
    return Finish(job);
}

SecretResult ForgetServerPassword(const ServerAddress& address) {
    QKeychain::DeletePasswordJob job(QString::fromLatin1(kService));
    job.setKey(QString::fromStdString(SecretKeyOf(address)));
    return Finish(job);
}

#endif
