// The settings page: one tab of the page sheet. A page keeps its own typed fields, described by
// its CPageTable, binds them to the controls of its form, loads them from the document's
// settings table by variable name, marks itself dirty when the user changes a control, and
// stores its fields back when it is shown or hidden or when the view commits.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/cfgwright_doc.h"
#include "document/directories.h"
#include "pages/page_fields.h"
#include "platform/platform.h"

class QRadioButton;

// The control numbered `number` below `root`: the widget named "id<number>", or null.
QWidget* FindControl(const QWidget* root, int number);

class CPage : public QWidget {
    Q_OBJECT

public:
    // `table` describes the page and must outlive it. The fields start at the table's
    // defaults; the form is not built yet.
    CPage(int nTemplate, QString caption, const CPageTable& table, Platform& platform,
          const CDirectories& directories, QWidget* parent = nullptr);

    int TemplateId() const { return m_nTemplate; }
    const QString& Caption() const { return m_strCaption; }

    // Remembers the document. The first page then loads at once, building its form the first
    // time; every other page builds its form and loads the first time its tab is shown.
    void AttachDocument(CCfgwrightDoc* pDoc);
    // 0 loads the fields and controls from the table (the dirty flag stays as it is); 1 stores
    // a dirty page into the table and clears the flag. A page whose form was never built does
    // nothing and returns 0; otherwise 1.
    int SyncWithDocument(int direction);
    // false writes every field into its control. true reads the controls in binding order and
    // checks each limit; at the first failure it tells the user, puts the focus on that
    // control and returns false, with the fields before it updated and those after it not.
    bool UpdateData(bool bSaveAndValidate);

    // The handlers of the controls' change notifications.
    void OnFieldChanged();
    void OnSelectionChanged();

    bool IsDirty() const { return m_bDirty; }
    bool IsInitialized() const { return m_bInitialized; }
    // The control numbered `number` on the page's form; null before the form is built.
    QWidget* Control(int number) const;
    // The same, for a control the page cannot do without: a form that lacks it is a fault of
    // the program, which stops at once.
    QWidget* RequireControl(int number) const;

protected:
    // Builds the page's form on `form` (setupUi) and connects the page's own handlers.
    virtual void SetupForm(QWidget* form) = 0;
    // Runs once the form exists: the page's own control set-up, then marks the page
    // initialised and loads it. Pages that set up controls do so before calling this.
    virtual void OnInitDialog();
    // Sets, during a load, the controls that no field is bound to.
    virtual void LoadUnboundControls() {}

    // A text field's current value.
    std::string& TextValue(std::string_view variable);
    // The current value of a number field that only mirrors control `control`.
    int& IntValueOfControl(int control);

    // Calls `handler` on `signal` of control `number`, except while an exchange runs.
    template <typename Sender, typename... Args>
    void Connect(int number, void (Sender::*signal)(Args...), std::function<void()> handler);
    // Calls `handler` when control `number` loses the focus to another control of the program.
    // One such handler runs at a time, and none while an exchange runs.
    void OnFocusLost(int number, std::function<void()> handler);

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
    class ExchangeScope;

    struct Binding {
        QWidget* control = nullptr;
        std::vector<QRadioButton*> radios;  // a radio group's buttons in index order
    };

    void BuildForm();
    void BindControls();
    void WriteControl(std::size_t index);
    std::optional<std::string> ReadControl(std::size_t index);
    void CheckNotEmpty(const EmptyFieldCheck& check);
    void Browse(const BrowseButton& button);
    void OpenInEditor(const EditButton& button);
    std::size_t IndexOf(std::string_view variable) const;
    std::vector<std::size_t> Order(const std::vector<std::string_view>& names) const;
    bool IsExchanging() const { return m_nExchanging > 0; }

    const int m_nTemplate;
    const QString m_strCaption;
    const CPageTable& m_table;
    std::vector<FieldValue> m_values;
    std::vector<Binding> m_bindings;
    std::vector<std::size_t> m_loadOrder;
    std::vector<std::size_t> m_storeOrder;
    QWidget* m_pForm = nullptr;
    int m_nExchanging = 0;
    bool m_bInFocusHandler = false;
    std::map<const QObject*, std::function<void()>> m_focusHandlers;
};

template <typename Sender, typename... Args>
void CPage::Connect(int number, void (Sender::*signal)(Args...), std::function<void()> handler) {
    auto* sender = qobject_cast<Sender*>(RequireControl(number));
    if (sender == nullptr) {
        qFatal("control %d is not of the kind its handler expects", number);
    }
    connect(sender, signal, this, [this, handler = std::move(handler)] {
        if (!IsExchanging()) {
            handler();
        }
    });
}
