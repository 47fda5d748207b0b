// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/bindings/edit_binding.h"

#include <QAbstractSlider>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

#include "pages/form_accessibility.h"
#include "pages/latin1.h"

namespace {

// The characters an edit box accepts: the setting's limit, but never fewer than the box holds,
// so that a longer value from the table or a file dialog is shown whole and the user can only
// shorten it.
void CapLength(QLineEdit* edit, int limit, qsizetype length) {
    edit->setMaxLength(static_cast<int>(std::max<qsizetype>(limit, length)));
}

}  // namespace

void CEditBinding::BindControls() {
    m_pEdit = Require<QLineEdit>(m_setting.name);
    if (const auto* chars = std::get_if<MaxChars>(&m_setting.limit)) {
        const int limit = chars->count;
        CapLength(m_pEdit, limit, 0);
        QObject::connect(
            m_pEdit, &QLineEdit::textChanged, m_pEdit,
            [edit = m_pEdit, limit](const QString& text) { CapLength(edit, limit, text.size()); });
    }
    m_pControl = m_pEdit;
    m_pSlider = qobject_cast<QAbstractSlider*>(m_host.FindControl(ChildName("Slider")));
    if (m_pSlider != nullptr) {
        const auto* range = std::get_if<IntRange>(&m_setting.limit);
        if (m_setting.kind != SettingKind::Int || range == nullptr) {
            m_host.Fault(std::string(m_setting.name) + ": a track bar needs a whole-number range");
        }
        m_pSlider->setRange(range->min, range->max);
        GiveHelp(m_pSlider);
        NameButton(m_pSlider, SpokenName());
    }
}

void CEditBinding::Connect(std::function<void()> notify) {
    Listen(m_pEdit, &QLineEdit::textChanged, std::move(notify));
    m_host.EndEditWhenFocusLeaves(m_pEdit);
    if (m_pSlider == nullptr) {
        return;
    }
    // The track bar writes its position into the edit box, whose change marks the page dirty;
    // a number typed within the track bar's range moves it.
    Listen(m_pSlider, &QAbstractSlider::valueChanged, [edit = m_pEdit, slider = m_pSlider] {
        edit->setText(QString::number(slider->value()));
    });
    QObject::connect(m_pEdit, &QLineEdit::textChanged, m_pSlider,
                     [slider = m_pSlider](const QString& text) {
                         bool ok = false;
                         const int number = text.trimmed().toInt(&ok);
                         if (ok && number >= slider->minimum() && number <= slider->maximum()) {
                             const QSignalBlocker quiet(slider);
                             slider->setValue(number);
                         }
                     });
    // A drag is one edit, however many positions it passes; a key or a click beside the
    // handle is one too.
    Listen(m_pSlider, &QAbstractSlider::sliderReleased, [&host = m_host] { host.EditEnded(); });
    Listen(m_pSlider, &QAbstractSlider::valueChanged, [&host = m_host, slider = m_pSlider] {
        if (!slider->isSliderDown()) {
            host.EditEnded();
        }
    });
}

void CEditBinding::Write() {
    const QString text = FromLatin1(SettingValueText(m_setting, m_value));
    if (const auto* chars = std::get_if<MaxChars>(&m_setting.limit)) {
        CapLength(m_pEdit, chars->count, text.size());
    }
    m_pEdit->setText(text);
    if (m_pSlider != nullptr) {
        const int number = std::get<int>(m_value);
        if (number >= m_pSlider->minimum() && number <= m_pSlider->maximum()) {
            m_pSlider->setValue(number);
        }
    }
}

std::optional<std::string> CEditBinding::Read(SettingValue& value) const {
    const QString text = m_pEdit->text();
    // The game shows one byte a character: text is kept as Latin-1.
    const auto beyond =
        std::find_if(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
    if (beyond != text.end()) {
        return "The character \"" + QString(*beyond).toStdString() +
               "\" can't be stored: the game shows only Latin-1 characters.";
    }
    const QByteArray bytes = text.toLatin1();
    return ReadSettingText(m_setting, std::string_view(bytes.constData(), bytes.size()), value);
}
