#include "pages/page.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "pages/page_exchange.h"
#include "pages/page_paths.h"

namespace {

const FileFilter kAllFiles{"All Files (*.*)", "*.*"};

// A page whose table and form do not match is a fault of the program: it stops at once.
[[noreturn]] void PageFault(int page, const std::string& what) {
    qFatal("page %d: %s", page, what.c_str());
    std::abort();
}

[[noreturn]] void WrongKind(int page, int control, const char* kind) {
    PageFault(page, "control " + std::to_string(control) + " is no " + kind);
}

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The characters an edit box accepts: the field's limit, but never fewer than the box holds,
// so that a longer value from the table or a file dialog is shown whole and the user can only
// shorten it.
void CapLength(QLineEdit* edit, int limit, qsizetype length) {
    edit->setMaxLength(static_cast<int>(std::max<qsizetype>(limit, length)));
}

}  // namespace

class CPage::ExchangeScope {
public:
    explicit ExchangeScope(CPage& page) : m_page(page) { ++m_page.m_nExchanging; }
    ~ExchangeScope() { --m_page.m_nExchanging; }
    ExchangeScope(const ExchangeScope&) = delete;
    ExchangeScope& operator=(const ExchangeScope&) = delete;

private:
    CPage& m_page;
};

QWidget* FindControl(const QWidget* root, int number) {
    return root->findChild<QWidget*>(QStringLiteral("id%1").arg(number));
}

CPage::CPage(int nTemplate, QString caption, const CPageTable& table, Platform& platform,
             const CDirectories& directories, QWidget* parent)
    : QWidget(parent),
      m_platform(platform),
      m_directories(directories),
      m_nTemplate(nTemplate),
      m_strCaption(std::move(caption)),
      m_table(table) {
    for (const Field& field : m_table.fields) {
        m_values.push_back(field.initial);
    }
    m_loadOrder = Order(m_table.loadOrder);
    m_storeOrder = m_table.storeOrder.empty() ? m_loadOrder : Order(m_table.storeOrder);
}

void CPage::AttachDocument(CCfgwrightDoc* pDoc) {
    m_pDoc = pDoc;
    if (m_table.loadsOnAttach) {
        if (m_pForm == nullptr) {
            BuildForm();
        }
        OnInitDialog();
    }
}

void CPage::OnInitDialog() {
    m_bInitialized = true;
    SyncWithDocument(0);
}

int CPage::SyncWithDocument(int direction) {
    if (!m_bInitialized) {
        return 0;
    }
    if (direction != 1) {
        const ExchangeScope mute(*this);
        for (const std::size_t index : m_loadOrder) {
            LoadField(*m_pDoc, m_table.fields[index], m_values[index]);
        }
        LoadUnboundControls();
        UpdateData(false);
    } else if (m_bDirty) {
        UpdateData(true);
        for (const std::size_t index : m_storeOrder) {
            StoreField(*m_pDoc, m_table.fields[index], m_values[index]);
        }
        m_bDirty = false;
    }
    return 1;
}

bool CPage::UpdateData(bool bSaveAndValidate) {
    if (m_pForm == nullptr) {
        return true;
    }
    const ExchangeScope mute(*this);
    for (std::size_t index = 0; index < m_table.fields.size(); ++index) {
        if (!bSaveAndValidate) {
            WriteControl(index);
            continue;
        }
        if (const std::optional<std::string> error = ReadControl(index)) {
            m_platform.ShowMessage(*error, Mb::Ok | Mb::IconExclamation);
            QWidget* control = m_bindings[index].control;
            control->setFocus(Qt::OtherFocusReason);
            if (auto* edit = qobject_cast<QLineEdit*>(control)) {
                edit->selectAll();
            }
            return false;
        }
    }
    return true;
}

void CPage::OnFieldChanged() {
    m_bDirty = true;
    m_pDoc->SetModifiedFlag(true);
}

void CPage::OnSelectionChanged() {
    UpdateData(true);
    OnFieldChanged();
}

QWidget* CPage::Control(int number) const {
    return m_pForm == nullptr ? nullptr : FindControl(m_pForm, number);
}

QWidget* CPage::RequireControl(int number) const {
    QWidget* control = Control(number);
    if (control == nullptr) {
        PageFault(m_nTemplate, "no control " + std::to_string(number));
    }
    return control;
}

std::string& CPage::TextValue(std::string_view variable) {
    return std::get<std::string>(m_values[IndexOf(variable)]);
}

