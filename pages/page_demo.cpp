// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/page_demo.h"

#include "settings/setting_pages.h"
#include "ui_page_demo.h"

namespace {

constexpr std::string_view kTag = "demo_tag";

const PageBehaviour kBehaviour{};

}  // namespace

CPage09::CPage09(Platform& platform, const CDirectories& directories, QWidget* parent)
    : CPage(kDemoSettings, kBehaviour, platform, directories, parent) {}

void CPage09::SetupForm(QWidget* form) {
    Ui::PageDemo ui;
    ui.setupUi(form);
    OnChange(kTag, [this] { OnTagChanged(); });
}

// The controls are read first so that Value gives the new text. The message does not stop the
// edit: the page is marked dirty whether or not the tag is empty.
void CPage09::OnTagChanged() {
    UpdateData(true);
    if (std::get<std::string>(Value(kTag)).empty()) {
        m_platform.ShowMessage("Demo TagName cannot be a Null string!", Mb::Ok);
    }
    OnFieldChanged();
}
