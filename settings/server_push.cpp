// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/server_push.h"

#include <algorithm>
#include <map>

// An empty `pushes` passes, since all_of over nothing is true: a server that was read and differs
// nowhere needs no push. Testing `variables` first keeps a server that couldn't be read, whose
// list is empty too, from passing the same way.
bool ServerPush::AllSet() const {
    return variables && std::all_of(pushes.begin(), pushes.end(), [](const SettingPush& push) {
               return push.result.outcome == PushOutcome::kSet;
           });
}

// Not the opposite of AllSet: an outcome that is neither kSet nor kNoAnswer makes both return
// false.
bool ServerPush::Silent() const {
    return !variables || std::any_of(pushes.begin(), pushes.end(), [](const SettingPush& push) {
        return push.result.outcome == PushOutcome::kNoAnswer;
    });
}

ServerPush PushConfigToServer(const ServerAddress& address, const std::string& password,
                              const SettingsTable& table, const UdpExchangeOptions& options,
                              const std::atomic<bool>* cancel) {
    ServerPush push;
    std::map<std::string, std::string> values;
    push.variables = AskVariables(address, password, values, options, cancel);
    // Going on with no values read would make every non-empty setting look missing from the
    // server, and each would be sent.
    if (!push.variables) {
        return push;
    }
    for (ServerDifference& difference : CompareWithServer(table, values)) {
        // One value's failure doesn't end the loop; its result is kept beside its difference. The
        // difference is moved only after this call has read it.
        PushResult result = PushValue(address, password, std::string(difference.setting->name),
                                      difference.inDocument, options, cancel);
        push.pushes.push_back({std::move(difference), std::move(result)});
    }
    return push;
}

std::vector<ServerPush> PushConfigToEach(const std::vector<PushTarget>& targets,
                                         const SettingsTable& table,
                                         const UdpExchangeOptions& options,
                                         const std::atomic<bool>* cancel) {
    // Sized before the exchanges start, so each thread writes an element of its own and the vector
    // never grows under them.
    std::vector<ServerPush> pushes(targets.size());
    const std::vector<std::string> failures = RunEachAtOnce(targets.size(), [&](std::size_t i) {
        pushes[i] =
            PushConfigToServer(targets[i].address, targets[i].password, table, options, cancel);
    });
    // A push that failed on its way tells why, never that the server took every value.
    for (std::size_t i = 0; i < pushes.size(); ++i) {
        if (!failures[i].empty()) {
            pushes[i] = ServerPush{};
            pushes[i].variables.error = failures[i];
        }
    }
    return pushes;
}