int& CPage::IntValueOfControl(int control) {
    const auto field = std::find_if(m_table.fields.begin(), m_table.fields.end(),
                                    [control](const Field& f) { return f.control == control; });
    if (field == m_table.fields.end()) {
        PageFault(m_nTemplate, "no field bound to control " + std::to_string(control));
    }
    return std::get<int>(m_values[static_cast<std::size_t>(field - m_table.fields.begin())]);
}

void CPage::OnFocusLost(int number, std::function<void()> handler) {
    QWidget* control = RequireControl(number);
    control->installEventFilter(this);
    m_focusHandlers[control] = std::move(handler);
}

void CPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    if (!m_bInitialized && m_pDoc != nullptr && !m_table.loadsOnAttach) {
        BuildForm();
        OnInitDialog();
    }
    if (m_table.storesOnShowHide) {
        SyncWithDocument(1);
    }
}

void CPage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Only the page's own hiding stores, as when the sheet changes tabs; a window that closes
    // or is minimised leaves pending edits to the document's commit.
    if (!event->spontaneous() && isHidden() && m_table.storesOnShowHide) {
        SyncWithDocument(1);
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

void CPage::BuildForm() {
    // The form is filled while it is hidden and then shown whole, so that a page built while
    // its tab is already visible shows every control at once.
    m_pForm = new QWidget(this);
    m_pForm->setObjectName(QStringLiteral("form"));
    SetupForm(m_pForm);
    BindControls();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pForm);
    m_pForm->show();
}

void CPage::BindControls() {
    m_bindings.resize(m_table.fields.size());
    for (std::size_t index = 0; index < m_table.fields.size(); ++index) {
        const Field& field = m_table.fields[index];
        Binding& binding = m_bindings[index];
        binding.control = RequireControl(field.control);
        switch (field.kind) {
            case FieldKind::Int:
            case FieldKind::Float:
            case FieldKind::Text: {
                auto* edit = qobject_cast<QLineEdit*>(binding.control);
                if (edit == nullptr) {
                    WrongKind(m_nTemplate, field.control, "edit box");
                }
                if (const auto* chars = std::get_if<MaxChars>(&field.limit)) {
                    const int limit = chars->count;
                    CapLength(edit, limit, 0);
                    connect(edit, &QLineEdit::textChanged, edit,
                            [edit, limit](const QString& text) {
                                CapLength(edit, limit, text.size());
                            });
                }
                break;
            }
            case FieldKind::Check:
                if (qobject_cast<QAbstractButton*>(binding.control) == nullptr) {
                    WrongKind(m_nTemplate, field.control, "check box");
                }
                break;
            case FieldKind::List:
                if (qobject_cast<QComboBox*>(binding.control) == nullptr) {
                    WrongKind(m_nTemplate, field.control, "list");
                }
                break;
            case FieldKind::Radio:
                for (int number = field.control;; ++number) {
                    auto* button = qobject_cast<QRadioButton*>(Control(number));
                    if (button == nullptr) {
                        break;
                    }
                    binding.radios.push_back(button);
                }
                if (binding.radios.empty()) {
                    WrongKind(m_nTemplate, field.control, "radio button");
                }
                break;
            case FieldKind::TrackBar:
                if (qobject_cast<QAbstractSlider*>(binding.control) == nullptr) {
                    WrongKind(m_nTemplate, field.control, "track bar");
                }
                break;
        }

        std::function<void()> handler;
        if (field.notify == Notify::FieldChanged) {
            handler = [this] { OnFieldChanged(); };
        } else if (field.notify == Notify::SelectionChanged) {
            handler = [this] { OnSelectionChanged(); };
        } else {
            continue;
        }
        switch (field.kind) {
            case FieldKind::Int:
            case FieldKind::Float:
            case FieldKind::Text:
                Connect(field.control, &QLineEdit::textChanged, handler);
                break;
            case FieldKind::Check:
                Connect(field.control, &QAbstractButton::clicked, handler);
                break;
            case FieldKind::List:
                Connect(field.control, &QComboBox::currentIndexChanged, handler);
                break;
            case FieldKind::Radio:
                for (std::size_t button = 0; button < binding.radios.size(); ++button) {
                    Connect(field.control + static_cast<int>(button), &QAbstractButton::clicked,
                            handler);
                }
                break;
            case FieldKind::TrackBar:
                Connect(field.control, &QAbstractSlider::valueChanged, handler);
                break;
        }
    }

    for (const EmptyFieldCheck& check : m_table.emptyFieldChecks) {
        OnFocusLost(m_table.fields[IndexOf(check.variable)].control,
                    [this, &check] { CheckNotEmpty(check); });
    }
    for (const BrowseButton& button : m_table.browseButtons) {
        Connect(button.button, &QAbstractButton::clicked, [this, &button] { Browse(button); });
    }
    for (const EditButton& button : m_table.editButtons) {
        Connect(button.button, &QAbstractButton::clicked,
                [this, &button] { OpenInEditor(button); });
    }
}

