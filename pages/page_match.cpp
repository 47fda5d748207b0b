// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/page_match.h"

#include <QAbstractSlider>
#include <QLineEdit>

#include <algorithm>
#include <string>

#include "settings/setting_pages.h"
#include "ui_page_match.h"

namespace {

// The percentages, each shown by an edit box and a track bar "<variable>Slider".
constexpr std::string_view kPercentages[] = {"match_readypercent", "match_prestartpercent"};

std::string SliderOf(std::string_view variable) {
    return std::string(variable) + "Slider";
}

const PageBehaviour kBehaviour{};

}  // namespace

CPage04::CPage04(Platform& platform, const CDirectories& directories, QWidget* parent)
    : CPage(kMatchSettings, kBehaviour, platform, directories, parent) {}

void CPage04::SetupForm(QWidget* form) {
    Ui::PageMatch ui;
    ui.setupUi(form);
    for (const std::string_view variable : kPercentages) {
        FollowEachOther(variable);
    }
}

void CPage04::FollowEachOther(std::string_view variable) {
    // A percentage is checked as it is typed: every change reads the page's controls, so a
    // number beyond 0..100 is refused at once and its track bar stays where it was. A number
    // within the range moves the track bar.
    OnChange(variable, [this] {
        UpdateData(true);
        OnFieldChanged();
    });
    // Letting go of the track bar puts its position into the edit box even when it did not
    // move, in place of a number the edit box refused.
    auto* slider = Require<QAbstractSlider>(SliderOf(variable));
    auto* edit = Require<QLineEdit>(variable);
    Connect(slider, &QAbstractSlider::sliderReleased,
            [slider, edit] { edit->setText(QString::number(slider->value())); });
}

void CPage04::OnLoaded() {
    // A percentage beyond 0..100 from the table shows as it is in the edit box, with the track
    // bar at the nearer end.
    for (const std::string_view variable : kPercentages) {
        auto* slider = Require<QAbstractSlider>(SliderOf(variable));
        slider->setValue(
            std::clamp(std::get<int>(Value(variable)), slider->minimum(), slider->maximum()));
    }
}
