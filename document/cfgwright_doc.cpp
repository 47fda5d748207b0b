// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/cfgwright_doc.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>
#include <system_error>
#include <utility>

#include "game/console_log.h"
#include "game/file_names.h"
#include "game/server_command.h"
#include "game/text_lines.h"
#include "platform/profile_keys.h"
#include "settings/config_check.h"
#include "settings/setting.h"
#include "settings/setting_help.h"
#include "store/atomic_file.h"
#include "store/config_file.h"
#include "store/constants.h"
#include "store/log_rotation.h"

namespace {

const std::vector<FileFilter> kConfigFilters = {{"Config Files (*.cfg)", "*.cfg"},
                                                {"All Files (*.*)", "*.*"}};

std::string BareName(const std::string& path) {
    return PathToUtf8(PathFromUtf8(path).filename());
}

std::string RecentKey(int index) {
    return "File" + std::to_string(index + 1);
}

// The name of a step that does not name itself: the setting it changed, by its label.
std::string StepName(const HistoryStep& step) {
    if (step.changes.size() != 1) {
        return "Change of " + std::to_string(step.changes.size()) + " Settings";
    }
    const std::string& variable = step.changes.front().variable;
    const SettingLookup found = FindSettingDescription(variable);
    return "Change of " + (found ? std::string(SettingName(*found.setting)) : variable);
}

std::string Counted(std::size_t count, const char* one, const char* many) {
    return count == 0   ? std::string("no ") + many
           : count == 1 ? std::string("1 ") + one
                        : std::to_string(count) + " " + many;
}

}  // namespace

CCfgwrightDoc::CCfgwrightDoc(Platform& platform, const CDirectories& directories,
                             std::filesystem::path defaultsFile)
    : m_platform(platform), m_directories(directories), m_defaultsFile(std::move(defaultsFile)) {}

LoadResult CCfgwrightDoc::LoadDefaults() {
    const LoadResult loaded = ::LoadDefaults(m_defaultsFile, m_table);
    if (loaded == LoadResult::kOk) {
        m_defaults = m_table;
    }
    return loaded;
}

bool CCfgwrightDoc::ResetSettingToDefault(std::string_view name) {
    const int position = m_defaults.FindSetting(name);
    return position >= 0 &&
           SetSettingRaw(name, m_defaults.At(static_cast<std::size_t>(position)).value) != 0;
}

CCfgwrightDoc::Step::Step(CCfgwrightDoc& doc, std::string name) : m_doc(doc) {
    if (m_doc.m_nOpenSteps++ == 0) {
        m_doc.m_openStep = HistoryStep{std::move(name), {}, nullptr, nullptr};
    }
}

CCfgwrightDoc::Step::~Step() {
    if (--m_doc.m_nOpenSteps == 0) {
        HistoryStep step = std::move(m_doc.m_openStep);
        m_doc.m_openStep = HistoryStep{};
        // A value changed and changed back is no change.
        std::erase_if(step.changes, [](const ValueChange& c) { return c.before == c.after; });
        if (!step.changes.empty() || step.ReplacesContent()) {
            m_doc.AddStep(std::move(step));
        }
    }
}

void CCfgwrightDoc::AddStep(HistoryStep step) {
    if (step.name.empty()) {
        step.name = StepName(step);
    }
    m_history.Add(std::move(step));
    UpdateModifiedFlag();
    NotifyHistoryChanged();
}

DocumentContent CCfgwrightDoc::Content() const {
    return {m_table, m_defaults, m_layout, m_treeProblems, m_treeFiles, m_strLimit, m_layoutText};
}

void CCfgwrightDoc::Apply(const HistoryStep& step, bool undo) {
    if (step.ReplacesContent()) {
        const DocumentContent& content = undo ? *step.contentBefore : *step.contentAfter;
        m_table = content.table;
        m_defaults = content.defaults;
        m_layout = content.layout;
        m_treeProblems = content.treeProblems;
        m_treeFiles = content.treeFiles;
        m_strLimit = content.limit;
        m_layoutText = content.layoutText;
    } else if (undo) {
        for (auto change = step.changes.rbegin(); change != step.changes.rend(); ++change) {
            m_table.SetSettingRaw(change->variable, change->before);
        }
    } else {
        for (const ValueChange& change : step.changes) {
            m_table.SetSettingRaw(change.variable, change.after);
        }
    }
}

