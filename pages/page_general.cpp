#include "pages/page_general.h"

#include <QAbstractButton>
#include <QGroupBox>

#include <array>

#include "store/constants.h"
#include "ui_page_general.h"

namespace {

// The check box of each dmflags bit, bit 0 first.
constexpr std::array<int, 16> kDmFlagBoxes = {1004, 1005, 1006, 1007, 1011, 1012, 1013, 1014,
                                              1015, 1016, 1017, 1018, 1019, 1020, 1021, 1022};
constexpr int kDmFlagsGroup = 1008;

const CPageTable kTable{
    .fields =
        {
            TextField("hostname", 1002, "QEL Skarrow DM", TextForm::Quoted, MaxChars{50}),
            IntField("timelimit", 1023, 20, IntRange{0, 65535}),
            IntField("fraglimit", 1024, 20, IntRange{0, 65535}),
            IntField("maxclients", 1025, 16, IntRange{4, 65}),
            CheckField("dedicated", 1009),
            CheckField("deathmatch", 1010),
            CheckField("public", 1169),
            TextField("MASTER", 1170, "", TextForm::Raw, MaxChars{95}),
            PasswordField("rcon_password", 1185, MaxChars{25}),
        },
    .loadOrder = {"deathmatch", "dedicated", "fraglimit", "hostname", "maxclients", "public",
                  "rcon_password", "MASTER", "timelimit"},
    .emptyFieldChecks =
        {
            {"hostname", "Hostname cannot be an empty string: using Skarrow DM", "Skarrow DM"},
            {"rcon_password", "Remote console password will not be set!"},
            {"MASTER", "Report server cannot be a null string: using Q2Master",
             kDefaultMasterServer},
        },
    .loadsOnAttach = true,
};

}  // namespace

CPage01::CPage01(Platform& platform, const CDirectories& directories, QWidget* parent)
    : CPage(kTemplateId, QStringLiteral("General"), kTable, platform, directories, parent) {}

const CPageTable& CPage01::Table() {
    return kTable;
}

void CPage01::SetupForm(QWidget* form) {
    Ui::PageGeneral().setupUi(form);
    for (const int box : kDmFlagBoxes) {
        Connect(box, &QAbstractButton::clicked, [this] { OnDmFlagClicked(); });
    }
}

void CPage01::LoadUnboundControls() {
    // A missing dmflags reads as -1: every flag set.
    const auto mask = static_cast<unsigned>(m_pDoc->GetSettingInt("dmflags"));
    ShowDmFlagsCaption(mask);
    for (std::size_t bit = 0; bit < kDmFlagBoxes.size(); ++bit) {
        static_cast<QAbstractButton*>(RequireControl(kDmFlagBoxes[bit]))
            ->setChecked(((mask >> bit) & 1U) != 0);
    }
}

void CPage01::OnDmFlagClicked() {
    UpdateData(true);
    unsigned mask = 0;
    for (std::size_t bit = 0; bit < kDmFlagBoxes.size(); ++bit) {
        if (static_cast<QAbstractButton*>(RequireControl(kDmFlagBoxes[bit]))->isChecked()) {
            mask |= 1U << bit;
        }
    }
    ShowDmFlagsCaption(mask);
    m_pDoc->SetSettingInt("dmflags", static_cast<int>(mask));
    OnFieldChanged();
    UpdateData(false);
}

void CPage01::ShowDmFlagsCaption(unsigned mask) {
    static_cast<QGroupBox*>(RequireControl(kDmFlagsGroup))
        ->setTitle(QStringLiteral("DmFlags: %1").arg(mask));
}
