// SPDX-License-Identifier: GPL-2.0-or-later
// The program's one document: the settings table, the config file it is read from and saved
// to, the title, the modified flag and the recent-file list, and the File commands.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/directories.h"
#include "document/edit_history.h"
#include "game/map_index.h"
#include "platform/platform.h"
#include "store/defaults_file.h"
#include "store/settings_table.h"

// Update hints: the pages reload from the table, or store their pending edits into it. A
// commit tells the user of a value that does not pass its check and is refused; a settle
// stores quietly what passes, as steps of the history, and leaves the rest pending.
enum class UpdateHint { Reload = 69, Commit = 96, Settle = 97 };
inline constexpr UpdateHint HINT_RELOAD = UpdateHint::Reload;
inline constexpr UpdateHint HINT_COMMIT = UpdateHint::Commit;
inline constexpr UpdateHint HINT_SETTLE = UpdateHint::Settle;

// The number of files on the recent-file list.
inline constexpr int kRecentFileCount = 4;

// A view of the document: it hears the update hints, and that the title, the modified flag or
// the recent-file list changed.
class CDocumentObserver {
public:
    virtual ~CDocumentObserver() = default;
    // False when the view refused a commit: a page holds a value that does not pass its check.
    virtual bool OnUpdate(UpdateHint hint) = 0;
    virtual void OnDocumentStateChanged() {}
    // Undo or Redo put the values of `step` back into the table, or took them out.
    virtual void OnStepApplied(const HistoryStep& /*step*/) {}
    // The history gained, lost or moved over a step.
    virtual void OnHistoryChanged() {}
    // Whether the view holds edits that are not in the table yet.
    virtual bool HasPendingEdits() const { return false; }
};

class CCfgwrightDoc {
public:
    // The table is filled from `defaultsFile` by LoadDefaults(), which the program calls once
    // after construction and ends on failure.
    CCfgwrightDoc(Platform& platform, const CDirectories& directories,
                  std::filesystem::path defaultsFile);
    CCfgwrightDoc(const CCfgwrightDoc&) = delete;
    CCfgwrightDoc& operator=(const CCfgwrightDoc&) = delete;

    // Rebuilds the table from the defaults file; on failure the table stays as it was.
    LoadResult LoadDefaults();
    const std::filesystem::path& DefaultsFile() const { return m_defaultsFile; }

    // The settings table and its accessors.
    const SettingsTable& Table() const { return m_table; }
    // The table as the defaults file last gave it.
    const SettingsTable& Defaults() const { return m_defaults; }
    // Puts the default value back into `name`; false when the defaults hold no such variable.
    bool ResetSettingToDefault(std::string_view name);
    int FindSetting(std::string_view name) const { return m_table.FindSetting(name); }
    int GetSettingString(std::string_view name, std::string& out, StringForm form) const {
        return m_table.GetSettingString(name, out, form);
    }
    int GetSettingInt(std::string_view name) const { return m_table.GetSettingInt(name); }
    float GetSettingFloat(std::string_view name) const { return m_table.GetSettingFloat(name); }
    // The writers of the table. Every change they make is a step of the history: the step of
    // the Step that is open, else a step of its own.
    int SetSettingString(std::string_view name, std::string_view text, StringForm form) {
        return Record(name, [&] { return m_table.SetSettingString(name, text, form); });
    }
    int SetSettingRaw(std::string_view name, std::string_view text) {
        return Record(name, [&] { return m_table.SetSettingRaw(name, text); });
    }
    int SetSettingInt(std::string_view name, int number) {
        return Record(name, [&] { return m_table.SetSettingInt(name, number); });
    }
    int SetSettingFloat(std::string_view name, float number) {
        return Record(name, [&] { return m_table.SetSettingFloat(name, number); });
    }

    // Gathers the changes of the table made while it lives into one step named `name`
    // ("Reset Page to Defaults"); a step within a step adds to the outer one. A step that
    // changed nothing is not kept.
    class Step {
    public:
        Step(CCfgwrightDoc& doc, std::string name);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        CCfgwrightDoc& m_doc;
    };

    // The history of the edits. Undo and Redo first let the views store their pending edits
    // quietly, then take back or put back one step, tell the views which, and set the modified
    // flag: the document is unmodified exactly in the state last saved or opened, with no
    // edit pending. False when there was no step to take.
    const CEditHistory& History() const { return m_history; }
    bool Undo();
    bool Redo();

    // The lines of the opened config that no page edits (engine variables, exec, alias,
    // comments), in file order; a save writes them back. New and Reset to Defaults drop them.
    const std::vector<std::string>& KeptLines() const { return m_layout.keptLines; }
    // The kept lines with what each may set on the server, and where each value read came
    // from: the config itself, a file that "exec" ran, or an alias.
    const ConfigLayout& Layout() const { return m_layout; }
    // What following the opened config's "exec" lines and aliases found, and the files they ran.
    const std::vector<TreeProblem>& TreeProblems() const { return m_treeProblems; }
    const std::vector<TreeFile>& TreeFiles() const { return m_treeFiles; }
    // Why the reading stopped following the opened config early ("Cfgwright stopped following
    // this config after 1,000,000 commands: ..."); empty when it followed it to its end. Open
    // tells it; a save still keeps every line of the file.
    const std::string& ReadingLimit() const { return m_strLimit; }
    // The Quake II directory changed: the kept lines' effects and the values' origins are
    // found again with the files that "exec" finds now.
    void OnGameDirectoryChanged();
    // The files that "exec" finds: those of the Quake II directory, the mod's folder first.
    CGameFiles GameFiles() const;
    // The installed maps of the Quake II directory, once the program has read them (off its
    // window's thread): the check after an open then reports the maps the server won't find.
    // Nothing until then.
    void SetMapIndex(std::shared_ptr<const CMapIndex> maps) { m_pMapIndex = std::move(maps); }
    const CMapIndex* MapIndex() const { return m_pMapIndex.get(); }
    // Where the value of `name` comes from, for the status line: "set in common.cfg, line 1";
    // empty for a value the config did not set or that was changed since.
    std::string OriginText(std::string_view name) const;
    // The script a save would write for `table` now, kept lines included.
    std::string ScriptText(const SettingsTable& table) const;