bool CCfgwrightDoc::Undo() {
    return TakeStep(true);
}

bool CCfgwrightDoc::Redo() {
    return TakeStep(false);
}

bool CCfgwrightDoc::TakeStep(bool undo) {
    // An edit still pending is the newest: it becomes a step first.
    UpdateAllViews(HINT_SETTLE);
    if (undo ? !m_history.CanUndo() : !m_history.CanRedo()) {
        return false;
    }
    // A copy: what the views do about the step must not reach it through the history.
    const HistoryStep step = undo ? m_history.Undo() : m_history.Redo();
    Apply(step, undo);
    for (CDocumentObserver* observer : std::vector(m_observers)) {
        observer->OnStepApplied(step);
    }
    UpdateModifiedFlag();
    NotifyHistoryChanged();
    return true;
}

void CCfgwrightDoc::NotifyHistoryChanged() {
    for (CDocumentObserver* observer : std::vector(m_observers)) {
        observer->OnHistoryChanged();
    }
}

void CCfgwrightDoc::StartHistory(bool clean) {
    m_history.Clear(clean);
    NotifyHistoryChanged();
}

// Loads the defaults after start-up; a failure is told and keeps the table, so no edit is lost.
bool CCfgwrightDoc::ReloadDefaults() {
    const LoadResult loaded = LoadDefaults();
    if (loaded != LoadResult::kOk) {
        ShowDefaultsError(loaded);
        return false;
    }
    TakeReading(ConfigReading(), std::nullopt);
    return true;
}

void CCfgwrightDoc::ShowDefaultsError(LoadResult result) {
    m_platform.ShowMessage(DefaultsErrorText(result, m_defaultsFile), Mb::Ok | Mb::IconStop);
}

// Reads a config over a fresh copy of the defaults, so that no value of the file before (a
// password least of all) passes into this one. The table is replaced only when both were read;
// defaults that can't be used are told here, an unreadable config is left to the caller.
CCfgwrightDoc::OpenResult CCfgwrightDoc::ReadOverDefaults(const std::string& path,
                                                          std::string* problem) {
    SettingsTable table;
    const LoadResult loaded = ::LoadDefaults(m_defaultsFile, table);
    if (loaded != LoadResult::kOk) {
        ShowDefaultsError(loaded);
        return OpenResult::kNoDefaults;
    }
    SettingsTable defaults = table;
    ConfigReading reading;
    if (ReadConfigFile(PathFromUtf8(path), table, &reading, GameFiles(), problem) != 0) {
        return OpenResult::kCannotRead;
    }
    m_defaults = std::move(defaults);
    m_table = std::move(table);
    m_diskPath = path;
    m_diskText = ReadWholeFile(PathFromUtf8(path));
    TakeReading(std::move(reading), m_diskText);
    return OpenResult::kOpened;
}

void CCfgwrightDoc::TakeReading(ConfigReading reading, std::optional<std::string> text) {
    m_layout = std::move(static_cast<ConfigLayout&>(reading));
    m_treeProblems = std::move(reading.problems);
    m_treeFiles = std::move(reading.files);
    m_strLimit = std::move(reading.limit);
    m_layoutText = std::move(text);
}

void CCfgwrightDoc::OnGameDirectoryChanged() {
    // The layout is read again from the text it came from, with the files that "exec" finds
    // now; the values stay as they are.
    if (!m_layoutText) {
        return;
    }
    SettingsTable read = m_defaults;
    ConfigReading reading;
    std::istringstream in(*m_layoutText);
    ReadConfigText(in, read, &reading, GameFiles());
    TakeReading(std::move(reading), m_layoutText);
    NotifyStateChanged();
}

// Why a file can't be opened, after the message that says so: "\n\ncfg/x.cfg can't be read: it
// is a folder."
std::string CCfgwrightDoc::CannotReadText(const std::string& path, const std::string& problem) {
    return problem.empty() ? std::string() : "\n\n" + path + " can't be read: " + problem + ".";
}

void CCfgwrightDoc::TellLimit() {
    if (!m_strLimit.empty()) {
        m_platform.ShowMessage(m_strLimit + ".\n\nA save keeps every line of the file.",
                               Mb::Ok | Mb::IconExclamation);
    }
}

