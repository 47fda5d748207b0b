// SPDX-License-Identifier: GPL-2.0-or-later
// The page's browse and Edit buttons, and the checks of fields that must not be left empty.
#include <QAbstractButton>

#include <utility>

#include "pages/form_accessibility.h"
#include "pages/page.h"
#include "pages/page_paths.h"

namespace {

const FileFilter kAllFiles{"All Files (*.*)", "*.*"};

// For example, "bots_botfile" with "Browse" gives "bots_botfileBrowse", the widget name the form
// must use.
std::string Child(std::string_view variable, std::string_view suffix) {
    return std::string(variable) + std::string(suffix);
}

}  // namespace

// Needs the form to be built, since Require stops the program when a button is not found. The
// handlers keep references to the entries of m_behaviour, so its lists must stay alive and
// unchanged as long as the page does.
void CPage::BindButtons() {
    for (const EmptyFieldCheck& check : m_behaviour.emptyFieldChecks) {
        OnFocusLost(BindingOf(check.variable).Control(), [this, &check] { CheckNotEmpty(check); });
    }
    for (const BrowseButton& button : m_behaviour.browseButtons) {
        auto* browse = Require<QAbstractButton>(Child(button.variable, "Browse"));
        NameButton(browse, tr("Browse for %1").arg(BindingOf(button.variable).SpokenName()));
        Connect(browse, &QAbstractButton::clicked, [this, &button] { Browse(button); });
    }
    for (const EditButton& button : m_behaviour.editButtons) {
        auto* edit = Require<QAbstractButton>(Child(button.variable, "Edit"));
        NameButton(edit, tr("Edit %1").arg(BindingOf(button.variable).SpokenName()));
        Connect(edit, &QAbstractButton::clicked, [this, &button] { OpenInEditor(button); });
    }
}

// Reads the controls first, so that the test sees what was just typed and not the last value read.
// Without a putBack the field stays empty and only the status line tells of it.
void CPage::CheckNotEmpty(const EmptyFieldCheck& check) {
    UpdateData(true);
    auto& value = std::get<std::string>(MutableValue(check.variable));
    if (!value.empty()) {
        return;
    }
    SetStatusLine(check.message);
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
    // The two parts join without a separator because ModDirectory already ends with one.
    request.initialDirectory = m_directories.ModDirectory + std::string(button.initialSubdirectory);
    const std::optional<FileDialogResult> chosen = m_platform.FileDialog(request);
    if (!chosen) {
        return;
    }
    const std::string& base = button.base == PageDirectory::Mod ? m_directories.ModDirectory
                                                                : m_directories.GameDirectory;
    // The base is taken off the path as the dialog returned it. Slashes are turned only
    // afterwards, so the comparison never sees a converted path against an unconverted base.
    std::string name = RelativeToBase(chosen->fullPath, base, m_directories.Separator);
    if (button.forwardSlashes) {
        name = ForwardSlashes(std::move(name));
    }
    MutableValue(button.variable) = std::move(name);
    // Marking the page dirty is what makes Connect treat the choice as a finished edit, stored as
    // one step once this handler returns. UpdateData(false) then rewrites every control, which is
    // harmless because all of them were read above.
    OnFieldChanged();
    UpdateData(false);
}

// Works from the value the page holds and reads no control itself.
void CPage::OpenInEditor(const EditButton& button) {
    const std::string path = EditorPath(std::get<std::string>(Value(button.variable)),
                                        m_directories.ModDirectory, m_directories.Separator);
    if (!m_platform.OpenInEditor(path)) {
        m_platform.ShowMessage(button.failureText, Mb::Ok);
    }
}
