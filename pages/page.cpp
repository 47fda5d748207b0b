// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/page.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "pages/form_accessibility.h"
#include "pages/latin1.h"
#include "settings/setting_help.h"

struct CPage::Enabler {
    QWidget* target;
    std::string variable;
    std::function<bool(int)> condition;
};

CPage::CPage(const PageDescription& description, const PageBehaviour& behaviour, Platform& platform,
             const CDirectories& directories, QWidget* parent)
    : QWidget(parent),
      m_platform(platform),
      m_directories(directories),
      m_description(description),
      m_behaviour(behaviour) {
    for (const SettingDescription& setting : m_description.settings) {
        m_bindings.push_back(MakeBinding(setting, *this));
    }
    m_shown.resize(m_bindings.size());
}

CPage::~CPage() = default;

QString CPage::Caption() const {
    return FromLatin1(m_description.caption);
}

void CPage::AttachDocument(CCfgwrightDoc* pDoc) {
    m_pDoc = pDoc;
    if (m_behaviour.loading == PageLoading::OnAttach) {
        if (m_pForm == nullptr) {
            BuildForm();
        }
        OnInitDialog();
    }
}

void CPage::OnInitDialog() {
    m_bInitialized = true;
    SyncWithDocument(SyncDirection::Load);
}

SyncResult CPage::SyncWithDocument(SyncDirection direction) {
    if (!m_bInitialized) {
        return SyncResult::Skipped;
    }
    if (direction == SyncDirection::Load) {
        for (const auto& binding : m_bindings) {
            LoadSettingValue(m_pDoc->Table(), binding->Setting(), binding->Value());
        }
        ShowValues();
        for (std::size_t i = 0; i < m_bindings.size(); ++i) {
            m_shown[i] = LiveValue(*m_bindings[i]);
        }
        m_bDirty = false;
        // A load comes with a new document or a step of its history: what the status line
        // shows now is the document's.
        m_strStatusOrigin.clear();
        ShowOrigins();
    } else if (m_bDirty && !StoreChanged(false)) {
        return SyncResult::Refused;
    }
    return SyncResult::Done;
}

void CPage::SettleEdits() {
    if (m_bInitialized && m_bDirty) {
        StoreChanged(true);
    }
}

bool CPage::StoreChanged(bool quietly) {
    if (!quietly && !UpdateData(true)) {
        return false;
    }
    // Every value that reads is written in the page's form, the edited ones first: the step's
    // first change is the one the user made.
    std::vector<std::size_t> edited;
    std::vector<std::size_t> others;
    for (std::size_t i = 0; i < m_bindings.size(); ++i) {
        CBinding& binding = *m_bindings[i];
        if (quietly) {
            SettingValue value = binding.Value();
            if (binding.Read(value)) {
                continue;
            }
            binding.Value() = std::move(value);
        }
        std::string text = FormatSettingValue(binding.Setting(), binding.Value());
        if (text != m_shown[i]) {
            m_shown[i] = std::move(text);
            edited.push_back(i);
        } else {
            others.push_back(i);
        }
    }
    const bool allRead = edited.size() + others.size() == m_bindings.size();
    {
        const CCfgwrightDoc::Step step(
            *m_pDoc, edited.size() == 1 ? "Change of " + NameInSteps(*m_bindings[edited.front()])
                                        : std::string());
        // A quiet store that finds no edit writes nothing: the focus passing through the page
        // changes nothing.
        if (!quietly || !edited.empty()) {
            edited.insert(edited.end(), others.begin(), others.end());
        }
        for (const std::size_t i : edited) {
            const CBinding& binding = *m_bindings[i];
            m_pDoc->SetSettingRaw(binding.Setting().name,
                                  FormatSettingValue(binding.Setting(), binding.Value()));
        }
        m_bDirty = !allRead;
    }
    ShowOrigins();
    m_pDoc->UpdateModifiedFlag();
    return allRead;
}

std::string CPage::NameInSteps(const CBinding& binding) const {
    return m_pForm != nullptr ? binding.SpokenName().toStdString()
                              : std::string(SettingName(binding.Setting()));
}

void CPage::Handle(const std::function<void()>& handler, bool endsEdit) {
    ++m_nHandling;
    handler();
    m_bEditEnded = m_bEditEnded || endsEdit;
    if (--m_nHandling == 0 && m_bEditEnded) {
        m_bEditEnded = false;
        if (m_bInitialized && m_pDoc != nullptr) {
            StoreChanged(true);
        }
    }
}

void CPage::EditEnded() {
    Handle([] {}, true);
}