CGameFiles CCfgwrightDoc::GameFiles() const {
    return m_directories.GameDirectory.empty()
               ? CGameFiles()
               : CGameFiles(PathFromUtf8(m_directories.GameDirectory), kModFolder);
}

std::string CCfgwrightDoc::OriginText(std::string_view name) const {
    const auto origin = m_layout.origins.find(std::string(name));
    const int position = m_table.FindSetting(name);
    if (origin == m_layout.origins.end() || position < 0 ||
        m_table.At(static_cast<std::size_t>(position)).value != origin->second.value) {
        return {};
    }
    return DescribeOrigin(origin->second, GetTitle());
}

bool CCfgwrightDoc::ChangedOnDisk() const {
    return !m_strCfgFile.empty() && m_diskPath == m_strCfgFile &&
           ReadWholeFile(PathFromUtf8(m_strCfgFile)) != m_diskText;
}

void CCfgwrightDoc::KeepMine() {
    if (!m_strCfgFile.empty()) {
        m_diskPath = m_strCfgFile;
        m_diskText = ReadWholeFile(PathFromUtf8(m_strCfgFile));
    }
}

bool CCfgwrightDoc::ReloadFromDisk() {
    const std::string path = m_strCfgFile;
    return !path.empty() && OpenFile(path) == OpenResult::kOpened;
}

std::string CCfgwrightDoc::ScriptText(const SettingsTable& table) const {
    const std::string header = ReadProfileText(m_platform, kProfileHeader);
    return FormatConfigFile(table, m_layout, header, LocalTimeNow());
}

// The status line after an open: what the next save keeps for no page, and what the check
// of the script it would write finds.
void CCfgwrightDoc::TellOpened() {
    const std::size_t findings =
        CheckConfigText(ScriptText(m_table), m_defaults, GameFiles(), MapIndex()).size();
    std::string text = "Opened " + GetTitle() + ": ";
    if (!m_treeFiles.empty()) {
        text += "with " + Counted(m_treeFiles.size(), "file", "files") + " that it runs, ";
    }
    text += Counted(m_layout.keptLines.size(), "line", "lines") + " that no page edits kept, " +
            Counted(findings, "finding", "findings");
    if (findings > 0) {
        text += " (View > Check Configuration)";
    }
    // Values may come from a file that can't be followed.
    std::vector<std::string> unfollowed;
    for (const TreeProblem& problem : m_treeProblems) {
        if ((problem.kind == TreeProblemKind::kNotFound ||
             problem.kind == TreeProblemKind::kNoGameDirectory) &&
            std::find(unfollowed.begin(), unfollowed.end(), problem.name) == unfollowed.end()) {
            unfollowed.push_back(problem.name);
        }
    }
    if (!unfollowed.empty()) {
        std::string names;
        for (const std::string& name : unfollowed) {
            names += (names.empty() ? "" : ", ") + name;
        }
        text += ". Values may come from " + names + ", which " +
                (m_directories.GameDirectory.empty()
                     ? std::string("can't be found without a Quake2 Directory (Settings)")
                     : std::string(unfollowed.size() == 1 ? "isn't" : "aren't") +
                           " in the mod's folder or baseq2");
    }
    m_platform.SetStatusLine(text + ".");
}

std::string CCfgwrightDoc::GetTitle() const {
    return m_strCfgFile.empty() ? std::string("Untitled") : BareName(m_strCfgFile);
}

void CCfgwrightDoc::SetPathName(std::string path, bool addToRecentFiles) {
    m_strCfgFile = std::move(path);
    if (addToRecentFiles && !m_strCfgFile.empty()) {
        std::vector<std::string> files = RecentFiles();
        std::erase(files, m_strCfgFile);
        files.insert(files.begin(), m_strCfgFile);
        WriteRecentFiles(files);
    }
    NotifyStateChanged();
}

// A file that was read: it becomes the document's file and the last edited one.
void CCfgwrightDoc::RememberOpened(const std::string& path) {
    if (!WriteProfileText(m_platform, kProfileLastEdited, path)) {
        m_platform.SetStatusLine("Couldn't save the last edited file to the program settings.");
    }
    SetPathName(path, true);
}

