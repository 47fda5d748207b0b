// SPDX-License-Identifier: GPL-2.0-or-later
// The settings page: one tab of the page sheet. A page binds the controls of its form to the
// descriptions of its settings, loads them from the document's settings table by variable
// name, marks itself dirty when the user changes a control, and stores them back when it is
// shown or hidden or when the view commits.
//
// Each whole edit reaches the table at once as one step of the document's history, named after
// the setting ("Change of Timelimit"): a click, a choice from a list, a drag of a track bar, a
// file or colour chosen; typing in an edit box when the focus leaves it. A value that does not
// pass its check stays pending until the page is stored.
//
// Controls are found by name: the control that edits a setting is named after its variable
// ("timelimit"), the widget that shows its label is "<variable>Label" (a label, whose buddy
// the control becomes, or a group box), the buttons of a radio group and the boxes of a bit
// set are "<variable>_<n>" (the button's index, the box's bit), an edit box may have a track
// bar "<variable>Slider" kept in step with it, and a hook colour its chooser
// "<variable>Choose". Forms carry the control numbers as the dynamic property "controlId".
//
// Every control has a name for screen readers: its label's, its own text, a name its page
// gives it, or for the buttons and track bars beside a control, what they do for that control
// ("Browse for MOTD File"). Labels, check boxes, radio buttons and buttons carry mnemonics that
// differ on the page and from the window's menu bar.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "document/cfgwright_doc.h"
#include "document/directories.h"
#include "pages/bindings/binding.h"
#include "platform/platform.h"
#include "settings/setting.h"
#include "settings/setting_rules.h"

// The direction of SyncWithDocument.
enum class SyncDirection { Load = 0, Store = 1 };
enum class SyncResult {
    Skipped = 0,  // the page's form was never built: nothing to load or store
    Done = 1,
    Refused = 2,  // a store found a value that fails its check; the user has been told
};

// A check run when an edit box loses the focus: an empty field shows `message` in the status
// line and, when `putBack` is given, takes that value and marks the page dirty.
struct EmptyFieldCheck {
    std::string_view variable;
    std::string_view message;
    const char* putBack = nullptr;
};

// The directories that a page's file names are relative to.
enum class PageDirectory {
    Mod,   // ModDirectory, which ends with a separator
    Game,  // GameDirectory, which does not
};

// The "..." button "<variable>Browse" beside a file-name edit box.
struct BrowseButton {
    std::string_view variable;
    unsigned flags;  // Ofn::ExistingFile or Ofn::NewFile
    FileFilter filter;
    std::string_view initialSubdirectory = {};  // below ModDirectory; empty: ModDirectory itself
    PageDirectory base = PageDirectory::Mod;    // a chosen file under it is kept relative
    bool forwardSlashes = false;                // every backslash becomes a slash
    std::string_view defaultFileName = {};
};

// The "Edit" button "<variable>Edit" that opens the file a field names in the text editor.
struct EditButton {
    std::string_view variable;
    std::string_view failureText = "Couldn't run notepad";
};

// When a page loads and stores.
enum class PageLoading {
    OnAttach,     // the first page: its form exists from the start
    OnFirstShow,  // every other page builds its form and loads when its tab is first shown
};
enum class PageStoring {
    OnShowHide,    // showing or hiding the page stores its pending edits
    OnCommitOnly,  // its edits reach the table with the document's commit only
};

// What a page adds to the binding of its settings, written down as data.
struct PageBehaviour {
    std::vector<EmptyFieldCheck> emptyFieldChecks = {};
    std::vector<BrowseButton> browseButtons = {};
    std::vector<EditButton> editButtons = {};
    PageLoading loading = PageLoading::OnFirstShow;
    PageStoring storing = PageStoring::OnShowHide;
};

class CPage : public QWidget, private CBindingHost {
    Q_OBJECT

public:
    // `description` and `behaviour` must outlive the page. The values start at the page's
    // starting values; the form is not built yet.
    CPage(const PageDescription& description, const PageBehaviour& behaviour, Platform& platform,
          const CDirectories& directories, QWidget* parent = nullptr);
    ~CPage() override;

    const PageDescription& Description() const { return m_description; }
    int TemplateId() const { return m_description.templateId; }
    QString Caption() const;

