// The General page on its real form.
#include "pages/page_general.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>

#include <fstream>
#include <sstream>

#include "page_fixture.h"
#include "store/constants.h"

namespace {

constexpr int kHostname = 1002, kRconPassword = 1185, kDedicated = 1009, kDeathmatch = 1010,
              kTimelimit = 1023, kFraglimit = 1024, kMaxClients = 1025, kDmFlags = 1008,
              kPublic = 1169, kMaster = 1170;
constexpr int kDmFlagBoxes[16] = {1004, 1005, 1006, 1007, 1011, 1012, 1013, 1014,
                                  1015, 1016, 1017, 1018, 1019, 1020, 1021, 1022};

class GeneralPageTest : public PageFixture {
protected:
    // The view attaches the document: the General page builds its form and loads at once.
    void Attach() {
        m_page.AttachDocument(&m_doc);
        ASSERT_TRUE(m_page.IsInitialized());
    }

    QLineEdit* Edit(int number) const { return ControlOf(m_page, number); }
    QCheckBox* Box(int number) const { return ControlOf<QCheckBox>(m_page, number); }
    QString DmFlagsCaption() const { return ControlOf<QGroupBox>(m_page, kDmFlags)->title(); }
    // The bits whose boxes are checked.
    unsigned CheckedFlags() const {
        unsigned mask = 0;
        for (unsigned bit = 0; bit < 16; ++bit) {
            mask |= Box(kDmFlagBoxes[bit])->isChecked() ? 1U << bit : 0;
        }
        return mask;
    }

    CPage01 m_page{m_platform, m_directories};
};

TEST_F(GeneralPageTest, TheFormHasTheControlsAndTextsOfTheTemplateInTabOrder) {
    Attach();
    EXPECT_EQ(m_page.TemplateId(), 106);
    EXPECT_EQ(m_page.Caption(), "General");
    // Keyboard focus goes through the controls in template order.
    std::vector<QString> order;
    QWidget* widget = Edit(kHostname);
    do {
        if (widget->objectName().startsWith("id") && widget->focusPolicy() != Qt::NoFocus) {
            order.push_back(widget->objectName());
        }
        widget = widget->nextInFocusChain();
    } while (widget != Edit(kHostname));
    std::vector<QString> expected = {"id1002", "id1185", "id1009", "id1010",
                                     "id1023", "id1024", "id1025"};
    for (const int box : kDmFlagBoxes) {
        expected.push_back(QStringLiteral("id%1").arg(box));
    }
    expected.insert(expected.end(), {"id1169", "id1170"});
    EXPECT_EQ(order, expected);

    EXPECT_EQ(Edit(kRconPassword)->echoMode(), QLineEdit::Password);
    const QStringList flagLabels = {
        "No Health",        "No Items",       "Weapon Stay",   "No Falling",
        "Instant Items",    "Same Level",     "Skin Teams",    "Model Teams",
        "No Friendly Fire", "Spawn Farthest", "Force Respawn", "No Armor",
        "Allow Exit",       "Infinite Ammo",  "Quad Drop",     "Fixed FOV"};
    for (int bit = 0; bit < 16; ++bit) {
        EXPECT_EQ(Box(kDmFlagBoxes[bit])->text(), flagLabels[bit]);
        EXPECT_EQ(Box(kDmFlagBoxes[bit])->parentWidget(), m_page.Control(kDmFlags));
    }
    EXPECT_EQ(Box(kDedicated)->text(), "Dedicated Server");
    EXPECT_EQ(Box(kDeathmatch)->text(), "Deathmatch");
    EXPECT_EQ(Box(kPublic)->text(), "Public Server");
    QStringList labels;
    for (const QLabel* label : m_page.findChildren<QLabel*>()) {
        labels.push_back(label->text());
    }
    EXPECT_EQ(labels, (QStringList{"Hostname:", "Remote Console Password:", "Timelimit:",
                                   "Fraglimit:", "Max Clients:", "Master Server:"}));
}

TEST_F(GeneralPageTest, TheFieldsAreTheGeneralTabsVariablesInBindingOrder) {
    std::ifstream in(std::string(CFGWRIGHT_FIXTURES_DIR) + "/page_variables.txt");
    std::vector<std::string> expected;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("General\t")) {
            expected.push_back(line.substr(line.find('\t') + 1));
        }
    }
    std::vector<std::string> variables;
    for (const Field& field : CPage01::Table().fields) {
        variables.emplace_back(field.variable);
    }
    // The flag boxes edit dmflags outside the data exchange.
    variables.emplace_back("dmflags");
    EXPECT_EQ(variables, expected);
}