void CCfgwrightDoc::SetModifiedFlag(bool modified) {
    if (!modified) {
        m_history.MarkClean();
    }
    if (m_bModified != modified) {
        m_bModified = modified;
        NotifyStateChanged();
    }
}

void CCfgwrightDoc::UpdateModifiedFlag() {
    const bool pending =
        std::any_of(m_observers.begin(), m_observers.end(),
                    [](const CDocumentObserver* o) { return o->HasPendingEdits(); });
    if (m_bModified != (pending || !m_history.IsClean())) {
        m_bModified = !m_bModified;
        NotifyStateChanged();
    }
}

std::vector<std::string> CCfgwrightDoc::RecentFiles() const {
    std::vector<std::string> files;
    for (int i = 0; i < kRecentFileCount; ++i) {
        std::string file = m_platform.GetProfileString(kRecentFileSection, RecentKey(i), "");
        if (!file.empty()) {
            files.push_back(std::move(file));
        }
    }
    return files;
}

void CCfgwrightDoc::WriteRecentFiles(const std::vector<std::string>& files) {
    bool written = true;
    for (int i = 0; i < kRecentFileCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        written = (at < files.size()
                       ? m_platform.WriteProfileString(kRecentFileSection, RecentKey(i), files[at])
                       : m_platform.RemoveProfileValue(kRecentFileSection, RecentKey(i))) &&
                  written;
    }
    if (!written) {
        m_platform.SetStatusLine("Couldn't save the recent-file list to the program settings.");
    }
}

void CCfgwrightDoc::RemoveRecentFile(const std::string& path) {
    std::vector<std::string> files = RecentFiles();
    std::erase(files, path);
    WriteRecentFiles(files);
    NotifyStateChanged();
}

void CCfgwrightDoc::AddObserver(CDocumentObserver* observer) {
    m_observers.push_back(observer);
}

void CCfgwrightDoc::RemoveObserver(CDocumentObserver* observer) {
    std::erase(m_observers, observer);
}

bool CCfgwrightDoc::UpdateAllViews(UpdateHint hint) {
    for (CDocumentObserver* observer : std::vector(m_observers)) {
        if (!observer->OnUpdate(hint)) {
            return false;
        }
    }
    return true;
}

void CCfgwrightDoc::NotifyStateChanged() {
    for (CDocumentObserver* observer : std::vector(m_observers)) {
        observer->OnDocumentStateChanged();
    }
}

std::optional<FileDialogResult> CCfgwrightDoc::AskConfigFile(bool open) {
    FileDialogRequest request;
    request.open = open;
    request.filters = kConfigFilters;
    request.initialDirectory = m_directories.ModDirectory;
    if (open) {
        request.flags |= Ofn::ExistingFile;
    } else {
        request.defaultExtension = "cfg";
        request.initialFileName = m_strCfgFile.empty() ? std::string() : BareName(m_strCfgFile);
        request.flags |= Ofn::NewFile | Ofn::OverwritePrompt;
    }
    return m_platform.FileDialog(request);
}

void CCfgwrightDoc::OnFileNew() {
    if (m_bModified) {
        const int answer = m_platform.ShowMessage("Save changes to " + GetTitle() + "?", Mb::YesNo);
        // Changes the user asked to keep are never dropped: a save that did not happen
        // (a cancelled dialog, a failed write) stops New.
        if (answer == Id::Yes && !WriteConfigFile()) {
            return;
        }
    }
    if (!ReloadDefaults()) {
        return;
    }
    m_bModified = false;
    StartHistory(true);
    SetPathName(std::string(), false);
    UpdateAllViews(HINT_RELOAD);
}

void CCfgwrightDoc::OnFileOpen() {
    const std::optional<FileDialogResult> chosen = AskConfigFile(true);
    if (!chosen) {
        return;
    }
    std::string problem;
    switch (ReadOverDefaults(chosen->fullPath, &problem)) {
        case OpenResult::kNoDefaults:
            return;
        case OpenResult::kCannotRead:
            m_platform.ShowMessage(
                "Couldnt open file! Duh?" + CannotReadText(chosen->fullPath, problem), Mb::Ok);
            return;
        case OpenResult::kOpened:
            break;
    }
    RememberOpened(chosen->fullPath);
    // Open leaves the modified flag as it was: the opened state is the saved one only when
    // the document was unmodified.
    StartHistory(!m_bModified);
    UpdateAllViews(HINT_RELOAD);
    TellOpened();
    TellLimit();
}