void CPage::EndEditWhenFocusLeaves(QWidget* control) {
    control->installEventFilter(this);
    m_editEndsOnFocusLost.insert(control);
}

void CPage::ForgetTyping(QObject* control) {
    auto* edit = qobject_cast<QLineEdit*>(control);
    const auto binding = std::find_if(m_bindings.begin(), m_bindings.end(),
                                      [edit](const auto& b) { return b->Control() == edit; });
    if (edit == nullptr || binding == m_bindings.end() ||
        LiveValue(**binding) != m_shown[static_cast<std::size_t>(binding - m_bindings.begin())]) {
        return;
    }
    // Setting the text anew empties the box's own undo; the document's history has the edit.
    const ExchangeScope mute(*this);
    edit->setText(edit->text());
}

void CPage::ShowValues() {
    const ExchangeScope mute(*this);
    UpdateData(false);
    OnLoaded();
    UpdateMarks();
}

bool CPage::UpdateData(bool bSaveAndValidate) {
    if (m_pForm == nullptr) {
        return true;
    }
    const ExchangeScope mute(*this);
    for (const auto& binding : m_bindings) {
        if (!bSaveAndValidate) {
            binding->Write();
            continue;
        }
        if (const std::optional<std::string> error = binding->Read(binding->Value())) {
            m_platform.ShowMessage(*error, Mb::Ok | Mb::IconExclamation);
            binding->Control()->setFocus(Qt::OtherFocusReason);
            if (auto* edit = qobject_cast<QLineEdit*>(binding->Control())) {
                edit->selectAll();
            }
            return false;
        }
    }
    if (!bSaveAndValidate) {
        UpdateEnablers();
    }
    return true;
}

void CPage::OnFieldChanged() {
    m_bDirty = true;
    m_pDoc->SetModifiedFlag(true);
    UpdateMarks();
}

void CPage::OnSelectionChanged() {
    UpdateData(true);
    OnFieldChanged();
}

void CPage::OnBitsChanged(const SettingDescription&) {}

QWidget* CPage::Control(std::string_view name) const {
    if (m_pForm == nullptr) {
        return nullptr;
    }
    return m_pForm->findChild<QWidget*>(
        QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

QWidget* CPage::ControlOf(std::string_view variable) const {
    return BindingOf(variable).Control();
}

std::string CPage::CurrentValue(std::string_view variable) const {
    const CBinding& binding = BindingOf(variable);
    if (m_pForm != nullptr && m_bInitialized) {
        return LiveValue(binding);
    }
    std::string value;
    if (m_pDoc != nullptr) {
        m_pDoc->GetSettingString(variable, value, StringForm::Raw);
    }
    return value;
}

std::string CPage::LiveValue(const CBinding& binding) const {
    SettingValue value = binding.Value();
    binding.Read(value);
    return FormatSettingValue(binding.Setting(), value);
}

const SettingValue& CPage::Value(std::string_view variable) const {
    return BindingOf(variable).Value();
}

SettingValue& CPage::MutableValue(std::string_view variable) {
    return BindingOf(variable).Value();
}

QString CPage::Label(std::string_view variable) const {
    return FromLatin1(BindingOf(variable).Setting().label);
}

void CPage::NameInPlace(std::string_view variable, QString where, const QString& what) {
    if (where.endsWith(u':')) {
        where.chop(1);
    }
    Require<QWidget>(variable)->setAccessibleName(where + QStringLiteral(": ") +
                                                  (what.isEmpty() ? Label(variable) : what));
}

void CPage::SetStatusLine(std::string_view text) {
    m_platform.SetStatusLine(text);
    m_strStatusOrigin.clear();
    m_bToldOnFocusLost = m_bInFocusHandler;
}

void CPage::OnFocusLost(QWidget* control, std::function<void()> handler) {
    control->installEventFilter(this);
    m_focusHandlers[control] = std::move(handler);
}

void CPage::WatchFocusLost(QWidget* control, std::function<void()> handler) {
    OnFocusLost(control, std::move(handler));
}

void CPage::OnChange(std::string_view variable, std::function<void()> handler) {
    BindingOf(variable);  // a handler for a setting the page does not have is a fault
    m_changeHandlers[std::string(variable)] = std::move(handler);
}

void CPage::EnableWhen(QWidget* target, std::string_view variable,
                       std::function<bool(int)> condition) {
    BindingOf(variable);
    m_enablers.push_back({target, std::string(variable), std::move(condition)});
}

void CPage::UpdateEnablers() {
    for (const Enabler& enabler : m_enablers) {
        enabler.target->setEnabled(enabler.condition(BindingOf(enabler.variable).State()));
    }
}

void CPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    if (!m_bInitialized && m_pDoc != nullptr && m_behaviour.loading == PageLoading::OnFirstShow) {
        BuildForm();
        OnInitDialog();
    }
    if (m_behaviour.storing == PageStoring::OnShowHide) {
        SyncWithDocument(SyncDirection::Store);
    }
}

void CPage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Only the page's own hiding stores, as when the sheet changes tabs; a window that closes
    // or is minimised leaves pending edits to the document's commit.
    if (!event->spontaneous() && isHidden() && m_behaviour.storing == PageStoring::OnShowHide) {
        SyncWithDocument(SyncDirection::Store);
    }
    // The origin of a control on a page out of sight would tell of nothing shown.
    if (!event->spontaneous() && isHidden() && !m_strStatusOrigin.empty()) {
        SetStatusLine("");
    }
}

