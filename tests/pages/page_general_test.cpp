// SPDX-License-Identifier: GPL-2.0-or-later
// The General page on its real form.
#include "pages/page_general.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>

#include "page_fixture.h"
#include "store/constants.h"

namespace {

// Runs the page of general server settings against the document's table: tab order and texts,
// loading, number ranges and length limits, the dmflags boxes, the defaults for emptied fields,
// and the store. Attach loads the page at once, so a test that needs other stored values sets them
// before it. Typed text waits in the page for a store, while a click on a flag box reaches the
// table immediately. The constants name the controls, and FlagBox builds the names of the sixteen
// flag boxes.
constexpr std::string_view kHostname = "hostname", kRconPassword = "rcon_password",
                           kDedicated = "dedicated", kDeathmatch = "deathmatch",
                           kTimelimit = "timelimit", kFraglimit = "fraglimit",
                           kMaxClients = "maxclients", kPublic = "public", kMaster = "MASTER";

// The box of dmflags bit `bit`.
std::string FlagBox(int bit) {
    return "dmflags_" + std::to_string(bit);
}

// DmFlagsCaption and CheckedFlags give two views of one value. The boxes cover bits 0 to 15 and
// the caption shows the whole number, so a higher bit can be seen only in the caption.
class GeneralPageTest : public PageTest<CPage01> {
protected:
    // The view attaches the document: the General page builds its form and loads at once.
    void Attach() {
        m_page.AttachDocument(&m_doc);
        // A failed ASSERT returns from Attach only, not from the test that called it, so the test
        // goes on after the failure is recorded.
        ASSERT_TRUE(m_page.IsInitialized());
    }

