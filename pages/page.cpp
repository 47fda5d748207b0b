// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/page.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "pages/hook_color_dialog.h"
#include "pages/latin1.h"
#include "pages/page_paths.h"
#include "settings/hook_color.h"
#include "settings/setting_help.h"
#include "settings/setting_search.h"

namespace {

const FileFilter kAllFiles{"All Files (*.*)", "*.*"};

// A description's text as a label or a button shows it: an '&' of its own is no mnemonic.
QString ShownText(std::string_view text) {
    return FromLatin1(text).replace(u'&', QStringLiteral("&&"));
}

// The letter that Alt goes with in `text` ("&File": 'F'), upper case; none when it has none.
QChar MnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'&') {
            if (text[i + 1] != u'&') {
                return text[i + 1].toUpper();
            }
            ++i;
        }
    }
    return {};
}

// Puts a mnemonic into `text` on a letter not in `used`: the first letter of a word when one
// is free, else any letter. Returns the letter, or none when every letter is taken.
QChar AddMnemonic(QString& text, const std::set<QChar>& used) {
    for (const bool wordStart : {true, false}) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar letter = text[i].toUpper();
            if (letter < u'A' || letter > u'Z' || used.contains(letter) ||
                (wordStart && i > 0 && text[i - 1].isLetterOrNumber())) {
                continue;
            }
            text.insert(i, u'&');
            return letter;
        }
    }
    return {};
}

// The characters an edit box accepts: the setting's limit, but never fewer than the box holds,
// so that a longer value from the table or a file dialog is shown whole and the user can only
// shorten it.
void CapLength(QLineEdit* edit, int limit, qsizetype length) {
    edit->setMaxLength(static_cast<int>(std::max<qsizetype>(limit, length)));
}

std::string Child(std::string_view variable, std::string_view suffix) {
    return std::string(variable) + std::string(suffix);
}

}  // namespace

// The controls bound to one setting, and the value the page holds for it.
struct CPage::Field {
    const SettingDescription* setting = nullptr;
    SettingValue value;
    QWidget* control = nullptr;             // edit box, check box, list; null for groups
    std::vector<QAbstractButton*> buttons;  // a radio group's buttons, or a bit set's boxes
    QAbstractSlider* slider = nullptr;      // a track bar kept in step with the edit box
};

struct CPage::Enabler {
    QWidget* target;
    std::string variable;
    std::function<bool(int)> condition;
};

// Mutes the controls' notifications while it lives.
class CPage::ExchangeScope {
public:
    explicit ExchangeScope(CPage& page) : m_page(page) { ++m_page.m_nExchanging; }
    ~ExchangeScope() { --m_page.m_nExchanging; }
    ExchangeScope(const ExchangeScope&) = delete;
    ExchangeScope& operator=(const ExchangeScope&) = delete;

private:
    CPage& m_page;
};

CPage::CPage(const PageDescription& description, const PageBehaviour& behaviour, Platform& platform,
             const CDirectories& directories, QWidget* parent)
    : QWidget(parent),
      m_platform(platform),
      m_directories(directories),
      m_description(description),
      m_behaviour(behaviour) {
    for (const SettingDescription& setting : m_description.settings) {
        Field& field = m_fields.emplace_back();
        field.setting = &setting;
        field.value = InitialSettingValue(setting);
    }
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
        const ExchangeScope mute(*this);
        for (Field& field : m_fields) {
            LoadSettingValue(m_pDoc->Table(), *field.setting, field.value);
        }
        UpdateData(false);
        OnLoaded();
        UpdateMarks();
    } else if (m_bDirty) {
        if (!UpdateData(true)) {
            return SyncResult::Refused;
        }
        for (const Field& field : m_fields) {
            m_pDoc->SetSettingRaw(field.setting->name,
                                  FormatSettingValue(*field.setting, field.value));
        }
        m_bDirty = false;
    }
    return SyncResult::Done;
}