bool CCfgwrightDoc::WriteConfigFile() {
    if (m_strCfgFile.empty()) {
        return OnFileSaveAs();
    }
    // A page that refuses one of its values has told the user and holds the focus; the file
    // keeps what it had, and the document stays modified.
    if (!UpdateAllViews(HINT_COMMIT)) {
        return false;
    }
    // Another program's changes to the file are not overwritten without a word.
    if (ChangedOnDisk() &&
        m_platform.ShowMessage(GetTitle() +
                                   " was changed by another program since Cfgwright read it."
                                   "\n\nOverwrite it with the settings shown here?",
                               Mb::YesNo | Mb::IconExclamation) != Id::Yes) {
        return false;
    }
    const std::string script = ScriptText(m_table);
    if (WriteFileAtomically(PathFromUtf8(m_strCfgFile), script) != WriteResult::kOk) {
        m_platform.ShowMessage("Couldn't write to file!", Mb::Ok | Mb::IconStop);
        return false;
    }
    m_diskPath = m_strCfgFile;
    m_diskText = script;
    // The file now holds the values where this save wrote them: the next save starts from
    // there, so a value written here is no longer one that another file sets.
    SettingsTable written = m_defaults;
    ConfigReading reading;
    std::istringstream in(script);
    ReadConfigText(in, written, &reading, GameFiles());
    TakeReading(std::move(reading), script);
    SetModifiedFlag(false);
    // The views show where each value is set now, whether or not the flag changed.
    NotifyStateChanged();
    return true;
}

bool CCfgwrightDoc::OnFileSaveAs() {
    const std::optional<FileDialogResult> chosen = AskConfigFile(false);
    if (!chosen) {
        return false;
    }
    // The name is taken even when the write fails: the next Save tries it again.
    SetPathName(chosen->fullPath, true);
    return WriteConfigFile();
}

void CCfgwrightDoc::OnResetDefaults() {
    if (m_platform.ShowMessage("Scrap current settings and revert\nto defaults?",
                               Mb::YesNo | Mb::IconQuestion) != Id::Yes) {
        return;
    }
    // One step that Undo takes back whole, the lines kept for no page included.
    UpdateAllViews(HINT_SETTLE);
    auto before = std::make_shared<const DocumentContent>(Content());
    if (!ReloadDefaults()) {
        return;
    }
    AddStep({"Reset to Defaults",
             {},
             std::move(before),
             std::make_shared<const DocumentContent>(Content())});
    UpdateAllViews(HINT_RELOAD);
}