    // Remembers the document. The first page then loads at once, building its form the first
    // time; every other page builds its form and loads the first time its tab is shown.
    void AttachDocument(CCfgwrightDoc* pDoc);
    // Load: the values and controls from the table; the page is clean. Store: a dirty page
    // reads its controls and writes every value in its form into the table as one step, and
    // is clean again; when a control does not read, the user is told, nothing is written and
    // the page stays dirty.
    SyncResult SyncWithDocument(SyncDirection direction);
    // Stores quietly, as one step, every value whose control reads and changed; the page stays
    // dirty while a control does not read.
    void SettleEdits();
    // false writes every value into its control. true reads the controls in binding order and
    // checks each limit; at the first failure it tells the user, puts the focus on that
    // control and returns false, with the values before it updated and those after it not.
    bool UpdateData(bool bSaveAndValidate);

    // The handlers of the controls' change notifications: a change marks the page dirty; a
    // selection reads every control first.
    void OnFieldChanged();
    void OnSelectionChanged();

    bool IsDirty() const { return m_bDirty; }
    bool IsInitialized() const { return m_bInitialized; }
    // The widget named `name` on the page's form; null before the form is built.
    QWidget* Control(std::string_view name) const;
    // The control that edits `variable` (a group's first button); null before the form is
    // built.
    QWidget* ControlOf(std::string_view variable) const;
    // The value of `variable` as the table would keep it: as its control shows it now once the
    // form is built (what was typed, not yet stored), else from the table.
    std::string CurrentValue(std::string_view variable) const;
    // How many settings of the page differ from their defaults now.
    int ChangedCount() const;
    // Shows in bold, with a mark, the labels of the settings that differ from their defaults;
    // false takes the marks away.
    void SetHighlight(bool on);
    // Puts `variable`'s default into the table and shows it, as one step.
    void ResetToDefault(std::string_view variable);
    // Puts the focus in `variable`'s control and makes it stand out for a moment.
    void FocusSetting(std::string_view variable);
    // Tells in each control's tooltip where its value comes from, as the document has it now
    // ("set in common.cfg, line 1"); the status line tells it when the control takes the focus.
    void ShowOrigins();

    // The value the page holds for `variable`.
    const SettingValue& Value(std::string_view variable) const;
    // The document's index of the installed maps changed (it may be none now).
    virtual void OnMapIndexChanged() {}

signals:
    // What differs from the defaults may have changed: after a load, an edit or a reset.
    void MarksChanged();

protected:
    // Builds the page's form on `form` (setupUi), connects the page's own handlers, and names
    // the controls whose label does not tell them apart (a cell of a grid, a label that repeats
    // on the page).
    virtual void SetupForm(QWidget* form) = 0;
    // Runs once the form exists: the page's own control set-up, then marks the page
    // initialised and loads it. Pages that set up controls do so before calling this.
    virtual void OnInitDialog();
    // After a load has shown every value: sets what the page shows beyond its settings'
    // controls (a caption that follows a value, a box that stands for none of the bits).
    virtual void OnLoaded() {}
    // After a click on a box of the bit set `setting` changed its value.
    virtual void OnBitsChanged(const SettingDescription& setting);

    // The control the page cannot do without: a form that lacks it is a fault of the program,
    // which stops at once.
    template <typename Widget>
    Widget* Require(std::string_view name) const;
    SettingValue& MutableValue(std::string_view variable);
    // The label of `variable` as its description gives it ("Shells:"), for the names that a
    // page composes.
    QString Label(std::string_view variable) const;
    // Tells `variable`'s control apart from its like on the page for screen readers: it is
    // named "where: what" ("Team A: Name:", "Shells: Maximum"), `what` being its own label
    // unless given.
    void NameInPlace(std::string_view variable, QString where, const QString& what = {});
    // Puts `text` on the status line in place of the origin the page may have shown there.
    void SetStatusLine(std::string_view text);

    // Calls `handler` on `signal` of `sender`, except while an exchange runs. An edit that the
    // handler leaves on the page is stored as one step when it returns.
    template <typename Sender, typename... Args>
    void Connect(Sender* sender, void (Sender::*signal)(Args...), std::function<void()> handler);
    // Calls `handler` when `control` loses the focus to another control of the program. One
    // such handler runs at a time, and none while an exchange runs.
    void OnFocusLost(QWidget* control, std::function<void()> handler);
    // Sends the change notification of `variable`'s control to `handler` instead of the
    // handler of its kind. Called from SetupForm.
    void OnChange(std::string_view variable, std::function<void()> handler);
    // Enables `target` while `condition` holds for the state of `variable`'s control (a
    // check box's 0 or 1, a list's index, a radio group's button), after every load and change.
    void EnableWhen(QWidget* target, std::string_view variable, std::function<bool(int)> condition);

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    CCfgwrightDoc* m_pDoc = nullptr;
    bool m_bDirty = false;
    bool m_bInitialized = false;
    Platform& m_platform;
    const CDirectories& m_directories;

private:
    // Mutes the controls' notifications while it lives.
    class ExchangeScope {
    public:
        explicit ExchangeScope(CPage& page) : m_page(page) { ++m_page.m_nExchanging; }
        ~ExchangeScope() { --m_page.m_nExchanging; }
        ExchangeScope(const ExchangeScope&) = delete;
        ExchangeScope& operator=(const ExchangeScope&) = delete;

