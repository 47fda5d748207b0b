// SPDX-License-Identifier: GPL-2.0-or-later
// A real document over a small defaults file in a folder of its own, the scripted platform,
// and a page built in code that has a setting of every kind, a check, a browse and an Edit
// button. Shared by the page tests.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "document/cfgwright_doc.h"
#include "pages/page.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

inline constexpr std::string_view kPageDefaults =
    "[General]\n"
    "hostname \"QEL Skarrow DM\"\n"
    "timelimit 20\n"
    "fraglimit 20\n"
    "maxclients 16\n"
    "dedicated 0\n"
    "deathmatch 1\n"
    "public 0\n"
    "rcon_password none\n"
    "dmflags 0\n"
    "[Test]\n"
    "t_int 7\n"
    "t_float 0.50\n"
    "t_text \"abc\"\n"
    "t_raw plain\n"
    "t_check 1\n"
    "t_list 2\n"
    "t_radio 1\n"
    "t_side 0\n"
    "t_file \"motd/motd.txt\"\n"
    "t_style 0\n"
    "t_bits 1029\n"
    "t_weapon 4\n"
    "t_color \"0xf2f2f0f0\"\n"
    "MASTER master.q2servers.com\n"
    "MAP q2dm1\n";

// A page with a setting of every kind, its form built in code rather than from a form file.
namespace test_page {
constexpr std::string_view kListItems[] = {"0 - Zero", "1 - One", "2 - Two"};
constexpr std::string_view kRadioItems[] = {"Radio 0", "Radio 1", "Radio 2"};
constexpr std::string_view kSideItems[] = {"Left", "Right & Up"};
constexpr std::string_view kStyleItems[] = {"0 - Plain", "1 - Fancy"};
constexpr BitLabel kBits[] = {{0, "Bit 0"}, {1, "Bit 1"}, {3, "Bit 3"}};
constexpr Choice kWeapons[] = {{0, "0 - None"}, {1, "1 - One"}, {2, "2 - Two"}, {4, "4 - Four"}};
constexpr SettingDescription kSettings[] = {
    {.name = "t_int", .kind = SettingKind::Int, .label = "Int:", .limit = IntRange{0, 20}},
    {.name = "t_float", .kind = SettingKind::Real, .label = "Float:", .limit = RealRange{0, 45}},
    {.name = "t_text",
     .kind = SettingKind::Text,
     .label = "Text:",
     .limit = MaxChars{10},
     .form = TextForm::Quoted},
    {.name = "t_raw", .kind = SettingKind::Text, .label = "Raw:"},
    {.name = "t_check", .kind = SettingKind::Check, .label = "Check"},
    {.name = "t_list", .kind = SettingKind::List, .label = "List:", .items = kListItems},
    {.name = "t_radio", .kind = SettingKind::Radio, .label = "Radio:", .items = kRadioItems},
    {.name = "t_side", .kind = SettingKind::Radio, .label = "Side:", .items = kSideItems},
    {.name = "t_file", .kind = SettingKind::Text, .label = "File:", .form = TextForm::Quoted},
    {.name = "t_style", .kind = SettingKind::List, .label = "Style:", .items = kStyleItems},
    {.name = "t_bits", .kind = SettingKind::BitSet, .label = "Bits:", .bits = kBits},
    {.name = "t_weapon", .kind = SettingKind::Weapon, .label = "Weapon:", .choices = kWeapons},
    {.name = "t_color",
     .kind = SettingKind::HookColor,
     .label = "Color:",
     .limit = MaxChars{10},
     .form = TextForm::Quoted},
};
constexpr PageDescription kPage{"Test", 900, kSettings};
}  // namespace test_page

class CTestPage : public CPage {
public:
    static const PageBehaviour& Behaviour() {
        static const PageBehaviour behaviour{
            .emptyFieldChecks = {{"t_file", "File must be given"}},
            .browseButtons = {{.variable = "t_file",
                               .flags = Ofn::ExistingFile,
                               .filter = {"Text Files (*.txt)", "*.txt"},
                               .initialSubdirectory = "motd",
                               .forwardSlashes = true}},
            .editButtons = {{"t_file"}},
        };
        return behaviour;
    }

    CTestPage(Platform& platform, const CDirectories& directories)
        : CPage(test_page::kPage, Behaviour(), platform, directories) {}

    const std::string& FileName() const { return std::get<std::string>(Value("t_file")); }

protected:
    void SetupForm(QWidget* form) override {
        auto* layout = new QVBoxLayout(form);
        const auto add = [&](QWidget* widget, const char* name) {
            widget->setObjectName(QString::fromLatin1(name));
            layout->addWidget(widget);
            return widget;
        };
        for (const char* edit : {"t_int", "t_float", "t_text", "t_raw", "t_file", "t_color"}) {
            add(new QLabel, (std::string(edit) + "Label").c_str());
            add(new QLineEdit, edit);
        }
        add(new QSlider(Qt::Horizontal), "t_intSlider");
        add(new QCheckBox, "t_check");
        add(new QComboBox, "t_list");
        add(new QComboBox, "t_style");
        add(new QComboBox, "t_weapon");
        // Two radio groups side by side, with one parent.
        for (const char* button : {"t_radio_0", "t_radio_1", "t_radio_2", "t_side_0", "t_side_1"}) {
            add(new QRadioButton, button);
        }
        auto* bits = static_cast<QGroupBox*>(add(new QGroupBox, "t_bitsLabel"));
        auto* bitsLayout = new QVBoxLayout(bits);
        for (const char* box : {"t_bits_0", "t_bits_1", "t_bits_3"}) {
            auto* check = new QCheckBox;
            check->setObjectName(QString::fromLatin1(box));
            bitsLayout->addWidget(check);
        }
        add(new QPushButton(QStringLiteral("...")), "t_fileBrowse");
        add(new QPushButton(QStringLiteral("Edit")), "t_fileEdit");
        add(new QPushButton(QStringLiteral("...")), "t_colorChoose");
        // Enabled only while the check box is ticked; the style list only marks the page.
        EnableWhen(add(new QLineEdit, "t_enabled"), "t_check",
                   [](int state) { return state == 1; });
        OnChange("t_style", [this] { OnFieldChanged(); });
    }
};