    QString DmFlagsCaption() const { return ControlOf<QGroupBox>(m_page, "dmflagsLabel")->title(); }
    // The bits whose boxes are checked.
    unsigned CheckedFlags() const {
        unsigned mask = 0;
        for (int bit = 0; bit < 16; ++bit) {
            // Boxes 0, 2 and 15, for example, give 1 + 4 + 32768 = 32773.
            mask |= Box(FlagBox(bit))->isChecked() ? 1U << bit : 0;
        }
        return mask;
    }
};

TEST_F(GeneralPageTest, TheFormHasTheControlsAndTextsOfTheTemplateInTabOrder) {
    Attach();
    EXPECT_EQ(m_page.TemplateId(), 106);
    EXPECT_EQ(m_page.Caption(), "General");
    // Keyboard focus goes through the controls in template order.
    std::vector<QString> order;
    QWidget* widget = Edit(kHostname);
    // The focus chain is a ring, so the walk is over when it comes back to the hostname. The
    // condition stands at the end because the walk also starts there.
    do {
        // The chain also holds widgets that the Tab key passes over, such as labels.
        if ((widget->focusPolicy() & Qt::TabFocus) != 0) {
            order.push_back(widget->objectName());
        }
        widget = widget->nextInFocusChain();
    } while (widget != Edit(kHostname));
    std::vector<QString> expected = {"hostname",  "rcon_password", "dedicated", "deathmatch",
                                     "timelimit", "fraglimit",     "maxclients"};
    for (int bit = 0; bit < 16; ++bit) {
        expected.push_back(QString::fromStdString(FlagBox(bit)));
    }
    expected.insert(expected.end(), {"public", "MASTER"});
    EXPECT_EQ(order, expected);
    // The control numbers stay on the controls for tracing.
    EXPECT_EQ(Edit(kHostname)->property("controlId").toInt(), 1002);
    EXPECT_EQ(Box(FlagBox(4))->property("controlId").toInt(), 1011);

    EXPECT_EQ(Edit(kRconPassword)->echoMode(), QLineEdit::Password);
    const QStringList flagLabels = {
        "No Health",        "No Items",       "Weapon Stay",   "No Falling",
        "Instant Items",    "Same Level",     "Skin Teams",    "Model Teams",
        "No Friendly Fire", "Spawn Farthest", "Force Respawn", "No Armor",
        "Allow Exit",       "Infinite Ammo",  "Quad Drop",     "Fixed FOV"};
    for (int bit = 0; bit < 16; ++bit) {
        EXPECT_EQ(TextOf(Box(FlagBox(bit))), flagLabels[bit]);
        // dmflagsLabel is the group box around the flags. Its caption is a title and not a QLabel,
        // so it does not appear in the list of labels below.
        EXPECT_EQ(Box(FlagBox(bit))->parentWidget(), m_page.Control("dmflagsLabel"));
    }
    EXPECT_EQ(TextOf(Box(kDedicated)), "Dedicated Server");
    EXPECT_EQ(TextOf(Box(kDeathmatch)), "Deathmatch");
    EXPECT_EQ(TextOf(Box(kPublic)), "Public Server");
    QStringList labels;
    for (const QLabel* label : m_page.findChildren<QLabel*>()) {
        labels.push_back(TextOf(label));
    }
    EXPECT_EQ(labels, (QStringList{"Hostname:", "Remote Console Password:", "Timelimit:",
                                   "Fraglimit:", "Max Clients:", "Master Server:"}));
}

TEST_F(GeneralPageTest, AttachingTheDocumentLoadsThePageAtOnce) {
    SetTable("MASTER", "master.example.net");
    // Bits 0, 2 and 15, the lowest and the highest box among them. The values are set before the
    // attach, which loads them.
    SetTable("dmflags", 1 + 4 + 32768);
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
    // Filling the controls during a load must not pass for edits made by the user.
    EXPECT_FALSE(m_page.IsDirty());
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(GeneralPageTest, AStoreWritesEveryFieldInItsForm) {
    Attach();
    Type(Edit(kHostname), "My big DM");
    Type(Edit(kTimelimit), "0");
    Type(Edit(kFraglimit), "65535");
    Type(Edit(kMaxClients), "32");
    // Each click reverses the loaded state: dedicated and public were off, deathmatch was on.
    Box(kDedicated)->click();
    Box(kDeathmatch)->click();
    Box(kPublic)->click();
    // Typed after the clicks, so a text is still waiting in the page when IsDirty is checked.
    Type(Edit(kMaster), "q2master.example.net:27900");
    EXPECT_TRUE(m_page.IsDirty());
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_FALSE(m_page.IsDirty());
    // The hostname is written in quotes, while the master server further down is written bare.
    EXPECT_EQ(Value("hostname"), "\"My big DM\"");
    EXPECT_EQ(Value("timelimit"), "0");
    EXPECT_EQ(Value("fraglimit"), "65535");
    EXPECT_EQ(Value("maxclients"), "32");
    EXPECT_EQ(Value("dedicated"), "1");
    EXPECT_EQ(Value("deathmatch"), "0");
    EXPECT_EQ(Value("public"), "1");
    EXPECT_EQ(Value("MASTER"), "q2master.example.net:27900");
    // The password showed empty for "none" and is stored empty.
    EXPECT_EQ(Value("rcon_password"), "");
    EXPECT_EQ(Value("dmflags"), "0");
}

// Server names use the game's high-bit characters, and old configs come in 8-bit code pages:
// every byte survives, and hand-written names without quotes are read whole.
TEST_F(GeneralPageTest, HostnamesKeepEveryByteAndNeedNoQuotes) {
    // Latin-1 maps the bytes 0 to 255 one to one onto the first 256 code points, so a byte such as
    // \x8F passes through QString and back unchanged. A hex escape ends at the first character
    // that is no hex digit: \xC4rger is one byte followed by "rger".
    const struct {
        const char* stored;
        QString shown;
        const char* written;
    } cases[] = {
        {"\"\xC4rger \xE9t\xE9 \x8F\xFF\"", QString::fromLatin1("\xC4rger \xE9t\xE9 \x8F\xFF"),
         "\"\xC4rger \xE9t\xE9 \x8F\xFF\""},
        {"Frag", "Frag", "\"Frag\""},
        {"\"Frag\"", "Frag", "\"Frag\""},
    };
    Attach();
    for (const auto& c : cases) {
        SetTable("hostname", c.stored);
        m_page.SyncWithDocument(SyncDirection::Load);
        EXPECT_EQ(Edit(kHostname)->text(), c.shown) << c.stored;
        // The load leaves the page clean, and a clean page is not written, so it is marked by
        // hand. The store then puts quotes around the bare Frag.
        m_page.OnFieldChanged();
        EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
        EXPECT_EQ(Value("hostname"), c.written) << c.stored;
    }
    // Typed high-bit characters are stored as the game's bytes.
    Type(Edit(kHostname), QString::fromLatin1("Caf\xE9"));
    m_page.SyncWithDocument(SyncDirection::Store);
    EXPECT_EQ(Value("hostname"), "\"Caf\xE9\"");
}

TEST_F(GeneralPageTest, TheNumbersAreCheckedAgainstTheirRanges) {
    // A null message stands for a value that is accepted. The limits belong to the range: 4 and 65
    // pass, 3 and 66 do not. An empty field counts as no number and gets the message without
    // limits.
    const RangeCase cases[] = {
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
    ExpectRanges(cases);
}

TEST_F(GeneralPageTest, TheTextBoxesAcceptNoMoreThanTheirLimits) {
    const struct {
        std::string_view control;
        int limit;
    } cases[] = {{kHostname, 50}, {kMaster, 95}, {kRconPassword, 25}};
    Attach();
    for (const auto& c : cases) {
        // Five characters more than fit: for the hostname 55 are typed and 50 stay.
        Type(Edit(c.control), QString(c.limit + 5, 'x'));
        EXPECT_EQ(Edit(c.control)->text().size(), c.limit) << c.control;
    }
    // Texts of exactly the greatest length are still accepted when the page reads them.
    EXPECT_TRUE(m_page.UpdateData(true));
}

TEST_F(GeneralPageTest, AFlagClickWritesTheMaskIntoTheTableAtOnceAndKeepsHigherBits) {
    // Bit 17 has no box; the clicks keep it.
    SetTable("dmflags", 131072 + 2);
    Attach();
    EXPECT_EQ(DmFlagsCaption(), "DmFlags: 131074");
    EXPECT_EQ(CheckedFlags(), 2u);

    // 131074 + 4 = 131078. The click changes the loaded number; a mask built from the boxes alone
    // would be 6.
    Box(FlagBox(2))->click();
    EXPECT_EQ(Value("dmflags"), "131078");
    EXPECT_EQ(DmFlagsCaption(), "DmFlags: 131078");
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(m_doc.IsModified());

    // Clearing bit 1 takes 2 away and setting bit 15 adds 32768: 131078 - 2 + 32768 = 163844, with
    // bit 17 still in it.
    Box(FlagBox(1))->click();
    Box(FlagBox(15))->click();
    EXPECT_EQ(Value("dmflags"), "163844");
    EXPECT_EQ(DmFlagsCaption(), "DmFlags: 163844");
    // A store after the clicks has to leave the same number, higher bit included.
    m_page.SyncWithDocument(SyncDirection::Store);
    EXPECT_EQ(Value("dmflags"), "163844");
}

TEST_F(GeneralPageTest, AMissingDmflagsChecksEveryBox) {
    // With no dmflags line the variable loads as -1. The caption shows it as an unsigned 32-bit
    // number, 4294967295, and the sixteen boxes show its low half, 0xFFFF.
    UseDefaults("hostname \"x\"\nMASTER m\nMAP q2dm1\n");
    Attach();
    EXPECT_EQ(DmFlagsCaption(), "DmFlags: 4294967295");
    EXPECT_EQ(CheckedFlags(), 0xFFFFu);
}

TEST_F(GeneralPageTest, LeavingAnEmptyFieldWarnsAndPutsBackItsDefault) {
    // The hostname and the master server have a default to put back, which is a change and marks
    // the document. The password may stay empty, so leaving it only warns.
    const struct {
        const char* variable;
        std::string_view control;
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
        // Each case gets a page of its own, because the emptied variable has to be in the table
        // before the attach loads it.
        CPage01 page(m_platform, m_directories);
        SetTable(c.variable, "");
        // Cleared between the table change and the attach, so that a mark found later comes from
        // leaving the field.
        m_doc.SetModifiedFlag(false);
        page.AttachDocument(&m_doc);
        m_platform.statusLine = "Ready";
        LeaveControl(page.Control(c.control));
        EXPECT_EQ(m_platform.statusLine, c.message);
        EXPECT_EQ(ControlOf(page, c.control)->text(), c.shown) << c.variable;
        EXPECT_EQ(m_doc.IsModified(), c.dirty) << c.variable;
        EXPECT_EQ(m_doc.IsModified(), c.dirty) << c.variable;
        page.SyncWithDocument(SyncDirection::Store);
        // Of the three only the hostname is stored in quotes. The std::string makes the comparison
        // look at the characters; two const char* would be compared by address.
        EXPECT_EQ(Value(c.variable),
                  c.variable == std::string("hostname") ? "\"Skarrow DM\"" : c.shown);
    }
    // A field that is not empty passes without a word.
    Attach();
    m_platform.statusLine = "Ready";
    for (const std::string_view control : {kHostname, kRconPassword, kMaster}) {
        Type(Edit(control), "set");
        LeaveControl(Edit(control));
    }
    EXPECT_EQ(m_platform.statusLine, "Ready");
}

TEST_F(GeneralPageTest, ACommitStoresOnlyWhenThePageIsDirty) {
    Attach();
    // Changed behind the page, whose box still shows 20.
    SetTable("timelimit", 99);
    m_page.SyncWithDocument(SyncDirection::Store);
    EXPECT_EQ(Value("timelimit"), "99");
    // One typed field makes the whole page dirty, so the next store writes all of it.
    Type(Edit(kFraglimit), "5");
    m_page.SyncWithDocument(SyncDirection::Store);
    EXPECT_EQ(Value("fraglimit"), "5");
    // The store writes every field: the timelimit shown on the page replaces the 99.
    EXPECT_EQ(Value("timelimit"), "20");
}

}  // namespace
