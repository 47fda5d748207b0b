// SPDX-License-Identifier: GPL-2.0-or-later
// The Logging Params page: the ngLog logger with the ngStats processing it can start, and the
// mod's own standard logging. The ngStats group is usable for log style 4 only; log files are
// named relative to the Quake II directory with forward slashes, and the ngStats configuration
// file must lie in the ngStats folder.
#pragma once

#include <string>

#include "pages/page.h"

class CPage03 : public CPage {
    Q_OBJECT

public:
    explicit CPage03(Platform& platform, const CDirectories& directories,
                     QWidget* parent = nullptr);

    // The folder that holds the ngStats configuration files: the Quake II directory, the
    // ngStats vendor's folder, then "ngStats".
    std::string NgStatsDirectory() const;

protected:
    void SetupForm(QWidget* form) override;
    void OnLoaded() override;

private:
    // Enables the ngStats group for log style 4 ("Unique logs for each map played") only, and
    // names the group after its state.
    void UpdateNgStatsGroup();
    void BrowseNgStatsConfig();
};
