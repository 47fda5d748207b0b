// A real document over a small defaults file in a folder of its own, the scripted platform,
// and a page built in code that has a field of every kind, a check, a browse and an Edit
// button. Shared by the page tests.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include <filesystem>
#include <memory>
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
    "t_check 1\n"
    "t_list 2\n"
    "t_radio 1\n"
    "t_file \"motd/motd.txt\"\n"
    "t_style 0\n"
    "MASTER master.q2servers.com\n"
    "MAP q2dm1\n";

// A page with one field of every kind, built in code rather than from a form file.
class CTestPage : public CPage {
public:
    static constexpr int kInt = 2001, kFloat = 2002, kText = 2003, kCheck = 2004, kList = 2005,
                         kRadio = 2006, kTrackBar = 2009, kFile = 2010, kBrowse = 2011,
                         kEdit = 2012, kStyle = 2013;

    static const CPageTable& Table() {
        static const CPageTable table{
            .fields =
                {
                    IntField("t_int", kInt, 0, IntRange{0, 20}),
                    FloatField("t_float", kFloat, 0, FloatRange{0, 45}),
                    TextField("t_text", kText, "", TextForm::Quoted, MaxChars{10}),
                    CheckField("t_check", kCheck),
                    ListField("t_list", kList),
                    RadioField("t_radio", kRadio),
                    // Mirrors t_int and is never loaded or stored.
                    TrackBarField("", kTrackBar),
                    TextField("t_file", kFile, "", TextForm::Quoted, std::nullopt),
                    // A list whose selection only marks the page dirty.
                    ListField("t_style", kStyle).NotifyTo(Notify::FieldChanged),
                },
            .emptyFieldChecks = {{"t_file", "File must be given"}},
            .browseButtons = {{.button = kBrowse,
                               .variable = "t_file",
                               .flags = Ofn::ExistingFile,
                               .filter = {"Text Files (*.txt)", "*.txt"},
                               .initialSubdirectory = "motd",
                               .forwardSlashes = true}},
            .editButtons = {{kEdit, "t_file"}},
        };
        return table;
    }

    CTestPage(Platform& platform, const CDirectories& directories)
        : CPage(900, QStringLiteral("Test"), Table(), platform, directories) {}

    int TrackBarPosition() { return IntValueOfControl(kTrackBar); }
    const std::string& FileName() { return TextValue("t_file"); }

protected:
    void SetupForm(QWidget* form) override {
        auto* layout = new QVBoxLayout(form);
        const auto add = [&](QWidget* widget, int number) {
            widget->setObjectName(QStringLiteral("id%1").arg(number));
            layout->addWidget(widget);
        };
        add(new QLineEdit, kInt);
        add(new QLineEdit, kFloat);
        add(new QLineEdit, kText);
        add(new QCheckBox(QStringLiteral("Check")), kCheck);
        auto* list = new QComboBox;
        list->addItems(
            {QStringLiteral("0 - Zero"), QStringLiteral("1 - One"), QStringLiteral("2 - Two")});
        add(list, kList);
        for (int button = 0; button < 3; ++button) {
            add(new QRadioButton(QStringLiteral("Radio %1").arg(button)), kRadio + button);
        }
        auto* trackBar = new QSlider(Qt::Horizontal);
        trackBar->setRange(0, 20);
        add(trackBar, kTrackBar);
        add(new QLineEdit, kFile);
        add(new QPushButton(QStringLiteral("...")), kBrowse);
        add(new QPushButton(QStringLiteral("Edit")), kEdit);
        auto* style = new QComboBox;
        style->addItems({QStringLiteral("0 - Plain"), QStringLiteral("1 - Fancy")});
        add(style, kStyle);
    }
};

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

    // The table's value of `name`.
    std::string Value(std::string_view name) const {
        const int position = m_doc.FindSetting(name);
        EXPECT_GE(position, 0) << name;
        return position < 0 ? "" : m_doc.Table().At(static_cast<std::size_t>(position)).value;
    }

    template <typename Widget = QLineEdit>
    static Widget* ControlOf(const CPage& page, int number) {
        auto* control = qobject_cast<Widget*>(page.Control(number));
        EXPECT_NE(control, nullptr) << "control " << number;
        return control;
    }

    // Replaces the text of an edit box the way a user does: select all, then type.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Delete);
        } else {
            QTest::keyClicks(edit, text);
        }
    }

    // The control loses the focus to another control, as when the user tabs on.
    static void LeaveControl(QWidget* control) {
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(control, &focusOut);
    }

    TempDir m_dir;
    ScriptedPlatform m_platform;
    CDirectories m_directories;
    CCfgwrightDoc m_doc{m_platform, m_directories, m_dir / "skarrow.ini"};
};
