// The page framework, through a page built in code with a field of every kind.
#include <gtest/gtest.h>

#include "page_fixture.h"

namespace {

class PageFrameworkTest : public PageFixture {
protected:
    // Attaches the document and opens the page, as the sheet does on the first visit.
    void Open() {
        m_page.AttachDocument(&m_doc);
        m_page.show();
        ASSERT_TRUE(m_page.IsInitialized());
    }
    // Ends a test with the page and the document unchanged since the load.
    void ExpectUnchanged() const {
        EXPECT_FALSE(m_page.IsDirty());
        EXPECT_FALSE(m_doc.IsModified());
    }

    QLineEdit* Edit(int number) const { return ControlOf(m_page, number); }

    CTestPage m_page{m_platform, m_directories};
};

TEST_F(PageFrameworkTest, APageIsBuiltAndLoadedTheFirstTimeItIsShown) {
    m_page.AttachDocument(&m_doc);
    EXPECT_EQ(m_page.Control(CTestPage::kInt), nullptr);
    // A page that was never opened ignores reloads and commits.
    EXPECT_EQ(m_page.SyncWithDocument(0), 0);
    EXPECT_EQ(m_page.SyncWithDocument(1), 0);

    m_doc.SetSettingInt("t_int", 12);
    m_page.show();
    EXPECT_TRUE(m_page.IsInitialized());
    EXPECT_EQ(Edit(CTestPage::kInt)->text(), "12");
    EXPECT_EQ(m_page.SyncWithDocument(0), 1);
    ExpectUnchanged();
}

TEST_F(PageFrameworkTest, ALoadShowsEveryKindOfFieldAndMarksNothing) {
    Open();
    EXPECT_EQ(Edit(CTestPage::kInt)->text(), "7");
    EXPECT_EQ(Edit(CTestPage::kFloat)->text(), "0.50");
    EXPECT_EQ(Edit(CTestPage::kText)->text(), "abc");
    EXPECT_TRUE(ControlOf<QCheckBox>(m_page, CTestPage::kCheck)->isChecked());
    EXPECT_EQ(ControlOf<QComboBox>(m_page, CTestPage::kList)->currentIndex(), 2);
    EXPECT_FALSE(ControlOf<QRadioButton>(m_page, CTestPage::kRadio)->isChecked());
    EXPECT_TRUE(ControlOf<QRadioButton>(m_page, CTestPage::kRadio + 1)->isChecked());
    ExpectUnchanged();

    // A missing variable loads as -1, which a list and a radio group show as no choice; a
    // missing text leaves its field as it was.
    UseDefaults("t_float 2.5\nMASTER m\nMAP q2dm1\n");
    EXPECT_EQ(m_page.SyncWithDocument(0), 1);
    EXPECT_EQ(Edit(CTestPage::kInt)->text(), "-1");
    EXPECT_EQ(Edit(CTestPage::kFloat)->text(), "2.50");
    EXPECT_EQ(Edit(CTestPage::kText)->text(), "abc");
    EXPECT_TRUE(ControlOf<QCheckBox>(m_page, CTestPage::kCheck)->isChecked());
    EXPECT_EQ(ControlOf<QComboBox>(m_page, CTestPage::kList)->currentIndex(), -1);
    for (int button = 0; button < 3; ++button) {
        EXPECT_FALSE(ControlOf<QRadioButton>(m_page, CTestPage::kRadio + button)->isChecked());
    }
    ExpectUnchanged();
}

TEST_F(PageFrameworkTest, EveryKindOfChangeMarksThePageAndTheDocument) {
    const struct {
        const char* what;
        void (*change)(CPage&);
    } cases[] = {
        {"edit", [](CPage& page) { Type(ControlOf(page, CTestPage::kInt), "9"); }},
        {"check box", [](CPage& page) { ControlOf<QCheckBox>(page, CTestPage::kCheck)->click(); }},
        {"list",
         [](CPage& page) { ControlOf<QComboBox>(page, CTestPage::kList)->setCurrentIndex(0); }},
        {"radio button",
         [](CPage& page) { ControlOf<QRadioButton>(page, CTestPage::kRadio + 2)->click(); }},
    };
    Open();
    for (const auto& c : cases) {
        m_page.SyncWithDocument(1);
        m_doc.SetModifiedFlag(false);
        c.change(m_page);
        EXPECT_TRUE(m_page.IsDirty()) << c.what;
        EXPECT_TRUE(m_doc.IsModified()) << c.what;
    }
    // A reload shows the table again but keeps the page dirty.
    m_doc.SetSettingInt("t_int", 12);
    m_page.SyncWithDocument(0);
    EXPECT_EQ(Edit(CTestPage::kInt)->text(), "12");
    EXPECT_TRUE(m_page.IsDirty());
}

TEST_F(PageFrameworkTest, ACommitStoresOnlyADirtyPage) {
    Open();
    // Not dirty: a value changed in the table behind the page is left alone.
    m_doc.SetSettingInt("t_int", 15);
    EXPECT_EQ(m_page.SyncWithDocument(1), 1);
    EXPECT_EQ(Value("t_int"), "15");

    Type(Edit(CTestPage::kInt), "9");
    Type(Edit(CTestPage::kFloat), "4");
    Type(Edit(CTestPage::kText), "My \"DM\"");
    ControlOf<QCheckBox>(m_page, CTestPage::kCheck)->click();
    ControlOf<QComboBox>(m_page, CTestPage::kList)->setCurrentIndex(1);
    ControlOf<QRadioButton>(m_page, CTestPage::kRadio + 2)->click();
    ControlOf<QSlider>(m_page, CTestPage::kTrackBar)->setValue(17);
    EXPECT_EQ(m_page.SyncWithDocument(1), 1);
    EXPECT_FALSE(m_page.IsDirty());
    EXPECT_EQ(Value("t_int"), "9");
    EXPECT_EQ(Value("t_float"), "4.00");
    EXPECT_EQ(Value("t_text"), "\"My \"DM\"\"");
    EXPECT_EQ(Value("t_check"), "0");
    EXPECT_EQ(Value("t_list"), "1");
    EXPECT_EQ(Value("t_radio"), "2");
    // The track bar's field follows its control, and no table entry is named after it.
    EXPECT_EQ(m_page.TrackBarPosition(), 17);
    EXPECT_EQ(m_doc.FindSetting(""), -1);
}

TEST_F(PageFrameworkTest, AFailedReadStopsAtTheFirstBadFieldAndLeavesTheRestAlone) {
    Open();
    Type(Edit(CTestPage::kInt), "9");
    Type(Edit(CTestPage::kFloat), "45.5");
    Type(Edit(CTestPage::kText), "new");
    m_platform.ExpectMessage("Please enter a number between 0 and 45.",
                             Mb::Ok | Mb::IconExclamation, Id::Ok);
    EXPECT_FALSE(m_page.UpdateData(true));
    EXPECT_EQ(m_page.focusWidget(), Edit(CTestPage::kFloat));
    EXPECT_EQ(Edit(CTestPage::kFloat)->selectedText(), "45.5");

    // The store that follows a failed read writes what the fields hold: the field before the
    // bad one read anew, the bad one as typed, the ones after it as they were.
    m_platform.ExpectMessage("Please enter a number between 0 and 45.",
                             Mb::Ok | Mb::IconExclamation, Id::Ok);
    m_page.SyncWithDocument(1);
    EXPECT_EQ(Value("t_int"), "9");
    EXPECT_EQ(Value("t_float"), "45.50");
    EXPECT_EQ(Value("t_text"), "\"abc\"");

    // Text that is no number leaves its field as it was.
    Type(Edit(CTestPage::kFloat), "abc");
    m_platform.ExpectMessage("Please enter a number.", Mb::Ok | Mb::IconExclamation, Id::Ok);
    m_page.SyncWithDocument(1);
    EXPECT_EQ(Value("t_float"), "45.50");
}

TEST_F(PageFrameworkTest, TextFieldsAcceptNoMoreThanTheirLimitButShowLongerValuesWhole) {
    Open();
    QLineEdit* text = Edit(CTestPage::kText);
    Type(text, "abcdefghijklmn");
    EXPECT_EQ(text->text(), "abcdefghij");

    // A longer value from the table is shown whole and refused when read, not cut short.
    m_doc.SetSettingString("t_text", "0123456789ABC", 0);
    m_page.SyncWithDocument(0);
    EXPECT_EQ(text->text(), "0123456789ABC");
    m_platform.ExpectMessage("Please enter no more than 10 characters.",
                             Mb::Ok | Mb::IconExclamation, Id::Ok);
    EXPECT_FALSE(m_page.UpdateData(true));
    // Typing cannot make it longer; once short enough, the limit holds again.
    text->end(false);
    QTest::keyClicks(text, "D");
    EXPECT_EQ(text->text(), "0123456789ABC");
    text->setSelection(0, 5);
    QTest::keyClick(text, Qt::Key_Delete);
    QTest::keyClicks(text, "xyz");
    EXPECT_EQ(text->text().size(), 10);
    EXPECT_TRUE(m_page.UpdateData(true));
}

TEST_F(PageFrameworkTest, ASelectionChangeReadsTheControlsFirstUnlessItOnlyMarksThePage) {
    Open();
    Type(Edit(CTestPage::kInt), "21");
    // A list routed to OnFieldChanged reads nothing, so it brings up no message.
    ControlOf<QComboBox>(m_page, CTestPage::kStyle)->setCurrentIndex(1);
    EXPECT_TRUE(m_platform.messages.empty());
    EXPECT_TRUE(m_page.IsDirty());

    m_platform.ExpectMessage("Please enter an integer between 0 and 20.",
                             Mb::Ok | Mb::IconExclamation, Id::Ok);
    ControlOf<QComboBox>(m_page, CTestPage::kList)->setCurrentIndex(0);
}

TEST_F(PageFrameworkTest, AnEmptyFieldCheckWarnsInTheStatusLineWhenTheFieldIsLeft) {
    Open();
    m_platform.statusLine = "Ready";
    LeaveControl(Edit(CTestPage::kFile));
    EXPECT_EQ(m_platform.statusLine, "Ready");

    m_doc.SetSettingString("t_file", "", 0);
    m_page.SyncWithDocument(0);
    LeaveControl(Edit(CTestPage::kFile));
    EXPECT_EQ(m_platform.statusLine, "File must be given");
    // No value to put back: the check only warns.
    EXPECT_EQ(Edit(CTestPage::kFile)->text(), "");
    ExpectUnchanged();
}

TEST_F(PageFrameworkTest, BrowseTakesTheChosenFileRelativeToTheModDirectory) {
    Open();
    const std::string mod = m_directories.ModDirectory;
    const struct {
        std::optional<std::filesystem::path> chosen;
        const char* field;
    } cases[] = {
        {std::nullopt, "motd/motd.txt"},  // cancelled: no change
        {mod + "motd/welcome.txt", "motd/welcome.txt"},
        {"/srv/texts/motd.txt", "/srv/texts/motd.txt"},
    };
    for (const auto& c : cases) {
        m_platform.AnswerFileDialog(c.chosen);
        ControlOf<QPushButton>(m_page, CTestPage::kBrowse)->click();
        EXPECT_EQ(m_page.FileName(), c.field);
        EXPECT_EQ(Edit(CTestPage::kFile)->text().toStdString(), c.field);
        EXPECT_EQ(m_page.IsDirty(), c.chosen.has_value());
    }
    const FileDialogRequest& request = m_platform.dialogs.at(0);
    EXPECT_TRUE(request.open);
    EXPECT_EQ(request.flags, 0x1406u);
    EXPECT_EQ(request.defaultExtension, "");
    EXPECT_EQ(request.initialFileName, "");
    EXPECT_EQ(request.initialDirectory, mod + "motd");
    EXPECT_EQ(request.filters, (std::vector<FileFilter>{{"Text Files (*.txt)", "*.txt"},
                                                        {"All Files (*.*)", "*.*"}}));
}

TEST_F(PageFrameworkTest, BrowseKeepsWhatWasTypedAndWaitsForAnInvalidFieldToBePutRight) {
    Open();
    Type(Edit(CTestPage::kInt), "3");
    m_platform.AnswerFileDialog(std::filesystem::path(m_directories.ModDirectory) / "a.txt");
    ControlOf<QPushButton>(m_page, CTestPage::kBrowse)->click();
    EXPECT_EQ(Edit(CTestPage::kInt)->text(), "3");
    EXPECT_EQ(m_page.FileName(), "a.txt");

    // Out of range: the user is told and no dialog opens until the field is put right.
    Type(Edit(CTestPage::kInt), "21");
    m_platform.ExpectMessage("Please enter an integer between 0 and 20.",
                             Mb::Ok | Mb::IconExclamation, Id::Ok);
    ControlOf<QPushButton>(m_page, CTestPage::kBrowse)->click();
    EXPECT_EQ(m_platform.dialogs.size(), 1u);
    EXPECT_EQ(Edit(CTestPage::kInt)->text(), "21");
}

TEST_F(PageFrameworkTest, EditOpensTheFieldsFileInTheEditor) {
    Open();
    QPushButton* edit = ControlOf<QPushButton>(m_page, CTestPage::kEdit);
    edit->click();
    m_doc.SetSettingString("t_file", "", 0);
    m_page.SyncWithDocument(0);
    edit->click();
    EXPECT_EQ(m_platform.editorFiles,
              (std::vector<std::string>{m_directories.ModDirectory + "motd/motd.txt",
                                        m_directories.ModDirectory}));

    m_platform.processesStart = false;
    m_platform.ExpectMessage("Couldn't run notepad", Mb::Ok, Id::Ok);
    edit->click();
    ExpectUnchanged();
}

}  // namespace