void CCfgwrightDoc::RunServer() {
    if (m_strCfgFile.empty()) {
        if (m_platform.ShowMessage("Operation requires saving to file\n first. Save to file?",
                                   Mb::YesNo | Mb::IconExclamation) != Id::Yes) {
            return;
        }
        if (!OnFileSaveAs()) {
            return;
        }
    }
    // A file that is not on disk (the last edited one went missing, say) is as unsaved as a
    // changed one: the server would find nothing to execute.
    std::error_code error;
    if (m_bModified || !std::filesystem::exists(PathFromUtf8(m_strCfgFile), error)) {
        switch (m_platform.ShowMessage("Save changes to " + GetTitle() + "?", Mb::YesNoCancel)) {
            case Id::Cancel:
                return;
            case Id::Yes:
                // A save that did not happen (a page refused a value, the write failed) has
                // been told; the server must not start with the stale file.
                if (!WriteConfigFile()) {
                    return;
                }
                break;
            case Id::No:
                break;
            default:
                m_platform.ShowMessage("unhandled exception.", Mb::Ok | Mb::IconStop);
                break;
        }
    }
    // A starting map that the server won't find leaves it running without a level.
    std::string startingMap;
    m_table.GetSettingString("MAP", startingMap, StringForm::Raw);
    startingMap = Unquoted(startingMap);
    if (const CMapIndex* maps = MapIndex();
        maps != nullptr && !startingMap.empty() && !maps->Find(startingMap)) {
        std::string folders;
        for (const std::filesystem::path& folder : maps->Folders()) {
            folders += (folders.empty() ? "" : " and ") +
                       PathToUtf8(std::filesystem::path(folder).make_preferred());
        }
        if (m_platform.ShowMessage("The starting map " + startingMap +
                                       " is not installed: Cfgwright looked for maps/" +
                                       startingMap + ".bsp in " + folders +
                                       ". The server would run without a level.\n\n"
                                       "Start it anyway?",
                                   Mb::YesNo | Mb::IconExclamation) != Id::Yes) {
            return;
        }
    }
    const ServerCommand command =
        BuildServerCommand({m_directories.GameDirectory, m_directories.GameExecutable,
                            m_directories.Separator, GetSettingInt("dedicated"), GetTitle()});
    if (m_platform.ShowMessage("Run Quake2 with the following command?\n\n" + command.text,
                               Mb::YesNo | Mb::IconQuestion) != Id::Yes) {
        return;
    }
    if (ReadProfileNumber(m_platform, kProfileKeepConsoleLogs) != 0) {
        // The server empties its console log as it starts: the log of the run before is kept,
        // wherever an engine writes it.
        for (const ConsoleLogPlace& place :
             ConsoleLogPlaces({PathFromUtf8(m_directories.GameDirectory), kModFolder,
                               PathFromUtf8(m_directories.HomeDirectory)})) {
            if (const std::string problem = KeepEarlierLog(place.file, LocalTimeNow());
                !problem.empty()) {
                m_platform.SetStatusLine(problem);
            }
        }
    }
    m_platform.ChangeDirectory(m_directories.GameDirectory);
    if (!m_platform.StartProcess(command.program, command.arguments, command.workingDirectory)) {
        m_platform.ShowMessage("Couldn't start the game server:\n" + command.program +
                                   "\n\nCheck the Quake2 directory in Configuration > Settings.",
                               Mb::Ok | Mb::IconStop);
    }
}

CCfgwrightDoc::OpenResult CCfgwrightDoc::OpenFile(const std::string& path) {
    std::string problem;
    const OpenResult result = ReadOverDefaults(path, &problem);
    if (result == OpenResult::kCannotRead) {
        // The path is named already: the reason follows as a sentence of its own.
        std::string why = problem.empty() ? std::string() : "\n\n" + problem + ".";
        if (!problem.empty()) {
            why[2] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[2])));
        }
        m_platform.ShowMessage("Couldn't open the file\n" + path + why, Mb::Ok | Mb::IconStop);
    }
    if (result != OpenResult::kOpened) {
        return result;
    }
    RememberOpened(path);
    StartHistory(true);
    SetModifiedFlag(false);
    UpdateAllViews(HINT_RELOAD);
    TellOpened();
    TellLimit();
    return result;
}

bool CCfgwrightDoc::OpenDocumentFile(const std::string& path) {
    return OpenFile(path) == OpenResult::kOpened;
}

bool CCfgwrightDoc::OpenRecentFile(int index) {
    const std::vector<std::string> files = RecentFiles();
    if (index < 0 || static_cast<std::size_t>(index) >= files.size()) {
        return false;
    }
    const std::string path = files[static_cast<std::size_t>(index)];
    if (!SaveModified()) {
        return false;
    }
    const OpenResult result = OpenFile(path);
    // Only a file that can't be read leaves the list; missing defaults are no fault of the file.
    if (result == OpenResult::kCannotRead) {
        RemoveRecentFile(path);
    }
    return result == OpenResult::kOpened;
}

bool CCfgwrightDoc::SaveModified() {
    if (!m_bModified) {
        return true;
    }
    const std::string name = m_strCfgFile.empty() ? GetTitle() : m_strCfgFile;
    switch (m_platform.ShowMessage("Save changes to " + name + "?", Mb::YesNoCancel)) {
        case Id::Yes:
            return WriteConfigFile();
        case Id::No:
            return true;
        default:
            return false;
    }
}

void CCfgwrightDoc::LoadLastEdited(const std::string& path) {
    if (ReadOverDefaults(path) != OpenResult::kNoDefaults) {
        StartHistory(!m_bModified);
        SetPathName(path, true);
    }
}