TEST_F(GeneralPageTest, AttachingTheDocumentLoadsThePageAtOnce) {
    m_doc.SetSettingString("MASTER", "master.example.net", 1);
    m_doc.SetSettingInt("dmflags", 1 + 4 + 32768);
    Attach();
    EXPECT_EQ(Edit(kHostname)->text(), "QEL Skarrow DM");
    // The stored "none" shows as no password.
    EXPECT_EQ(Edit(kRconPassword)->text(), "");
    EXPECT_EQ(Edit(kTimelimit)->text(), "20");
    EXPECT_EQ(Edit(kFraglimit)->text(), "20");
    EXPECT_EQ(Edit(kMaxClients)->text(), "16");
    EXPECT_FALSE(Box(kDedicated)->isChecked());
    EXPECT_TRUE(Box(kDeathmatch)->isChecked());
    EXPECT_FALSE(Box(kPublic)->isChecked());
    EXPECT_EQ(Edit(kMaster)->text(), "master.example.net");
    EXPECT_EQ(DmFlagsCaption(), "DmFlags: 32773");
    EXPECT_EQ(CheckedFlags(), 32773u);
    EXPECT_FALSE(m_page.IsDirty());
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(GeneralPageTest, AStoreWritesEveryFieldInItsForm) {
    Attach();
    Type(Edit(kHostname), "My \"big\" DM");
    Type(Edit(kTimelimit), "0");
    Type(Edit(kFraglimit), "65535");
    Type(Edit(kMaxClients), "32");
    Box(kDedicated)->click();
    Box(kDeathmatch)->click();
    Box(kPublic)->click();
    Type(Edit(kMaster), "q2master.example.net:27900");
    EXPECT_TRUE(m_page.IsDirty());
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_page.SyncWithDocument(1), 1);
    EXPECT_FALSE(m_page.IsDirty());
    // A name with quotes is wrapped in one more pair.
    EXPECT_EQ(Value("hostname"), "\"My \"big\" DM\"");
    EXPECT_EQ(Value("timelimit"), "0");
    EXPECT_EQ(Value("fraglimit"), "65535");
    EXPECT_EQ(Value("maxclients"), "32");
    EXPECT_EQ(Value("dedicated"), "1");
    EXPECT_EQ(Value("deathmatch"), "0");
    EXPECT_EQ(Value("public"), "1");
    EXPECT_EQ(Value("MASTER"), "q2master.example.net:27900");
    // The password showed empty for "none" and is stored empty.
    EXPECT_EQ(Value("rcon_password"), "");
    // The store leaves dmflags to the flag boxes.
    EXPECT_EQ(Value("dmflags"), "0");

    // Loading strips only the first and the last character.
    m_page.SyncWithDocument(0);
    EXPECT_EQ(Edit(kHostname)->text(), "My \"big\" DM");
}

TEST_F(GeneralPageTest, TheNumbersAreCheckedAgainstTheirRanges) {
    const struct {
        int control;
        const char* text;
        const char* message;  // null: accepted
    } cases[] = {
        {kMaxClients, "3", "Please enter an integer between 4 and 65."},
        {kMaxClients, "4", nullptr},
        {kMaxClients, "65", nullptr},
        {kMaxClients, "66", "Please enter an integer between 4 and 65."},
        {kMaxClients, "many", "Please enter an integer."},
        {kMaxClients, "", "Please enter an integer."},
        {kTimelimit, "65536", "Please enter an integer between 0 and 65535."},
        {kTimelimit, "-1", "Please enter an integer between 0 and 65535."},
        {kFraglimit, "65536", "Please enter an integer between 0 and 65535."},
        {kFraglimit, "0", nullptr},
    };
    Attach();
    for (const auto& c : cases) {
        m_page.SyncWithDocument(0);
        Type(Edit(c.control), c.text);
        if (c.message != nullptr) {
            m_platform.ExpectMessage(c.message, Mb::Ok | Mb::IconExclamation, Id::Ok);
        }
        EXPECT_EQ(m_page.UpdateData(true), c.message == nullptr) << c.control << " " << c.text;
        if (c.message != nullptr) {
            EXPECT_EQ(m_page.focusWidget(), Edit(c.control)) << c.control << " " << c.text;
        }
    }
}