    // The folders that file names are built from: the Quake II directory, the mod's folder.
    const CDirectories& Directories() const { return m_directories; }

    // The config file's full path; empty for a new document.
    const std::string& CfgFile() const { return m_strCfgFile; }
    // The title: "Untitled" for a new document, else the config file's bare name. Run Quake2
    // passes it to the server after "+exec".
    std::string GetTitle() const;
    // The path name is the config file's full path.
    const std::string& GetPathName() const { return m_strCfgFile; }
    // Names the document's file and puts it at the top of the recent-file list when asked.
    void SetPathName(std::string path, bool addToRecentFiles);
    bool IsModified() const { return m_bModified; }
    // Whether another program changed, replaced or deleted the document's file since the
    // document read or wrote it. Save asks before it overwrites such a file.
    bool ChangedOnDisk() const;
    // The file as it is now is the one the document knows: no question until it changes again.
    void KeepMine();
    // Reads the document's file again, unsaved edits lost; false when it can't be read.
    bool ReloadFromDisk();
    // True: an edit is pending. False: the document as it is now is the one saved.
    void SetModifiedFlag(bool modified = true);
    // Sets the modified flag from the history and the views' pending edits.
    void UpdateModifiedFlag();
    // The recent-file list, newest first, as kept in the profile.
    std::vector<std::string> RecentFiles() const;

    void AddObserver(CDocumentObserver* observer);
    void RemoveObserver(CDocumentObserver* observer);
    // False when a view refused the hint; the views after it do not hear it.
    bool UpdateAllViews(UpdateHint hint);

    // File commands.
    void OnFileNew();
    void OnFileOpen();
    bool WriteConfigFile();  // File > Save; true when the file was written
    bool OnFileSaveAs();     // true when a file was chosen and written
    void OnResetDefaults();
    void RunServer();

    // Opening by the program itself: a file named on the command line, or an entry of the
    // recent-file list (which first asks to save changes). False when nothing was opened.
    bool OpenDocumentFile(const std::string& path);
    bool OpenRecentFile(int index);
    // The question before the program closes: false when the user cancels, or when the
    // changes were to be saved and could not be.
    bool SaveModified();
    // Reads the last edited config at start-up: the document takes its name and title whether
    // or not it can be read (not when the defaults can't be); no hint is sent and the modified
    // flag stays as it is.
    void LoadLastEdited(const std::string& path);

private:
    enum class OpenResult { kOpened, kNoDefaults, kCannotRead };

    std::optional<FileDialogResult> AskConfigFile(bool open);
    bool ReloadDefaults();
    void ShowDefaultsError(LoadResult result);
    OpenResult ReadOverDefaults(const std::string& path, std::string* problem = nullptr);
    static std::string CannotReadText(const std::string& path, const std::string& problem);
    void TellLimit();
    OpenResult OpenFile(const std::string& path);
    void RememberOpened(const std::string& path);
    // Takes what a reading of `text` found besides the values; no text for the defaults alone.
    void TakeReading(ConfigReading reading, std::optional<std::string> text);
    void RemoveRecentFile(const std::string& path);
    void TellOpened();
    void WriteRecentFiles(const std::vector<std::string>& files);
    void NotifyStateChanged();
    template <typename Write>
    int Record(std::string_view name, Write write);
    void AddStep(HistoryStep step);
    bool TakeStep(bool undo);
    void NotifyHistoryChanged();
    void Apply(const HistoryStep& step, bool undo);
    DocumentContent Content() const;
    // Starts a new history after New or an open; `clean`: the document is the file now.
    void StartHistory(bool clean);

    Platform& m_platform;
    const CDirectories& m_directories;
    std::filesystem::path m_defaultsFile;
    SettingsTable m_table;
    SettingsTable m_defaults;
    ConfigLayout m_layout;
    std::vector<TreeProblem> m_treeProblems;
    std::vector<TreeFile> m_treeFiles;
    std::string m_strLimit;
    std::optional<std::string> m_layoutText;  // what the layout was read from
    std::shared_ptr<const CMapIndex> m_pMapIndex;
    std::string m_strCfgFile;
    bool m_bModified = false;
    // The file as the document last read or wrote it: its path and bytes (none when missing).
    std::string m_diskPath;
    std::optional<std::string> m_diskText;
    std::vector<CDocumentObserver*> m_observers;
    CEditHistory m_history;
    int m_nOpenSteps = 0;
    HistoryStep m_openStep;
};

template <typename Write>
int CCfgwrightDoc::Record(std::string_view name, Write write) {
    const int position = m_table.FindSetting(name);
    if (position < 0) {
        return write();
    }
    const std::size_t at = static_cast<std::size_t>(position);
    std::string before = m_table.At(at).value;
    const int result = write();
    if (m_table.At(at).value != before) {
        const Step step(*this, std::string());
        m_openStep.Change(std::string(name), before, m_table.At(at).value);
    }
    return result;
}