bool CPage::eventFilter(QObject* watched, QEvent* event) {
    // The focus coming back from a message box, a menu or another program leaves the status
    // line to what they put there, and so does the focus that moves on from a control whose
    // focus-lost check put a warning there.
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (!std::exchange(m_bToldOnFocusLost, false) && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason) {
            ShowOriginOf(watched);
        }
    }
    if (event->type() == QEvent::FocusOut && !IsExchanging() && !m_bInFocusHandler) {
        // The focus going to a message box, a menu or another program is not leaving the
        // control; reacting to it would start a loop of boxes.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const auto handler = m_focusHandlers.find(watched);
        const bool endsEdit = m_editEndsOnFocusLost.contains(watched);
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            (handler != m_focusHandlers.end() || endsEdit)) {
            m_bInFocusHandler = true;
            Handle(
                [&] {
                    if (handler != m_focusHandlers.end()) {
                        handler->second();
                    }
                },
                endsEdit);
            m_bInFocusHandler = false;
            if (endsEdit) {
                ForgetTyping(watched);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CPage::Fault(const std::string& what) const {
    // A page whose description and form do not match is a fault of the program: it stops at
    // once, the first time the page is built.
    qFatal("page %d: %s", m_description.templateId, what.c_str());
    std::abort();
}

void CPage::BuildForm() {
    // The form is filled while it is hidden and then shown whole, so that a page built while
    // its tab is already visible shows every control at once.
    m_pForm = new QWidget(this);
    m_pForm->setObjectName(QStringLiteral("form"));
    SetupForm(m_pForm);
    for (const auto& binding : m_bindings) {
        binding->Bind();
        // Each control offers its default back from its context menu, and tells where its
        // value comes from when it takes the focus.
        for (QWidget* widget : binding->Controls()) {
            widget->installEventFilter(this);
            widget->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(widget, &QWidget::customContextMenuRequested, this,
                    [this, &binding = *binding, widget](const QPoint& at) {
                        ShowResetMenu(binding, widget, at);
                    });
        }
    }
    for (const auto& binding : m_bindings) {
        ConnectBinding(*binding);
    }
    BindButtons();
    AssignMnemonics(m_pForm, window());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pForm);
    JoinTabOrder(this, m_pForm);
    m_pForm->show();
}

void CPage::ConnectBinding(CBinding& binding) {
    const std::string_view name = binding.Setting().name;
    std::function<void()> handler;
    if (const auto own = m_changeHandlers.find(name); own != m_changeHandlers.end()) {
        handler = own->second;
    } else if (binding.ReadsPageOnChange()) {
        handler = [this] { OnSelectionChanged(); };
    } else {
        handler = [this] { OnFieldChanged(); };
    }
    const bool enables = std::any_of(m_enablers.begin(), m_enablers.end(),
                                     [&](const Enabler& e) { return e.variable == name; });
    binding.Connect([this, handler, enables, ends = binding.EndsOnChange()] {
        Handle(
            [this, &handler, enables] {
                handler();
                if (enables) {
                    UpdateEnablers();
                }
            },
            ends);
    });
}

CBinding& CPage::BindingOf(std::string_view variable) {
    return const_cast<CBinding&>(std::as_const(*this).BindingOf(variable));
}

const CBinding& CPage::BindingOf(std::string_view variable) const {
    const auto binding =
        std::find_if(m_bindings.begin(), m_bindings.end(),
                     [variable](const auto& b) { return b->Setting().name == variable; });
    if (binding == m_bindings.end()) {
        Fault("no setting " + std::string(variable));
    }
    return **binding;
}