bool CPage::UpdateData(bool bSaveAndValidate) {
    if (m_pForm == nullptr) {
        return true;
    }
    const ExchangeScope mute(*this);
    for (Field& field : m_fields) {
        if (!bSaveAndValidate) {
            WriteControl(field);
            continue;
        }
        if (const std::optional<std::string> error = ReadControl(field)) {
            m_platform.ShowMessage(*error, Mb::Ok | Mb::IconExclamation);
            field.control->setFocus(Qt::OtherFocusReason);
            if (auto* edit = qobject_cast<QLineEdit*>(field.control)) {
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

const SettingValue& CPage::Value(std::string_view variable) const {
    return FieldOf(variable).value;
}

SettingValue& CPage::MutableValue(std::string_view variable) {
    return FieldOf(variable).value;
}

QString CPage::Label(std::string_view variable) const {
    return FromLatin1(FieldOf(variable).setting->label);
}

void CPage::NameInPlace(std::string_view variable, QString where, const QString& what) {
    if (where.endsWith(u':')) {
        where.chop(1);
    }
    Require<QWidget>(variable)->setAccessibleName(where + QStringLiteral(": ") +
                                                  (what.isEmpty() ? Label(variable) : what));
}

void CPage::OnFocusLost(QWidget* control, std::function<void()> handler) {
    control->installEventFilter(this);
    m_focusHandlers[control] = std::move(handler);
}

void CPage::OnChange(std::string_view variable, std::function<void()> handler) {
    FieldOf(variable);  // a handler for a setting the page does not have is a fault
    m_changeHandlers[std::string(variable)] = std::move(handler);
}

void CPage::EnableWhen(QWidget* target, std::string_view variable,
                       std::function<bool(int)> condition) {
    FieldOf(variable);
    m_enablers.push_back({target, std::string(variable), std::move(condition)});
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
}

bool CPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !IsExchanging() && !m_bInFocusHandler) {
        // The focus going to a message box, a menu or another program is not leaving the
        // control; reacting to it would start a loop of boxes.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const auto handler = m_focusHandlers.find(watched);
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            handler != m_focusHandlers.end()) {
            m_bInFocusHandler = true;
            handler->second();
            m_bInFocusHandler = false;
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
    for (Field& field : m_fields) {
        BindField(field);
    }
    for (Field& field : m_fields) {
        ConnectField(field);
    }
    for (const EmptyFieldCheck& check : m_behaviour.emptyFieldChecks) {
        OnFocusLost(FieldOf(check.variable).control, [this, &check] { CheckNotEmpty(check); });
    }
    // A button beside a control says what it does for that control: "..." alone says nothing.
    const auto name = [](QWidget* button, const QString& text) {
        if (button->accessibleName().isEmpty()) {
            button->setAccessibleName(text);
        }
    };
    for (const BrowseButton& button : m_behaviour.browseButtons) {
        auto* browse = Require<QAbstractButton>(Child(button.variable, "Browse"));
        name(browse, tr("Browse for %1").arg(SpokenName(FieldOf(button.variable))));
        Connect(browse, &QAbstractButton::clicked, [this, &button] { Browse(button); });
    }
    for (const EditButton& button : m_behaviour.editButtons) {
        auto* edit = Require<QAbstractButton>(Child(button.variable, "Edit"));
        name(edit, tr("Edit %1").arg(SpokenName(FieldOf(button.variable))));
        Connect(edit, &QAbstractButton::clicked, [this, &button] { OpenInEditor(button); });
    }
    for (const Field& field : m_fields) {
        if (field.slider != nullptr) {
            name(field.slider, SpokenName(field));
        }
        if (field.setting->kind == SettingKind::HookColor) {
            name(Require<QAbstractButton>(Child(field.setting->name, "Choose")),
                 tr("Choose %1").arg(SpokenName(field)));
        }
    }
    AssignMnemonics();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pForm);
    JoinTabOrder();
    m_pForm->show();
}

QString CPage::SpokenName(const Field& field) const {
    QString name = field.control->accessibleName();
    if (name.isEmpty()) {
        name = FromLatin1(field.setting->label);
    }
    while (name.endsWith(u':') || name.endsWith(u' ')) {
        name.chop(1);
    }
    return name;
}

void CPage::AssignMnemonics() {
    // Alt with a letter of the menu bar opens its menu: those letters are left to it.
    std::set<QChar> used;
    for (const QMenuBar* bar : window()->findChildren<QMenuBar*>()) {
        for (const QAction* action : bar->actions()) {
            used.insert(MnemonicOf(action->text()));
        }
    }
    // The texts that can carry one, in tab order: the label of each control, and each button.
    std::vector<QWidget*> carriers;
    const QList<QLabel*> labels = m_pForm->findChildren<QLabel*>();
    for (QWidget* widget = m_pForm->nextInFocusChain(); widget != m_pForm;
         widget = widget->nextInFocusChain()) {
        if (!m_pForm->isAncestorOf(widget)) {
            continue;
        }
        if (qobject_cast<QAbstractButton*>(widget) != nullptr) {
            carriers.push_back(widget);
        }
        for (QLabel* label : labels) {
            if (label->buddy() == widget) {
                carriers.push_back(label);
            }
        }
    }
    const auto textOf = [](QWidget* widget) {
        auto* label = qobject_cast<QLabel*>(widget);
        return label != nullptr ? label->text() : static_cast<QAbstractButton*>(widget)->text();
    };
    // A mnemonic that the form gives keeps its letter.
    for (QWidget* carrier : carriers) {
        used.insert(MnemonicOf(textOf(carrier)));
    }
    for (QWidget* carrier : carriers) {
        QString text = textOf(carrier);
        if (!MnemonicOf(text).isNull()) {
            continue;
        }
        used.insert(AddMnemonic(text, used));
        if (auto* label = qobject_cast<QLabel*>(carrier)) {
            label->setText(text);
        } else {
            static_cast<QAbstractButton*>(carrier)->setText(text);
        }
    }
}

void CPage::JoinTabOrder() {
    // The form's widgets joined the window's tab order at its end, behind whatever follows the
    // sheet. They go right after the last control that comes before the page (the tab bar), so
    // that Tab leads from the tab bar into the page and from the page on out of the sheet.
    QWidget* previous = previousInFocusChain();
    while (previous != this && (previous->focusPolicy() == Qt::NoFocus || isAncestorOf(previous))) {
        previous = previous->previousInFocusChain();
    }
    if (previous == this) {
        return;  // nothing comes before the page: its form is in place
    }
    std::vector<QWidget*> controls;
    for (QWidget* widget = m_pForm->nextInFocusChain(); widget != m_pForm;
         widget = widget->nextInFocusChain()) {
        if (m_pForm->isAncestorOf(widget) && widget->focusPolicy() != Qt::NoFocus) {
            controls.push_back(widget);
        }
    }
    for (QWidget* control : controls) {
        setTabOrder(previous, control);
        previous = control;
    }
}

// Finds the setting's controls on the form and gives them the texts of its description.
void CPage::BindField(Field& field) {
    const SettingDescription& setting = *field.setting;
    QWidget* labelWidget = Control(Child(setting.name, "Label"));
    switch (setting.kind) {
        case SettingKind::Check:
            field.control = Require<QCheckBox>(setting.name);
            static_cast<QCheckBox*>(field.control)->setText(ShownText(setting.label));
            break;
        case SettingKind::List:
        case SettingKind::Weapon: {
            auto* list = Require<QComboBox>(setting.name);
            list->clear();
            for (const std::string_view item : setting.items) {
                list->addItem(FromLatin1(item));
            }
            for (const Choice& choice : setting.choices) {
                list->addItem(FromLatin1(choice.label));
            }
            field.control = list;
            break;
        }
        case SettingKind::Radio:
        case SettingKind::BitSet: {
            // A group is given by its buttons, one for each item or bit of the description.
            const bool radio = setting.kind == SettingKind::Radio;
            const std::size_t count = radio ? setting.items.size() : setting.bits.size();
            for (std::size_t i = 0; i < count; ++i) {
                const int suffix = radio ? static_cast<int>(i) : setting.bits[i].bit;
                auto* button =
                    Require<QAbstractButton>(Child(setting.name, "_") + std::to_string(suffix));
                button->setText(ShownText(radio ? setting.items[i] : setting.bits[i].label));
                field.buttons.push_back(button);
            }
            if (radio) {
                // The group's buttons exclude one another, whatever else shares their parent.
                auto* group = new QButtonGroup(m_pForm);
                for (QAbstractButton* button : field.buttons) {
                    button->setAutoExclusive(false);
                    group->addButton(button);
                }
                group->setExclusive(true);
            }
            field.control = field.buttons.empty() ? nullptr : field.buttons.front();
            if (field.control == nullptr) {
                Fault(std::string(setting.name) + " has no buttons");
            }
            break;
        }
        case SettingKind::Int:
        case SettingKind::Real:
        case SettingKind::Text:
        case SettingKind::HookColor: {
            auto* edit = Require<QLineEdit>(setting.name);
            if (const auto* chars = std::get_if<MaxChars>(&setting.limit)) {
                const int limit = chars->count;
                CapLength(edit, limit, 0);
                connect(edit, &QLineEdit::textChanged, edit, [edit, limit](const QString& text) {
                    CapLength(edit, limit, text.size());
                });
            }
            field.control = edit;
            field.slider = qobject_cast<QAbstractSlider*>(Control(Child(setting.name, "Slider")));
            if (field.slider != nullptr) {
                const auto* range = std::get_if<IntRange>(&setting.limit);
                if (setting.kind != SettingKind::Int || range == nullptr) {
                    Fault(std::string(setting.name) + ": a track bar needs a whole-number range");
                }
                field.slider->setRange(range->min, range->max);
            }
            break;
        }
    }
    // Each control offers its default back from its context menu.
    std::vector<QWidget*> controls(field.buttons.begin(), field.buttons.end());
    if (field.buttons.empty()) {
        controls.push_back(field.control);
    }
    for (QWidget* widget : controls) {
        widget->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(widget, &QWidget::customContextMenuRequested, this,
                [this, &field, widget](const QPoint& at) { ShowResetMenu(field, widget, at); });
    }
    // Each control tells its variable and its values: in a tooltip, and in What's This mode.
    const QString tip = FromLatin1(std::string(setting.name) + ": " + SettingValuesText(setting));
    const QString whatsThis = FromLatin1(SettingWhatsThis(setting));
    std::vector<QWidget*> shown(field.buttons.begin(), field.buttons.end());
    shown.insert(shown.end(), {field.control, field.slider, labelWidget});
    for (QWidget* widget : shown) {
        if (widget != nullptr) {
            widget->setToolTip(tip);
            widget->setWhatsThis(whatsThis);
        }
    }
    // The label names the control for the keyboard and for screen readers.
    if (auto* text = qobject_cast<QLabel*>(labelWidget)) {
        text->setText(ShownText(setting.label));
        text->setBuddy(field.control);
    } else if (auto* group = qobject_cast<QGroupBox*>(labelWidget)) {
        group->setTitle(ShownText(setting.label));
    } else if (labelWidget == nullptr) {
        if (field.control->accessibleName().isEmpty()) {
            field.control->setAccessibleName(FromLatin1(setting.label));
        }
    } else {
        Fault(std::string(setting.name) + "Label is neither a label nor a group box");
    }
}

void CPage::ConnectField(Field& field) {
    const SettingDescription& setting = *field.setting;
    std::function<void()> handler;
    if (const auto own = m_changeHandlers.find(setting.name); own != m_changeHandlers.end()) {
        handler = own->second;
    } else if (setting.kind == SettingKind::List || setting.kind == SettingKind::Weapon) {
        handler = [this] { OnSelectionChanged(); };
    } else {
        handler = [this] { OnFieldChanged(); };
    }
    const bool enables = std::any_of(m_enablers.begin(), m_enablers.end(),
                                     [&](const Enabler& e) { return e.variable == setting.name; });
    auto notify = [this, handler, enables] {
        handler();
        if (enables) {
            UpdateEnablers();
        }
    };
    // A box or a button tells of every change of its state, not only of clicks: a screen reader
    // toggles it without one.
    switch (setting.kind) {
        case SettingKind::Check:
            Connect(static_cast<QAbstractButton*>(field.control), &QAbstractButton::toggled,
                    notify);
            return;
        case SettingKind::List:
        case SettingKind::Weapon:
            Connect(static_cast<QComboBox*>(field.control), &QComboBox::currentIndexChanged,
                    notify);
            return;
        case SettingKind::Radio:
            for (QAbstractButton* button : field.buttons) {
                // The button that is checked tells; the one that lost its check does not.
                Connect(button, &QAbstractButton::toggled, [button, notify] {
                    if (button->isChecked()) {
                        notify();
                    }
                });
            }
            return;
        case SettingKind::BitSet:
            for (std::size_t i = 0; i < field.buttons.size(); ++i) {
                QAbstractButton* box = field.buttons[i];
                const int bit = setting.bits[i].bit;
                Connect(box, &QAbstractButton::toggled,
                        [this, &field, box, bit] { OnBitClicked(field, bit, box->isChecked()); });
            }
            return;
        case SettingKind::Int:
        case SettingKind::Real:
        case SettingKind::Text:
        case SettingKind::HookColor:
            break;
    }
    auto* edit = static_cast<QLineEdit*>(field.control);
    Connect(edit, &QLineEdit::textChanged, notify);
    if (field.slider != nullptr) {
        QAbstractSlider* slider = field.slider;
        // The track bar writes its position into the edit box, whose change marks the page
        // dirty; a number typed within the track bar's range moves it.
        Connect(slider, &QAbstractSlider::valueChanged,
                [edit, slider] { edit->setText(QString::number(slider->value())); });
        connect(edit, &QLineEdit::textChanged, slider, [slider](const QString& text) {
            bool ok = false;
            const int number = text.trimmed().toInt(&ok);
            if (ok && number >= slider->minimum() && number <= slider->maximum()) {
                const QSignalBlocker quiet(slider);
                slider->setValue(number);
            }
        });
    }
    if (setting.kind == SettingKind::HookColor) {
        Connect(Require<QAbstractButton>(Child(setting.name, "Choose")), &QAbstractButton::clicked,
                [this, &field] { ChooseHookColor(field); });
        OnFocusLost(edit, [this, &field] { CheckHookColor(field); });
    }
}

void CPage::WriteControl(Field& field) {
    const SettingDescription& setting = *field.setting;
    switch (setting.kind) {
        case SettingKind::Check:
            static_cast<QAbstractButton*>(field.control)
                ->setChecked(std::get<int>(field.value) != 0);
            return;
        case SettingKind::List: {
            auto* list = static_cast<QComboBox*>(field.control);
            const int item = std::get<int>(field.value);
            list->setCurrentIndex(item >= 0 && item < list->count() ? item : -1);
            return;
        }
        case SettingKind::Weapon:
            // A value that names no weapon shows no choice and is kept as it is.
            static_cast<QComboBox*>(field.control)
                ->setCurrentIndex(WeaponChoiceIndex(setting, std::get<int>(field.value)));
            return;
        case SettingKind::Radio: {
            const int checked = std::get<int>(field.value);
            QButtonGroup* group = field.buttons.front()->group();
            group->setExclusive(false);
            for (std::size_t i = 0; i < field.buttons.size(); ++i) {
                field.buttons[i]->setChecked(std::cmp_equal(i, checked));
            }
            group->setExclusive(true);
            return;
        }
        case SettingKind::BitSet: {
            const auto total = static_cast<unsigned>(std::get<int>(field.value));
            for (std::size_t i = 0; i < field.buttons.size(); ++i) {
                field.buttons[i]->setChecked(((total >> setting.bits[i].bit) & 1U) != 0);
            }
            ShowBitTotal(field);
            return;
        }
        case SettingKind::Int:
        case SettingKind::Real:
        case SettingKind::Text:
        case SettingKind::HookColor:
            break;
    }
    auto* edit = static_cast<QLineEdit*>(field.control);
    const QString text = FromLatin1(SettingValueText(setting, field.value));
    if (const auto* chars = std::get_if<MaxChars>(&setting.limit)) {
        CapLength(edit, chars->count, text.size());
    }
    edit->setText(text);
    if (field.slider != nullptr) {
        const int number = std::get<int>(field.value);
        if (number >= field.slider->minimum() && number <= field.slider->maximum()) {
            field.slider->setValue(number);
        }
    }
}

std::optional<std::string> CPage::ReadControl(Field& field) {
    return ReadInto(field, field.value);
}

std::optional<std::string> CPage::ReadInto(const Field& field, SettingValue& value) const {
    const SettingDescription& setting = *field.setting;
    switch (setting.kind) {
        case SettingKind::Check:
        case SettingKind::List:
        case SettingKind::Radio:
            value = ControlState(field);
            return std::nullopt;
        case SettingKind::Weapon: {
            // Only a choice the user made changes the value: a value that names no weapon, or
            // more than one, is kept while the list shows what it showed after the load.
            const int index = ControlState(field);
            if (index >= 0 && index < static_cast<int>(setting.choices.size()) &&
                index != WeaponChoiceIndex(setting, std::get<int>(value))) {
                value = setting.choices[static_cast<std::size_t>(index)].value;
            }
            return std::nullopt;
        }
        case SettingKind::BitSet:
            return std::nullopt;  // every click updates the value
        case SettingKind::Int:
        case SettingKind::Real:
        case SettingKind::Text:
        case SettingKind::HookColor:
            break;
    }
    const QString text = static_cast<QLineEdit*>(field.control)->text();
    // The game shows one byte a character: text is kept as Latin-1.
    const auto beyond =
        std::find_if(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
    if (beyond != text.end()) {
        return "The character \"" + QString(*beyond).toStdString() +
               "\" can't be stored: the game shows only Latin-1 characters.";
    }
    const QByteArray bytes = text.toLatin1();
    return ReadSettingText(setting, std::string_view(bytes.constData(), bytes.size()), value);
}

std::string CPage::LiveValue(const Field& field) const {
    SettingValue value = field.value;
    ReadInto(field, value);
    return FormatSettingValue(*field.setting, value);
}

std::string CPage::DefaultValue(const Field& field) const {
    const SettingsTable& defaults = m_pDoc->Defaults();
    const int position = defaults.FindSetting(field.setting->name);
    return position < 0 ? std::string() : defaults.At(static_cast<std::size_t>(position)).value;
}

bool CPage::Differs(const Field& field) const {
    return m_pDoc != nullptr && m_pDoc->Defaults().FindSetting(field.setting->name) >= 0 &&
           DiffersFromDefault(*field.setting, CurrentValue(field.setting->name),
                              DefaultValue(field));
}

QWidget* CPage::ControlOf(std::string_view variable) const {
    return FieldOf(variable).control;
}

std::string CPage::CurrentValue(std::string_view variable) const {
    const Field& field = FieldOf(variable);
    if (m_pForm != nullptr && m_bInitialized) {
        return LiveValue(field);
    }
    std::string value;
    if (m_pDoc != nullptr) {
        m_pDoc->GetSettingString(variable, value, StringForm::Raw);
    }
    return value;
}

int CPage::ChangedCount() const {
    return static_cast<int>(std::count_if(m_fields.begin(), m_fields.end(),
                                          [this](const Field& f) { return Differs(f); }));
}

void CPage::SetHighlight(bool on) {
    m_bHighlight = on;
    UpdateMarks();
}

void CPage::UpdateMarks() {
    if (m_pForm == nullptr) {
        return;
    }
    // A changed setting's label turns bold and takes the selection colour; the text stays as
    // it is. (Fonts and palettes, not style sheets: a first style sheet costs start-up dearly.)
    const auto mark = [](QWidget* widget, bool on) {
        if (widget == nullptr || widget->font().bold() == on) {
            return;
        }
        QFont font = widget->font();
        font.setBold(on);
        widget->setFont(font);
        QPalette palette = widget->parentWidget()->palette();
        if (on) {
            const QColor color = palette.color(QPalette::Highlight);
            palette.setColor(QPalette::WindowText, color);
            palette.setColor(QPalette::ButtonText, color);
        }
        widget->setPalette(palette);
    };
    for (const Field& field : m_fields) {
        const SettingDescription& setting = *field.setting;
        const bool differs = m_bHighlight && Differs(field);
        if (setting.kind == SettingKind::BitSet) {
            // Each box whose bit is not as in the defaults.
            const auto now = static_cast<unsigned>(std::get<int>(field.value));
            const auto before = static_cast<unsigned>(ParseLeadingInt(DefaultValue(field)));
            for (std::size_t i = 0; i < field.buttons.size(); ++i) {
                const unsigned bit = 1U << setting.bits[i].bit;
                mark(field.buttons[i], m_bHighlight && ((now ^ before) & bit) != 0);
            }
            continue;
        }
        auto* label = qobject_cast<QLabel*>(Control(Child(setting.name, "Label")));
        if (label != nullptr) {
            mark(label, differs);
        } else if (field.buttons.empty()) {
            mark(field.control, differs);
        } else {
            for (QAbstractButton* button : field.buttons) {
                mark(button, differs);
            }
        }
    }
    emit MarksChanged();
}

void CPage::ResetToDefault(std::string_view variable) {
    Field& field = FieldOf(variable);
    if (!m_pDoc->ResetSettingToDefault(variable)) {
        return;
    }
    LoadSettingValue(m_pDoc->Table(), *field.setting, field.value);
    if (m_pForm != nullptr) {
        const ExchangeScope mute(*this);
        WriteControl(field);
        UpdateEnablers();
    }
    UpdateMarks();
}

void CPage::ShowResetMenu(Field& field, QWidget* widget, const QPoint& position) {
    auto* edit = qobject_cast<QLineEdit*>(widget);
    QMenu* menu = edit != nullptr ? edit->createStandardContextMenu() : new QMenu(widget);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (!menu->isEmpty()) {
        menu->addSeparator();
    }
    std::string shown = std::string(Unquoted(DefaultValue(field)));
    QAction* reset = menu->addAction(tr("Reset to Default (%1)").arg(FromLatin1(shown)));
    reset->setObjectName(QStringLiteral("resetToDefault"));
    reset->setEnabled(Differs(field));
    const std::string variable(field.setting->name);
    connect(reset, &QAction::triggered, this, [this, variable] { ResetToDefault(variable); });
    menu->popup(widget->mapToGlobal(position));
}

void CPage::FocusSetting(std::string_view variable) {
    QWidget* control = ControlOf(variable);
    if (control == nullptr) {
        return;
    }
    control->setFocus(Qt::OtherFocusReason);
    // A short flash of the selection colour shows where the focus went.
    control->setAutoFillBackground(true);
    const QPalette normal = control->palette();
    QPalette flash = normal;
    flash.setColor(QPalette::Base, normal.color(QPalette::Highlight).lighter(170));
    flash.setColor(QPalette::Window, normal.color(QPalette::Highlight).lighter(170));
    control->setPalette(flash);
    QTimer::singleShot(1200, control, [control, normal] { control->setPalette(normal); });
}

int CPage::ControlState(const Field& field) const {
    switch (field.setting->kind) {
        case SettingKind::Check:
            return static_cast<QAbstractButton*>(field.control)->isChecked() ? 1 : 0;
        case SettingKind::List:
        case SettingKind::Weapon:
            return static_cast<QComboBox*>(field.control)->currentIndex();
        case SettingKind::Radio: {
            const auto checked =
                std::find_if(field.buttons.begin(), field.buttons.end(),
                             [](const QAbstractButton* b) { return b->isChecked(); });
            return checked == field.buttons.end()
                       ? -1
                       : static_cast<int>(checked - field.buttons.begin());
        }
        default:
            return std::holds_alternative<int>(field.value) ? std::get<int>(field.value) : 0;
    }
}

void CPage::UpdateEnablers() {
    for (const Enabler& enabler : m_enablers) {
        enabler.target->setEnabled(enabler.condition(ControlState(FieldOf(enabler.variable))));
    }
}

void CPage::OnBitClicked(Field& field, int bit, bool checked) {
    // The bits the page shows no box for are kept.
    field.value = WithBit(std::get<int>(field.value), bit, checked);
    ShowBitTotal(field);
    OnFieldChanged();
    OnBitsChanged(*field.setting);
}

void CPage::ShowBitTotal(const Field& field) {
    if (auto* group = qobject_cast<QGroupBox*>(Control(Child(field.setting->name, "Label")))) {
        group->setTitle(ShownText(BitSetCaption(*field.setting, std::get<int>(field.value))));
    }
}

void CPage::ChooseHookColor(Field& field) {
    CHookColorDialog dialog(this);
    if (dialog.DoModal() != Id::Ok) {
        return;
    }
    if (dialog.m_nColor != -1) {
        field.value = dialog.GetColorValue();
        OnFieldChanged();
    }
    UpdateData(false);
}

void CPage::CheckHookColor(Field& field) {
    UpdateData(true);
    const int faults = HookColorFaults(std::get<std::string>(field.value));
    for (int i = 0; i < faults; ++i) {
        m_platform.ShowMessage(kHookColorMessage, Mb::Ok);
    }
}

void CPage::CheckNotEmpty(const EmptyFieldCheck& check) {
    UpdateData(true);
    auto& value = std::get<std::string>(MutableValue(check.variable));
    if (!value.empty()) {
        return;
    }
    m_platform.SetStatusLine(check.message);
    if (check.putBack != nullptr) {
        value = check.putBack;
        UpdateData(false);
        OnFieldChanged();
    }
}

void CPage::Browse(const BrowseButton& button) {
    // Take what was typed first, so showing the chosen file loses none of it; a field that
    // does not validate is to be put right before browsing.
    if (!UpdateData(true)) {
        return;
    }
    FileDialogRequest request;
    request.open = true;
    request.initialFileName = std::string(button.defaultFileName);
    request.flags = Ofn::HideReadOnly | Ofn::OverwritePrompt | button.flags;
    request.filters = {button.filter, kAllFiles};
    request.initialDirectory = m_directories.ModDirectory + std::string(button.initialSubdirectory);
    const std::optional<FileDialogResult> chosen = m_platform.FileDialog(request);
    if (!chosen) {
        return;
    }
    const std::string& base = button.base == PageDirectory::Mod ? m_directories.ModDirectory
                                                                : m_directories.GameDirectory;
    std::string name = RelativeToBase(chosen->fullPath, base, m_directories.Separator);
    if (button.forwardSlashes) {
        name = ForwardSlashes(std::move(name));
    }
    MutableValue(button.variable) = std::move(name);
    OnFieldChanged();
    UpdateData(false);
}

void CPage::OpenInEditor(const EditButton& button) {
    const std::string path = EditorPath(std::get<std::string>(Value(button.variable)),
                                        m_directories.ModDirectory, m_directories.Separator);
    if (!m_platform.OpenInEditor(path)) {
        m_platform.ShowMessage(button.failureText, Mb::Ok);
    }
}

CPage::Field& CPage::FieldOf(std::string_view variable) {
    return const_cast<Field&>(std::as_const(*this).FieldOf(variable));
}

const CPage::Field& CPage::FieldOf(std::string_view variable) const {
    const auto field = std::find_if(m_fields.begin(), m_fields.end(), [variable](const Field& f) {
        return f.setting->name == variable;
    });
    if (field == m_fields.end()) {
        Fault("no setting " + std::string(variable));
    }
    return *field;
}
