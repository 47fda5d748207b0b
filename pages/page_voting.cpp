// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/page_voting.h"

#include <QLabel>

#include "settings/setting_pages.h"
#include "ui_page_voting.h"

namespace {

const FileFilter kConfigFiles{"Config Files (*.cfg)", "*.cfg"};

const PageBehaviour kBehaviour{
    .browseButtons =
        {
            {.variable = "vote_config_list", .flags = Ofn::ExistingFile, .filter = kConfigFiles},
            {.variable = "vote_config_defaultname",
             .flags = Ofn::ExistingFile,
             .filter = kConfigFiles},
        },
    .editButtons = {{"vote_config_list"}, {"vote_config_defaultname"}},
};

// The vote menu's numbers sit in a grid whose rows are named by the check boxes before them
// and whose columns by their heads.
struct MenuCell {
    const char* edit;
    const char* row;
    const char* head;
};
constexpr MenuCell kMenuCells[] = {
    {"menu_maxfrag", "vote_enable_frag", "maximumHead"},
    {"menu_fragstep", "vote_enable_frag", "incrementHead"},
    {"menu_maxtime", "vote_enable_time", "maximumHead"},
    {"menu_timestep", "vote_enable_time", "incrementHead"},
    {"vote_bots_max", "vote_enable_bots", "maximumHead"},
};

}  // namespace

CPage07::CPage07(Platform& platform, const CDirectories& directories, QWidget* parent)
    : CPage(kVotingSettings, kBehaviour, platform, directories, parent) {}

void CPage07::SetupForm(QWidget* form) {
    Ui::PageVoting ui;
    ui.setupUi(form);
    // The menu's edit boxes share their rows' texts: each is told apart by its column.
    for (const MenuCell& cell : kMenuCells) {
        NameInPlace(cell.edit, Label(cell.row), Require<QLabel>(cell.head)->text());
    }
    OnChange("vote_threshold", [this] { OnThresholdEdited(); });
}

void CPage07::OnThresholdEdited() {
    // The track bar follows the box by itself; what was typed is checked at once, so a value
    // beyond 0..100 is refused while it is typed and leaves the track bar where it was.
    UpdateData(true);
    OnFieldChanged();
}
