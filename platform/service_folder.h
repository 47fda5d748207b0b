// SPDX-License-Identifier: GPL-2.0-or-later
// What the service managers share: each keeps a service's record in a file of a folder of its
// own, by which it lists the services and finds one, and runs its programs through a runner.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/service_manager.h"

class CServiceFolder : public ServiceManager {
public:
    std::filesystem::path UnitFolder() const override { return m_folder; }
    std::vector<InstalledService> List() override;
    std::optional<InstalledService> Find(const std::string& name) override;

protected:
    CServiceFolder(ProcessRunner run, std::filesystem::path folder);

    // The file in the folder that holds the record of the service `name`.
    virtual std::filesystem::path RecordFile(const std::string& name) const = 0;
    // The service whose record the file `fileName` of the folder holds; nothing for another.
    virtual std::optional<std::string> ServiceOfFile(const std::string& fileName) const = 0;

    // The outcome for a name that no service has.
    ServiceOutcome Unknown(const std::string& name) const;

    ProcessRunner m_run;
    std::filesystem::path m_folder;
};
