// SPDX-License-Identifier: GPL-2.0-or-later
// The platform operations that the document, the pages and the shell share: message boxes,
// the profile, file dialogs, the current directory, starting processes, the status line and
// the text editor. The interface has no toolkit types, so the document and the page models
// run against a scripted stand-in in tests.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Message box buttons, icons and results, with the values the rest of the program uses.
namespace Mb {
enum : unsigned {
    Ok = 0x0,
    YesNoCancel = 0x3,
    YesNo = 0x4,
    IconStop = 0x10,
    IconQuestion = 0x20,
    IconExclamation = 0x30,
    ButtonMask = 0xF,
    IconMask = 0xF0,
};
}  // namespace Mb
namespace Id {
enum : int {
    Failed = 0,  // the box could not be shown
    Ok = 1,
    Cancel = 2,
    Yes = 6,
    No = 7,
};
}  // namespace Id

// File dialog options. FileMustExist | ExtensionDifferent | HideReadOnly (0x1404): only an
// existing file may be chosen; ExtensionDifferent | HideReadOnly (0x404): a new name is taken.
namespace Ofn {
enum : unsigned {
    OverwritePrompt = 0x2,
    HideReadOnly = 0x4,
    ExtensionDifferent = 0x400,
    FileMustExist = 0x1000,
    ExistingFile = FileMustExist | ExtensionDifferent | HideReadOnly,
    NewFile = ExtensionDifferent | HideReadOnly,
};
}  // namespace Ofn

struct FileFilter {
    std::string text;     // "Config Files (*.cfg)"
    std::string pattern;  // "*.cfg"
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

struct FileDialogRequest {
    bool open = true;              // an open dialog, or a save dialog
    std::string defaultExtension;  // "cfg": appended when the typed name has none
    std::string initialFileName;
    unsigned flags = Ofn::HideReadOnly | Ofn::OverwritePrompt;
    std::vector<FileFilter> filters;
    std::size_t selectedFilter = 0;  // the filter in force when the dialog opens
    std::string initialDirectory;
};

struct FileDialogResult {
    std::string fullPath;  // the chosen file's full path
    std::string fileName;  // its bare name with extension
};

// The program's stored settings, section by section: the registry on Windows, a file elsewhere.
// The desktop program and cfgwright-cli share it.
class Profile {
public:
    virtual ~Profile() = default;

    // A read gives the default when the key is absent.
    virtual std::string GetProfileString(std::string_view section, std::string_view key,
                                         std::string_view defaultValue) = 0;
    virtual int GetProfileInt(std::string_view section, std::string_view key, int defaultValue) = 0;
    virtual bool HasProfileValue(std::string_view section, std::string_view key) = 0;
    // Writes persist at once; false when the profile could not be written.
    virtual bool WriteProfileString(std::string_view section, std::string_view key,
                                    std::string_view value) = 0;
    virtual bool WriteProfileInt(std::string_view section, std::string_view key, int value) = 0;
    virtual bool RemoveProfileValue(std::string_view section, std::string_view key) = 0;
};

class Platform : public Profile {
public:
    // A modal box with the buttons and icon of `style` (Mb::); returns the button pressed
    // (Id::), or Id::Failed when it could not be shown. An empty title means the program's name.
    virtual int ShowMessage(std::string_view text, unsigned style, std::string_view title = {}) = 0;

    // A modal file dialog; nothing when cancelled. After OK the current directory is the
    // chosen file's folder.
    virtual std::optional<FileDialogResult> FileDialog(const FileDialogRequest& request) = 0;

    virtual std::optional<std::string> CurrentDirectory() = 0;
    virtual bool ChangeDirectory(const std::string& path) = 0;

    // Starts `program` with `arguments` in `workingDirectory` without waiting for it; false
    // when it could not be started.
    virtual bool StartProcess(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& workingDirectory) = 0;

    // Replaces the text of the status bar's message pane.
    virtual void SetStatusLine(std::string_view text) = 0;

    // Opens a text file in the platform's text editor; false when no editor could be started.
    virtual bool OpenInEditor(const std::string& path) = 0;
};

// Names of the profile sections and keys.
inline constexpr std::string_view kSettingsSection = "Settings";
inline constexpr std::string_view kRecentFileSection = "Recent File List";