TEST_F(GeneralPageTest, TheTextBoxesAcceptNoMoreThanTheirLimits) {
    const struct {
        int control;
        int limit;
    } cases[] = {{kHostname, 50}, {kMaster, 95}, {kRconPassword, 25}};
    Attach();
    for (const auto& c : cases) {
        Type(Edit(c.control), QString(c.limit + 5, 'x'));
        EXPECT_EQ(Edit(c.control)->text().size(), c.limit) << c.control;
    }
    EXPECT_TRUE(m_page.UpdateData(true));
}

TEST_F(GeneralPageTest, AFlagClickWritesTheMaskIntoTheTableAtOnce) {
    // Bits above the sixteen boxes stay until the first click.
    m_doc.SetSettingInt("dmflags", 65536 + 2);
    Attach();
    EXPECT_EQ(DmFlagsCaption(), "DmFlags: 65538");
    EXPECT_EQ(CheckedFlags(), 2u);

    Box(kDmFlagBoxes[2])->click();
    EXPECT_EQ(Value("dmflags"), "6");
    EXPECT_EQ(DmFlagsCaption(), "DmFlags: 6");
    EXPECT_TRUE(m_page.IsDirty());
    EXPECT_TRUE(m_doc.IsModified());

    Box(kDmFlagBoxes[15])->click();
    EXPECT_EQ(Value("dmflags"), "32774");
    EXPECT_EQ(DmFlagsCaption(), "DmFlags: 32774");
}

TEST_F(GeneralPageTest, AMissingDmflagsChecksEveryBox) {
    UseDefaults("hostname \"x\"\nMASTER m\nMAP q2dm1\n");
    Attach();
    EXPECT_EQ(DmFlagsCaption(), "DmFlags: 4294967295");
    EXPECT_EQ(CheckedFlags(), 0xFFFFu);
}

TEST_F(GeneralPageTest, LeavingAnEmptyFieldWarnsAndPutsBackItsDefault) {
    const struct {
        const char* variable;
        int control;
        const char* message;
        const char* shown;  // the field afterwards
        bool dirty;
    } cases[] = {
        {"hostname", kHostname, "Hostname cannot be an empty string: using Skarrow DM",
         "Skarrow DM", true},
        {"rcon_password", kRconPassword, "Remote console password will not be set!", "", false},
        {"MASTER", kMaster, "Report server cannot be a null string: using Q2Master",
         kDefaultMasterServer, true},
    };
    for (const auto& c : cases) {
        CPage01 page(m_platform, m_directories);
        m_doc.SetSettingRaw(c.variable, "");
        m_doc.SetModifiedFlag(false);
        page.AttachDocument(&m_doc);
        m_platform.statusLine = "Ready";
        LeaveControl(page.Control(c.control));
        EXPECT_EQ(m_platform.statusLine, c.message);
        EXPECT_EQ(ControlOf(page, c.control)->text(), c.shown) << c.variable;
        EXPECT_EQ(page.IsDirty(), c.dirty) << c.variable;
        EXPECT_EQ(m_doc.IsModified(), c.dirty) << c.variable;
        page.SyncWithDocument(1);
        EXPECT_EQ(Value(c.variable),
                  c.variable == std::string("hostname") ? "\"Skarrow DM\"" : c.shown);
    }
    // A field that is not empty passes without a word.
    Attach();
    m_platform.statusLine = "Ready";
    for (const int control : {kHostname, kRconPassword, kMaster}) {
        Type(Edit(control), "set");
        LeaveControl(Edit(control));
    }
    EXPECT_EQ(m_platform.statusLine, "Ready");
}

TEST_F(GeneralPageTest, ACommitStoresOnlyWhenThePageIsDirty) {
    Attach();
    m_doc.SetSettingInt("timelimit", 99);
    m_page.SyncWithDocument(1);
    EXPECT_EQ(Value("timelimit"), "99");
    Type(Edit(kFraglimit), "5");
    m_page.SyncWithDocument(1);
    EXPECT_EQ(Value("fraglimit"), "5");
    // The store writes every field: the timelimit shown on the page replaces the 99.
    EXPECT_EQ(Value("timelimit"), "20");
}

}  // namespace