// The text that a label, a button or a group box shows: a mnemonic's '&' is not shown, and "&&"
// shows one '&'.
inline QString TextOf(const QWidget* widget) {
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        text = label->text();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        text = button->text();
    } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        text = group->title();
    }
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
        }
        shown += text[i];
    }
    return shown;
}

class PageFixture : public ::testing::Test {
protected:
    PageFixture() {
        UseDefaults(kPageDefaults);
        std::filesystem::create_directories(m_dir / "quake2" / "skarrow");
        m_directories.SetGameDirectory((m_dir / "quake2").string());
    }

    // Rebuilds the document's table from `defaults`.
    void UseDefaults(std::string_view defaults) {
        WriteFile(m_dir / "skarrow.ini", defaults);
        EXPECT_EQ(m_doc.LoadDefaults(), LoadResult::kOk);
    }

    // Puts `value` into the table behind the pages, as a file would have it: the document is
    // unmodified.
    void SetTable(std::string_view name, std::string_view value) {
        m_doc.SetSettingRaw(name, value);
        m_doc.SetModifiedFlag(false);
    }
    void SetTable(std::string_view name, int value) { SetTable(name, std::to_string(value)); }

    // The table's value of `name`.
    std::string Value(std::string_view name) const {
        const int position = m_doc.FindSetting(name);
        EXPECT_GE(position, 0) << name;
        return position < 0 ? "" : m_doc.Table().At(static_cast<std::size_t>(position)).value;
    }

    template <typename Widget = QLineEdit>
    static Widget* ControlOf(const CPage& page, std::string_view name) {
        auto* control = qobject_cast<Widget*>(page.Control(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // Replaces the text of an edit box the way a user does: select all, then type.
    // Characters beyond ASCII, which have no key of their own here, arrive as a composed input.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Delete);
        } else if (std::all_of(text.begin(), text.end(),
                               [](QChar c) { return c.unicode() < 0x80; })) {
            QTest::keyClicks(edit, text);
        } else {
            edit->insert(text);
        }
    }

    // The control loses the focus to another control, as when the user tabs on.
    static void LeaveControl(QWidget* control) {
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(control, &focusOut);
    }

    // The names of the controls that the Tab key visits, starting at `first`, in order.
    // The names of the controls of `page` that Tab reaches, from the first one on.
    static QStringList TabOrder(const QWidget& page) {
        QStringList order;
        for (const QWidget* widget = page.nextInFocusChain(); widget != &page;
             widget = widget->nextInFocusChain()) {
            if ((widget->focusPolicy() & Qt::TabFocus) != 0 && page.isAncestorOf(widget)) {
                order.push_back(widget->objectName());
            }
        }
        return order;
    }
    static QStringList TabOrder(QWidget* first) {
        QStringList order;
        QWidget* widget = first;
        do {
            if ((widget->focusPolicy() & Qt::TabFocus) != 0) {
                order.push_back(widget->objectName());
            }
            widget = widget->nextInFocusChain();
        } while (widget != first);
        return order;
    }

    TempDir m_dir;
    ScriptedPlatform m_platform;
    CDirectories m_directories;
    CCfgwrightDoc m_doc{m_platform, m_directories, m_dir / "skarrow.ini"};
};

// A text typed into an edit box and what a read of the page makes of it: the message that
// refuses it, or null when it is accepted.
struct RangeCase {
    std::string_view control;
    const char* text;
    const char* message;
};

// The test of one page on its real form, shown as the sheet shows it.
template <typename Page>
class PageTest : public PageFixture {
public:
    // Attaches the document and opens the page, as the sheet does on the first visit.
    void Open() {
        m_page.AttachDocument(&m_doc);
        m_page.show();
        ASSERT_TRUE(m_page.IsInitialized());
    }
    // The page and the document are as the load left them.
    void ExpectUnchanged() const {
        EXPECT_FALSE(m_page.IsDirty());
        EXPECT_FALSE(m_doc.IsModified());
    }

    QLineEdit* Edit(std::string_view name) const { return ControlOf(m_page, name); }
    QAbstractButton* Box(std::string_view name) const {
        return ControlOf<QAbstractButton>(m_page, name);
    }
    QAbstractButton* Button(std::string_view name) const { return Box(name); }
    QComboBox* List(std::string_view name) const { return ControlOf<QComboBox>(m_page, name); }

    // Types each case's text into the page freshly loaded and reads the page: a refused text
    // is told with its message, and the focus goes to its box.
    void ExpectRanges(std::span<const RangeCase> cases) {
        for (const RangeCase& c : cases) {
            m_page.SyncWithDocument(SyncDirection::Load);
            Type(Edit(c.control), c.text);
            if (c.message != nullptr) {
                m_platform.ExpectMessage(c.message, Mb::Ok | Mb::IconExclamation, Id::Ok);
            }
            EXPECT_EQ(m_page.UpdateData(true), c.message == nullptr) << c.control << " " << c.text;
            if (c.message != nullptr) {
                EXPECT_EQ(m_page.focusWidget(), Edit(c.control)) << c.control << " " << c.text;
            }
        }
        EXPECT_TRUE(m_platform.AllAnswered());
    }

    Page m_page{m_platform, m_directories};
};
