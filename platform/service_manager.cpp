// SPDX-License-Identifier: GPL-2.0-or-later
#include "service_manager.h"

#include "net/server_protocol.h"

std::string ServiceStateText(const ServiceState& state) {
    if (state.Running()) {
        return "running";
    }
    if (state.subState == "auto-restart") {
        return "starting again after a crash";
    }
    if (state.activeState == "activating") {
        return "starting";
    }
    if (state.activeState == "deactivating") {
        return "stopping";
    }
    if (state.activeState != "failed") {
        return "stopped";
    }
    const std::string status = std::to_string(state.execMainStatus);
    if (state.result == "exit-code") {
        return "failed: the server ended with status " + status;
    }
    if (state.result == "signal" || state.result == "core-dump") {
        return "failed: the server was ended by signal " + status;
    }
    if (state.result == "start-limit-hit") {
        return "failed: the server crashed " + std::to_string(kServiceStartBurst) +
               " times within " + std::to_string(kServiceStartWindowSeconds / 60) +
               " minutes, and the manager gave up";
    }
    if (state.result == "timeout") {
        return "failed: the server did not start or stop in time";
    }
    return "failed (" + state.result + ")";
}

std::string ServiceAnswerText(int port, const ServerAnswer& answer) {
    const std::string where = " on port " + std::to_string(port);
    if (!answer) {
        return "not answering" + where;
    }
    const ServerStatus status = ParseServerStatus(answer.text);
    std::string text = "answering" + where + ", " + std::to_string(status.players.size());
    const std::string most = status.Info("maxclients");
    if (!most.empty()) {
        text += "/" + most;
    }
    return text + " players";
}
