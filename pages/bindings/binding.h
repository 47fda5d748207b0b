// SPDX-License-Identifier: GPL-2.0-or-later
// The binding of one setting to the controls of a page's form: one class per kind of control,
// each moving the value both ways. A binding finds its controls by name (the control is named
// after the variable, its label "<variable>Label"), gives them the texts of the description,
// tells the page of every change, shows the value the page holds and reads it back with the
// setting's checks.
#pragma once

#include <QObject>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/setting.h"
#include "settings/setting_rules.h"

class Platform;

// The page as its bindings see it.
class CBindingHost {
public:
    // The widget named `name` on the page's form, or null.
    virtual QWidget* FindControl(std::string_view name) const = 0;
    // A form that does not match its description is a fault of the program, which stops.
    [[noreturn]] virtual void Fault(const std::string& what) const = 0;
    // The object that the bindings' connections live as long as.
    virtual QObject* Receiver() = 0;
    // True while the page writes or reads its controls: their notifications are muted.
    virtual bool IsExchanging() const = 0;
    // Calls `handler` when `control` loses the focus to another control of the program.
    virtual void WatchFocusLost(QWidget* control, std::function<void()> handler) = 0;
    // An edit of `control` ends when it loses the focus to another control of the program,
    // after the handlers of that.
    virtual void EndEditWhenFocusLeaves(QWidget* control) = 0;
    // An edit ended (a drag of a track bar, a colour chosen): the page stores it as one step.
    virtual void EditEnded() = 0;
    // Reads every control of the page (true when they all read), or writes every value.
    virtual bool ExchangeAll(bool bSaveAndValidate) = 0;
    // The user changed the setting's value.
    virtual void ValueChanged() = 0;
    // A click on a box of a bit set changed its value.
    virtual void BitsChanged(const SettingDescription& setting) = 0;
    virtual Platform& HostPlatform() = 0;
    // The window that the binding's own dialogs belong to.
    virtual QWidget* DialogParent() = 0;

protected:
    ~CBindingHost() = default;
};

class CBinding {
public:
    CBinding(const SettingDescription& setting, CBindingHost& host);
    virtual ~CBinding() = default;
    CBinding(const CBinding&) = delete;
    CBinding& operator=(const CBinding&) = delete;

    const SettingDescription& Setting() const { return m_setting; }
    const SettingValue& Value() const { return m_value; }
    SettingValue& Value() { return m_value; }

    // Finds the controls on the form and gives them the texts of the description: the label
    // names the control, and every control tells its variable and its values.
    void Bind();
    // Sends every change of the controls' state to `notify`: not only clicks, since a screen
    // reader toggles a box without one.
    virtual void Connect(std::function<void()> notify) = 0;
    // Shows the value in the controls.
    virtual void Write() = 0;
    // Reads the controls into `value`, checking as the setting's rules do; the error to show
    // when they do not read.
    virtual std::optional<std::string> Read(SettingValue& value) const = 0;
    // What a condition of the page sees: a check box's 0 or 1, a list's index, a radio group's
    // button; the value itself for the other kinds.
    virtual int State() const;
    // True when a change of the control reads the whole page before marking it (a list).
    virtual bool ReadsPageOnChange() const { return false; }
    // True when each change of the control is a whole edit (a click, a choice); false when
    // the binding tells the host where an edit ends (typing ends when the focus leaves).
    virtual bool EndsOnChange() const { return true; }

    // The control that takes the focus: the edit box, check box or list, a group's first button.
    QWidget* Control() const { return m_pControl; }
    // The controls the user works: a group's buttons, else the control.
    virtual std::vector<QWidget*> Controls() const { return {m_pControl}; }
    // The widgets that show whether the setting differs from its default, each with whether it
    // shows that now: the label, else the controls. `differs` is the setting's own state,
    // `defaultValue` the default as the table keeps it.
    virtual std::vector<std::pair<QWidget*, bool>> Marks(bool differs,
                                                         const std::string& defaultValue) const;
    // The name of the control without its colon: the name the page gave it, else its label.
    QString SpokenName() const;
    // Tells where the value comes from ("set in common.cfg, line 1") after the controls' help,
    // in their tooltips; empty: from nowhere the config names.
    void ShowOrigin(const std::string& origin);
    const std::string& Origin() const { return m_strOrigin; }

protected:
    // Finds the kind's own controls and sets m_pControl.
    virtual void BindControls() = 0;
    // Gives `widget` the setting's tooltip and What's This text.
    void GiveHelp(QWidget* widget) const;
    QWidget* Label() const { return m_pLabel; }
    std::string ChildName(std::string_view suffix) const;

    template <typename Widget>
    Widget* Require(std::string_view name) const;
    // Calls `handler` on `signal` of `sender`, except while the page exchanges data.
    template <typename Sender, typename... Args>
    void Listen(Sender* sender, void (Sender::*signal)(Args...), std::function<void()> handler);

    const SettingDescription& m_setting;
    CBindingHost& m_host;
    SettingValue m_value;
    QWidget* m_pControl = nullptr;

private:
    QString HelpText() const;

    QWidget* m_pLabel = nullptr;
    std::string m_strOrigin;
};

// The binding of the setting's kind of control: the one place that tells the kinds apart.
std::unique_ptr<CBinding> MakeBinding(const SettingDescription& setting, CBindingHost& host);

template <typename Widget>
Widget* CBinding::Require(std::string_view name) const {
    auto* widget = qobject_cast<Widget*>(m_host.FindControl(name));
    if (widget == nullptr) {
        m_host.Fault("no " + std::string(Widget::staticMetaObject.className()) + " named " +
                     std::string(name));
    }
    return widget;
}

template <typename Sender, typename... Args>
void CBinding::Listen(Sender* sender, void (Sender::*signal)(Args...),
                      std::function<void()> handler) {
    QObject::connect(sender, signal, m_host.Receiver(),
                     [&host = m_host, handler = std::move(handler)] {
                         if (!host.IsExchanging()) {
                             handler();
                         }
                     });
}