    private:
        CPage& m_page;
    };
    struct Enabler;

    // CBindingHost
    QWidget* FindControl(std::string_view name) const override { return Control(name); }
    [[noreturn]] void Fault(const std::string& what) const override;
    QObject* Receiver() override { return this; }
    bool IsExchanging() const override { return m_nExchanging > 0; }
    void WatchFocusLost(QWidget* control, std::function<void()> handler) override;
    void EndEditWhenFocusLeaves(QWidget* control) override;
    void EditEnded() override;
    bool ExchangeAll(bool bSaveAndValidate) override { return UpdateData(bSaveAndValidate); }
    void ValueChanged() override { OnFieldChanged(); }
    void BitsChanged(const SettingDescription& setting) override { OnBitsChanged(setting); }
    Platform& HostPlatform() override { return m_platform; }
    QWidget* DialogParent() override { return this; }

    // Runs a handler of the user's action; the edit it ended is stored when the outermost
    // handler returns, so that one action is one step.
    void Handle(const std::function<void()>& handler, bool endsEdit);
    // Writes the values whose controls read and changed since the last load or store into the
    // table as one step; false when a control did not read.
    bool StoreChanged(bool quietly);
    void BuildForm();
    // Gives the browse and Edit buttons their names and actions.
    void BindButtons();
    void ConnectBinding(CBinding& binding);
    // Shows the values in the controls, then what the page shows beyond them.
    void ShowValues();
    std::string LiveValue(const CBinding& binding) const;
    // The name of `binding`'s setting in the names of steps: "Timelimit" in "Change of
    // Timelimit".
    std::string NameInSteps(const CBinding& binding) const;
    // Takes the typing of `control`, an edit box whose edit was stored, out of its own undo.
    void ForgetTyping(QObject* control);
    // The changed-setting marks and the reset menu.
    bool Differs(const CBinding& binding) const;
    std::string DefaultValue(const CBinding& binding) const;
    void UpdateMarks();
    void ShowResetMenu(const CBinding& binding, QWidget* widget, const QPoint& position);
    void UpdateEnablers();
    // Shows the origin of the value of `control`, which took the focus, on the status line;
    // takes the origin the page showed there away when it has none.
    void ShowOriginOf(const QObject* control);
    // The browse and Edit buttons, and the checks of empty fields.
    void CheckNotEmpty(const EmptyFieldCheck& check);
    void Browse(const BrowseButton& button);
    void OpenInEditor(const EditButton& button);
    CBinding& BindingOf(std::string_view variable);
    const CBinding& BindingOf(std::string_view variable) const;

    const PageDescription& m_description;
    const PageBehaviour& m_behaviour;
    std::vector<std::unique_ptr<CBinding>> m_bindings;  // in binding order
    // What each binding's controls read at the last load or store, as the table would keep it.
    std::vector<std::string> m_shown;
    std::map<std::string, std::function<void()>, std::less<>> m_changeHandlers;
    std::vector<Enabler> m_enablers;
    QWidget* m_pForm = nullptr;
    int m_nExchanging = 0;
    bool m_bHighlight = true;
    bool m_bInFocusHandler = false;
    std::map<const QObject*, std::function<void()>> m_focusHandlers;
    std::set<const QObject*> m_editEndsOnFocusLost;
    int m_nHandling = 0;
    bool m_bEditEnded = false;
    // The origin the page last put on the status line, while it is there as far as the page
    // knows.
    std::string m_strStatusOrigin;
    // A focus-lost handler put its text on the status line: the control that takes the focus
    // next leaves it there.
    bool m_bToldOnFocusLost = false;
};

template <typename Widget>
Widget* CPage::Require(std::string_view name) const {
    auto* widget = qobject_cast<Widget*>(Control(name));
    if (widget == nullptr) {
        Fault("no " + std::string(Widget::staticMetaObject.className()) + " named " +
              std::string(name));
    }
    return widget;
}

template <typename Sender, typename... Args>
void CPage::Connect(Sender* sender, void (Sender::*signal)(Args...),
                    std::function<void()> handler) {
    connect(sender, signal, this, [this, handler = std::move(handler)] {
        if (m_nExchanging == 0) {
            Handle(
                [this, &handler] {
                    handler();
                    m_bEditEnded = m_bEditEnded || m_bDirty;
                },
                false);
        }
    });
}