void CPage::WriteControl(std::size_t index) {
    const Field& field = m_table.fields[index];
    const FieldValue& value = m_values[index];
    const Binding& binding = m_bindings[index];
    switch (field.kind) {
        case FieldKind::Int:
        case FieldKind::Float:
        case FieldKind::Text: {
            auto* edit = static_cast<QLineEdit*>(binding.control);
            const QString text = ToQString(FieldText(value));
            if (const auto* chars = std::get_if<MaxChars>(&field.limit)) {
                CapLength(edit, chars->count, text.size());
            }
            edit->setText(text);
            return;
        }
        case FieldKind::Check:
            static_cast<QAbstractButton*>(binding.control)->setChecked(std::get<int>(value) != 0);
            return;
        case FieldKind::List: {
            auto* list = static_cast<QComboBox*>(binding.control);
            const int item = std::get<int>(value);
            list->setCurrentIndex(item >= 0 && item < list->count() ? item : -1);
            return;
        }
        case FieldKind::Radio: {
            const int checked = std::get<int>(value);
            for (std::size_t button = 0; button < binding.radios.size(); ++button) {
                QRadioButton* radio = binding.radios[button];
                // An exclusive button cannot be unchecked while it is exclusive.
                const bool exclusive = radio->autoExclusive();
                radio->setAutoExclusive(false);
                radio->setChecked(std::cmp_equal(button, checked));
                radio->setAutoExclusive(exclusive);
            }
            return;
        }
        case FieldKind::TrackBar:
            static_cast<QAbstractSlider*>(binding.control)->setValue(std::get<int>(value));
            return;
    }
}

std::optional<std::string> CPage::ReadControl(std::size_t index) {
    const Field& field = m_table.fields[index];
    FieldValue& value = m_values[index];
    const Binding& binding = m_bindings[index];
    switch (field.kind) {
        case FieldKind::Int:
        case FieldKind::Float:
        case FieldKind::Text: {
            const std::string text = static_cast<QLineEdit*>(binding.control)->text().toStdString();
            if (field.kind == FieldKind::Int) {
                return ReadIntText(text, field.limit, std::get<int>(value));
            }
            if (field.kind == FieldKind::Float) {
                return ReadFloatText(text, field.limit, std::get<float>(value));
            }
            return ReadStringText(text, field.limit, std::get<std::string>(value));
        }
        case FieldKind::Check:
            value = static_cast<QAbstractButton*>(binding.control)->isChecked() ? 1 : 0;
            return std::nullopt;
        case FieldKind::List:
            value = static_cast<QComboBox*>(binding.control)->currentIndex();
            return std::nullopt;
        case FieldKind::Radio: {
            const auto checked = std::find_if(binding.radios.begin(), binding.radios.end(),
                                              [](const QRadioButton* b) { return b->isChecked(); });
            value = checked == binding.radios.end()
                        ? -1
                        : static_cast<int>(checked - binding.radios.begin());
            return std::nullopt;
        }
        case FieldKind::TrackBar:
            value = static_cast<QAbstractSlider*>(binding.control)->value();
            return std::nullopt;
    }
    return std::nullopt;
}

void CPage::CheckNotEmpty(const EmptyFieldCheck& check) {
    UpdateData(true);
    std::string& value = TextValue(check.variable);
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
    TextValue(button.variable) = std::move(name);
    OnFieldChanged();
    UpdateData(false);
}

void CPage::OpenInEditor(const EditButton& button) {
    const std::string path =
        EditorPath(TextValue(button.variable), m_directories.ModDirectory, m_directories.Separator);
    if (!m_platform.OpenInEditor(path)) {
        m_platform.ShowMessage(button.failureText, Mb::Ok);
    }
}

std::size_t CPage::IndexOf(std::string_view variable) const {
    for (std::size_t index = 0; index < m_table.fields.size(); ++index) {
        if (!variable.empty() && m_table.fields[index].variable == variable) {
            return index;
        }
    }
    PageFault(m_nTemplate, "no field " + std::string(variable));
}

std::vector<std::size_t> CPage::Order(const std::vector<std::string_view>& names) const {
    std::vector<std::size_t> order;
    if (names.empty()) {
        for (std::size_t index = 0; index < m_table.fields.size(); ++index) {
            if (!m_table.fields[index].variable.empty()) {
                order.push_back(index);
            }
        }
        return order;
    }
    for (const std::string_view name : names) {
        order.push_back(IndexOf(name));
    }
    return order;
}
