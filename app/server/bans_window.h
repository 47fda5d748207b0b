// SPDX-License-Identifier: GPL-2.0-or-later
// Server > Bans: the ban list, listip.cfg, as a table of its entries (mask, what it matches,
// comment, problem) with the mode that filterban sets, edited with the Mask and Comment fields
// under the table, each edit a step that Undo takes back, and saved atomically. It opens on the
// mod's folder's listip.cfg, where "sv writeip" writes it, or on any file chosen.
//
// Below, the list beside running servers: the connected one, every listed server or a group,
// each read with "sv listip" on a task of its own, a row a server with what differs from the
// list as it stands; Push sends the difference and reads the list back. A server whose engine
// keeps the game's filter from matching any address says so under its row. Hiding the window
// cancels that work.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/server/servers_compare_window.h"
#include "net/server_list.h"
#include "settings/ban_push.h"
#include "store/ban_list.h"

struct CDirectories;
class CBackgroundTask;
class Platform;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

// The servers that the window compares, with their passwords, as the Server menu knows them.
struct CBanServers {
    // The connected server, chosen first when there is none; nothing when the user cancelled.
    std::function<std::optional<CComparedServer>(QWidget* asking)> connected;
    // The listed servers `servers`, their passwords asked of the user where unknown; nothing
    // when the user cancelled.
    std::function<std::optional<std::vector<CComparedServer>>(
        const std::vector<ListedServer>& servers, QWidget* asking)>
        listed;
};

class CBansWindow : public QWidget {
    Q_OBJECT

public:
    enum Column { kMask, kMatches, kComment, kProblem };
    enum ServerColumn { kServer, kState, kDifferences, kSent };

    // Opens the mod folder's listip.cfg; the window watches `parent`'s close to ask about
    // unsaved changes.
    CBansWindow(Platform& platform, const CDirectories& directories, CBanServers servers,
                QWidget* parent);

    QTreeWidget* List() const { return m_pList; }
    QLineEdit* Mask() const { return m_pMask; }
    QLineEdit* Comment() const { return m_pComment; }
    QPushButton* AddButton() const { return m_pAdd; }
    QPushButton* ChangeButton() const { return m_pChange; }
    QPushButton* RemoveButton() const { return m_pRemove; }
    QPushButton* UndoButton() const { return m_pUndo; }
    QRadioButton* Refuse() const { return m_pRefuse; }
    QRadioButton* AdmitOnly() const { return m_pAdmitOnly; }
    // What the last edit did, or why it was refused.
    QLabel* Message() const { return m_pMessage; }
    QComboBox* Targets() const { return m_pTargets; }
    QTreeWidget* Servers() const { return m_pServers; }
    QLabel* LiveState() const { return m_pLiveState; }
    QPushButton* CompareButton() const { return m_pCompare; }
    QPushButton* PushButton() const { return m_pPush; }

    const CBanList& BanList() const { return m_list; }
    // The file's full path; empty when the list has none yet.
    const std::string& Path() const { return m_path; }
    bool IsModified() const;

    // Reads the list in `path`; a file that doesn't exist yet is an empty list of that name.
    // False, with a message, when the file can't be read: the list shown stays.
    bool Open(const std::string& path);
    // Open...: asks about unsaved changes, then for the file.
    void OpenFile();
    // Save: writes the file atomically; false, with a message, when it could not be written.
    bool Save();
    // Asks whether to save unsaved changes: false when the user cancelled or the save failed.
    // Discarding them reads the file again.
    bool SaveModified();

    // Adds the entry that Server Status's Ban made, unless the list makes its filter already
    // or is full; says what happened, for people ("added to listip.cfg").
    std::string AddBan(BanEntry entry);

    // Compares the list with the servers that Targets() chooses.
    void Compare();
    // Sends each compared server what differs from the list and reads its list back.
    void Push();
    // Whether every server's read or push has come back.
    bool Idle() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Phase { kAsking, kPushing, kAnswered };
    struct Server {
        CComparedServer server;
        CBackgroundTask* task = nullptr;
        Phase phase = Phase::kAsking;
        std::optional<std::vector<IpFilter>> filters;  // as last read; nothing without an answer
        std::string error;                             // why there is none
        bool bansFail = false;                         // the engine's filter matches no address
        bool pushed = false;
        std::vector<FilterChange> sent;
    };

    // An edit that Undo takes back: the list before it, and what it did.
    struct UndoStep {
        CBanList list;
        QString what;
    };

    // The file's bare name, for people.
    std::string FileName() const;
    void SetList(CBanList list, std::string path);
    // Makes `edit` to the list as a step of Undo that `message` tells, then shows the list
    // with the entry `select` selected.
    void Edit(const std::function<void(CBanList&)>& edit, const QString& message,
              std::optional<std::size_t> select);
    void AddEntry();
    void ChangeEntry();
    void RemoveEntry();
    void UndoEdit();
    // The mask typed, checked; nothing, with the message that says why, when it is refused.
    // An entry that makes its filter, but `except`, refuses it too.
    std::optional<BanEntry> TypedEntry(std::optional<std::size_t> except);
    std::optional<std::size_t> Selected() const;
    void Refresh(std::optional<std::size_t> select);
    void FillTargets();
    void StartServers(std::vector<CComparedServer> servers);
    void TakeBans(std::size_t index, ServerBans bans);
    void TakeFailure(std::size_t index, const std::string& message);
    void RebuildServers();
    void UpdateLiveState();

    Platform& m_platform;
    const CDirectories& m_directories;
    CBanServers m_serversOf;
    CBanList m_list;
    std::string m_path;
    CBanList m_saved;              // the list as last read or written
    std::vector<UndoStep> m_undo;  // the last edit last
    QLabel* m_pFile = nullptr;
    QRadioButton* m_pRefuse = nullptr;
    QRadioButton* m_pAdmitOnly = nullptr;
    QTreeWidget* m_pList = nullptr;
    QLineEdit* m_pMask = nullptr;
    QLineEdit* m_pComment = nullptr;
    QPushButton* m_pAdd = nullptr;
    QPushButton* m_pChange = nullptr;
    QPushButton* m_pRemove = nullptr;
    QPushButton* m_pUndo = nullptr;
    QPushButton* m_pSave = nullptr;
    QLabel* m_pMessage = nullptr;
    QComboBox* m_pTargets = nullptr;
    QTreeWidget* m_pServers = nullptr;
    QLabel* m_pLiveState = nullptr;
    QPushButton* m_pCompare = nullptr;
    QPushButton* m_pPush = nullptr;
    QPushButton* m_pCancel = nullptr;
    std::vector<Server> m_servers;
};
