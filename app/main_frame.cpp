// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <initializer_list>

#include "app/cfgwright_app.h"
#include "app/cfgwright_view.h"
#include "app/disk_change_bar.h"
#include "app/find_box.h"
#include "app/help/help_menu.h"
#include "app/listing_printer.h"
#include "app/logs/logs_menu.h"
#include "app/maps/map_index_keeper.h"
#include "app/maps/maps_menu.h"
#include "app/script/script_menu.h"
#include "app/server/server_menu.h"
#include "platform/profile_keys.h"
#include "platform/qt_platform.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace {

// Searches kCommands row by row. There is no fallback: an id without a row runs into
// Q_UNREACHABLE, which is undefined behaviour in a release build, so a new command needs its row
// before MakeAction is called for it.
const CommandInfo& Info(CommandId id) {
    for (const CommandInfo& info : kCommands) {
        if (info.id == id) {
            return info;
        }
    }
    Q_UNREACHABLE();
}

QLabel* MakeLockPane(const char* text, int id) {
    auto* pane = new QLabel(QString::fromLatin1(text));
    pane->setObjectName(QStringLiteral("id%1").arg(id));
    pane->setAlignment(Qt::AlignCenter);
    // Measured on the four-letter text whatever `text` is, so that CAP, NUM and SCRL get the same
    // minimum width.
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 12);
    return pane;
}

}  // namespace

// CustomizeWindowHint turns off the default title bar set, so the frame has the buttons named here
// and no maximise button. Members are initialised in the order the class declares them, not the
// order of this list: m_doc has to be declared ahead of the printer and the menu helpers that take
// it.
CMainFrame::CMainFrame(CCfgwrightApp& app)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint),
      m_app(app),
      m_doc(*app.Document()),
      m_pPrinter(std::make_unique<CListingPrinter>(m_doc, app.GetPlatform())),
      m_pScriptMenu(std::make_unique<CScriptMenu>(m_doc, *this)),
      m_pMapsMenu(std::make_unique<CMapsMenu>(m_doc, app.Maps(), *this)),
      m_pLogsMenu(std::make_unique<CLogsMenu>(m_doc, app.Directories(), app.GetPlatform(), *this)),
      m_pServerMenu(std::make_unique<CServerMenu>(m_doc, app.GetPlatform(), *this)),
      m_pHelpMenu(std::make_unique<CHelpMenu>(m_doc, app.GetPlatform(), *this)) {
    setWindowIcon(QIcon(QStringLiteral(":/icons/cfgwright.png")));
    // The menus come first because AddCommand fills m_actions there, and the toolbar then looks
    // its actions up by id. CreateFindBox further down needs both the toolbar and the view.
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    m_app.GetPlatform().SetMainWindow(this);
    m_app.GetPlatform().SetStatusBar(statusBar());

    // The pages, under the bar that tells of a change of the file on disk.
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_pView = new CCfgwrightView(m_app, central);
    m_pDiskChangeBar = new CDiskChangeBar(
        m_doc, [this] { m_pScriptMenu->ShowChanges(); }, central);
    column->addWidget(m_pDiskChangeBar);
    // The stretch of 1 gives the spare height to the pages; the bar above takes no more than its
    // own.
    column->addWidget(m_pView, 1);
    setCentralWidget(central);
    setAcceptDrops(true);
    connect(m_pView, &CCfgwrightView::ChangesUpdated, m_pScriptMenu.get(),
            &CScriptMenu::RefreshWindows);
    connect(&m_app.Maps(), &CMapIndexKeeper::Changed, this, [this] {
        m_pMapsMenu->OnMapIndexChanged();
        m_pScriptMenu->RefreshWindows();
    });
    // From here on the document may call the frame back, and OnDocumentStateChanged uses the disk
    // change bar and the File menu, so both are made before this. The destructor removes the
    // observer again.
    m_doc.AddObserver(this);
    // Any number but 0 counts as on. The menu item and the view are both set from this one value
    // so that they start in step.
    const bool highlight = ReadProfileNumber(m_app.GetPlatform(), kProfileHighlightChanged) != 0;
    Action(ID_VIEW_HIGHLIGHT_CHANGED)->setChecked(highlight);
    m_pView->SetHighlight(highlight);
    m_pView->OnInitialUpdate();
    CreateFindBox();
    RestoreSize();
    // Called by hand once, as the document reports later changes only: this gives the window its
    // first title and fills the recent files.
    OnDocumentStateChanged();
    connect(qApp, &QApplication::focusChanged, this, &CMainFrame::UpdateEditActions);
    // A filter on the application sees a key before the widget it is meant for, which is what lets
    // eventFilter take Undo and Redo from an edit box.
    qApp->installEventFilter(this);
    UpdateEditActions();
}

// The frame's own members, m_actions among them, are gone before the base class deletes the child
// widgets. A focus change or a filtered event at that point would reach UpdateEditActions or
// eventFilter with dead members, so both are unhooked here first.
CMainFrame::~CMainFrame() {
    // The focus moves while the window's children go: the window hears no more of it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    qApp->removeEventFilter(this);
    m_doc.RemoveObserver(this);
}

// Null for a command that MakeAction has not made yet. The callers in this file use the result
// unchecked, so the command must be added before they run.
QAction* CMainFrame::Action(CommandId id) const {
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

QAction* CMainFrame::MakeAction(CommandId id) {
    const CommandInfo& info = Info(id);
    auto* action = new QAction(QString::fromLatin1(info.text), this);
    action->setObjectName(QString::fromLatin1(info.name));
    const QString prompt = QString::fromLatin1(info.prompt);
    // A prompt may hold two texts split by a newline: the status bar's, then the tooltip. "Saves
    // it\nSave" splits at 8, giving the status tip "Saves it" and the tooltip "Save". Without a
    // newline the whole prompt is the status tip, and Qt derives the tooltip from the action's
    // text.
    const qsizetype split = prompt.indexOf(u'\n');
    action->setStatusTip(split < 0 ? prompt : prompt.left(split));
    if (split >= 0) {
        action->setToolTip(prompt.mid(split + 1));
    }
    m_actions[id] = action;
    return action;
}

// The command lambdas read the frame's members when they run, not when they are made. m_pToolBar,
// m_pView and m_pFindBox are still to be created when this method returns, so none of the commands
// that use them may be run from here.
void CMainFrame::CreateMenus() {
    m_pFileMenu = menuBar()->addMenu(tr("&File"));
    m_pFileMenu->addAction(AddCommand(ID_FILE_NEW, [this] { m_doc.OnFileNew(); }));
    m_pFileMenu->addAction(AddCommand(ID_FILE_OPEN, [this] { m_doc.OnFileOpen(); }));
    m_pFileMenu->addAction(AddCommand(ID_FILE_SAVE, [this] { m_doc.WriteConfigFile(); }));
    m_pFileMenu->addAction(AddCommand(ID_FILE_SAVE_AS, [this] { m_doc.OnFileSaveAs(); }));
    m_pFileMenu->addAction(AddCommand(ID_RESET_DEFAULTS, [this] { m_doc.OnResetDefaults(); }));
    m_pFileMenu->addSeparator();
    m_pFileMenu->addAction(AddCommand(ID_RUN_QUAKE2, [this] { m_doc.RunServer(); }));
    m_pFileMenu->addSeparator();
    m_pFileMenu->addAction(AddCommand(ID_FILE_PRINT, [this] { m_pPrinter->OnFilePrint(this); }));
    m_pFileMenu->addAction(
        AddCommand(ID_FILE_PRINT_PREVIEW, [this] { m_pPrinter->OnFilePrintPreview(this); }));
    m_pFileMenu->addAction(
        AddCommand(ID_FILE_PRINT_SETUP, [this] { m_pPrinter->OnFilePrintSetup(this); }));
    m_pFileMenu->addSeparator();
    // Marks the place of the recent files: UpdateRecentFiles inserts them in front of this
    // separator, between it and the one just added.
    m_pRecentSeparator = m_pFileMenu->addSeparator();
    // Goes through closeEvent, so Exit can be refused by SaveModified just as the close button
    // can.
    m_pFileMenu->addAction(AddCommand(ID_APP_EXIT, [this] { close(); }));
    Action(ID_FILE_NEW)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    Action(ID_FILE_OPEN)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Action(ID_FILE_SAVE)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Action(ID_FILE_PRINT)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addAction(AddCommand(ID_EDIT_UNDO, [this] { OnEditUndo(); }));
    edit->addAction(AddCommand(ID_EDIT_REDO, [this] { OnEditRedo(); }));
    edit->addSeparator();
    // Cut, Copy, Paste and Select All work on the edit box that has the focus.
    const auto onEdit = [this](void (*apply)(QLineEdit*)) {
        // The box is looked up when the command runs, not when the menu is built; with no usable
        // box in focus the command does nothing. `apply` is a plain function pointer, so the
        // lambdas passed in can't capture anything.
        return [this, apply] {
            if (QLineEdit* focused = FocusedEdit()) {
                apply(focused);
            }
        };
    };
    edit->addAction(AddCommand(ID_EDIT_CUT, onEdit([](QLineEdit* e) { e->cut(); })));
    edit->addAction(AddCommand(ID_EDIT_COPY, onEdit([](QLineEdit* e) { e->copy(); })));
    edit->addAction(AddCommand(ID_EDIT_PASTE, onEdit([](QLineEdit* e) { e->paste(); })));
    edit->addSeparator();
    edit->addAction(AddCommand(ID_EDIT_SELECT_ALL, onEdit([](QLineEdit* e) { e->selectAll(); })));
    // The first key of a row is the one the menu shows. eventFilter reads these lists back from
    // the actions, so a key added here also works inside an edit box: Alt+Backspace undoes there
    // just as Ctrl+Z does.
    const struct {
        CommandId id;
        QKeyCombination first;
        QKeyCombination second;
    } editKeys[] = {
        {ID_EDIT_UNDO, Qt::CTRL | Qt::Key_Z, Qt::ALT | Qt::Key_Backspace},
        {ID_EDIT_REDO, Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z},
        {ID_EDIT_CUT, Qt::CTRL | Qt::Key_X, Qt::SHIFT | Qt::Key_Delete},
        {ID_EDIT_COPY, Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_Insert},
        {ID_EDIT_PASTE, Qt::CTRL | Qt::Key_V, Qt::SHIFT | Qt::Key_Insert},
    };
    for (const auto& keys : editKeys) {
        Action(keys.id)->setShortcuts({QKeySequence(keys.first), QKeySequence(keys.second)});
    }
    Action(ID_EDIT_SELECT_ALL)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    // The clipboard is asked only when the menu opens: on X11 asking it is a round trip to
    // the program that holds it.
    connect(edit, &QMenu::aboutToShow, this, [this] {
        // Has to run first: it sets Paste from the focused box alone, and the clipboard can then
        // only switch it off.
        UpdateEditActions();
        QAction* paste = Action(ID_EDIT_PASTE);
        paste->setEnabled(paste->isEnabled() && !QGuiApplication::clipboard()->text().isEmpty());
    });

    QMenu* configuration = menuBar()->addMenu(tr("&Configuration"));
    configuration->addAction(
        AddCommand(ID_PROGRAM_SETTINGS, [this] { m_app.OnProgramSettings(); }));

    QMenu* view = menuBar()->addMenu(tr("&View"));
    QAction* toolbar = AddCommand(ID_VIEW_TOOLBAR, [this](bool on) { m_pToolBar->setVisible(on); });
    QAction* status =
        AddCommand(ID_VIEW_STATUS_BAR, [this](bool on) { statusBar()->setVisible(on); });
    for (QAction* toggle : {toolbar, status}) {
        toggle->setCheckable(true);
        toggle->setChecked(true);
        view->addAction(toggle);
    }
    view->addSeparator();
    view->addAction(AddCommand(ID_FIND_SETTING, [this] { m_pFindBox->Activate(); }));
    Action(ID_FIND_SETTING)->setShortcut(QKeySequence::Find);
    QAction* highlight = AddCommand(ID_VIEW_HIGHLIGHT_CHANGED, [this](bool on) {
        m_pView->SetHighlight(on);
        // Stored as 1 or 0 at each change; the constructor reads it back at the next start.
        WriteProfileNumber(m_app.GetPlatform(), kProfileHighlightChanged, on ? 1 : 0);
    });
    highlight->setCheckable(true);
    view->addAction(highlight);
    m_pScriptMenu->AddViewItems(*view);
    m_pMapsMenu->AddViewItems(*view);
    m_pLogsMenu->AddViewItems(*view);

    // Both helpers add their menus before CreateToolBar asks them for their buttons.
    m_pServerMenu->AddMenu();
    m_pHelpMenu->AddMenu();
}

// Buttons stand in the order of these calls. Each shares the QAction of its menu item, so enabling
// or disabling a command changes both.
void CMainFrame::CreateToolBar() {
    m_pToolBar = new QToolBar(tr("Toolbar"), this);
    m_pToolBar->setObjectName(QStringLiteral("id59392"));
    m_pToolBar->setMovable(true);
    m_pToolBar->setIconSize(QSize(16, 16));
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    // The toolbar can also be hidden from its own context menu: View > Toolbar follows it.
    connect(m_pToolBar, &QToolBar::visibilityChanged, Action(ID_VIEW_TOOLBAR),
            &QAction::setChecked);
    AddToolButton(ID_FILE_NEW, "new");
    AddToolButton(ID_FILE_OPEN, "open");
    AddToolButton(ID_FILE_SAVE, "save");
    AddToolButton(ID_RESET_DEFAULTS, "reset");
    m_pToolBar->addSeparator();
    AddToolButton(ID_FILE_PRINT, "print");
    m_pToolBar->addSeparator();
    m_pHelpMenu->AddToolButtons();
    AddToolButton(ID_RUN_QUAKE2, "run");
    m_pToolBar->addSeparator();
    m_pServerMenu->AddToolButtons();
}

// `icon` is the bare name of a resource: "save" becomes ":/icons/save.png". The action must exist
// already, as it is used unchecked.
void CMainFrame::AddToolButton(CommandId id, const char* icon) {
    QAction* action = Action(id);
    // Qt adds the "@2x" image by itself on high-density screens.
    action->setIcon(QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(icon))));
    m_pToolBar->addAction(action);
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("id59393"));
    // The idle text sits under the message pane: a status-line text or a command's prompt
    // covers it, and it shows again when the prompt ends.
    auto* idle = new QLabel(QString::fromLatin1(kIdleStatusText));
    idle->setObjectName(QStringLiteral("id57345"));
    bar->addWidget(idle, 1);
    m_pCapPane = MakeLockPane("CAP", 59137);
    m_pNumPane = MakeLockPane("NUM", 59138);
    m_pScrlPane = MakeLockPane("SCRL", 59139);
    for (QLabel* pane : {m_pCapPane, m_pNumPane, m_pScrlPane}) {
        // Permanent widgets sit at the right and are not covered by a status message, unlike the
        // idle text.
        bar->addPermanentWidget(pane);
    }
    UpdateLockPanes();
}

// The lowest bit of GetKeyState is the toggle, the highest says that the key is held down. Holding
// Caps Lock with the lock off gives 0x80 in the low byte, and `& 1` makes that 0.
void CMainFrame::UpdateLockPanes() {
    // A lock key's pane is lit while the lock is on. Only some platforms tell the state; where
    // none does, the panes stay greyed.
#ifdef _WIN32
    m_pCapPane->setEnabled((GetKeyState(VK_CAPITAL) & 1) != 0);
    m_pNumPane->setEnabled((GetKeyState(VK_NUMLOCK) & 1) != 0);
    m_pScrlPane->setEnabled((GetKeyState(VK_SCROLL) & 1) != 0);
#else
    for (QLabel* pane : {m_pCapPane, m_pNumPane, m_pScrlPane}) {
        pane->setEnabled(false);
    }
#endif
}

namespace {

// The one local file of a drag, or empty.
QString DroppedFile(const QMimeData* data) {
    // Two files at once, or a link to a web page, give the empty string, which both drag handlers
    // take as a refusal. Only the URL is looked at, not the disk.
    const QList<QUrl> urls = data->urls();
    return urls.size() == 1 && urls.front().isLocalFile() ? urls.front().toLocalFile() : QString();
}

}  // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFile(event->mimeData()).isEmpty()) {
        // Without this Qt sends no dropEvent for the drag.
        event->acceptProposedAction();
    }
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QString file = DroppedFile(event->mimeData());
    if (file.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // False keeps the document that is open, and the dropped file is left alone.
    if (m_doc.SaveModified()) {
        // A file name in the platform's own form, as the file dialogs give it.
        m_doc.OpenDocumentFile(QDir::toNativeSeparators(file).toStdString());
    }
}

bool CMainFrame::event(QEvent* event) {
#ifdef _WIN32
    // WindowActivate catches a lock key pressed while another program had the focus. The event is
    // just observed: it goes on to the base class in each case.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyRelease ||
        event->type() == QEvent::WindowActivate) {
        UpdateLockPanes();
    }
#endif
    return QMainWindow::event(event);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // An edit box takes Ctrl+Z for itself even when it has nothing to undo: then the key
    // undoes the document's last step, as the menu would.
    if (event->type() == QEvent::KeyPress) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        // The filter sees the keys of all windows of the program; edit boxes in dialogs and in
        // other top-level windows keep their own undo.
        if (edit != nullptr && edit->window() == this) {
            const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
            if (Action(ID_EDIT_UNDO)->shortcuts().contains(pressed)) {
                OnEditUndo();
                // True stops the key here. Otherwise the edit box would handle it as well and one
                // press could undo twice.
                return true;
            }
            if (Action(ID_EDIT_REDO)->shortcuts().contains(pressed)) {
                OnEditRedo();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// focusWidget() gives the child that last had the focus in this window, even while the window is
// not the active one. The result is null when that child is no QLineEdit, or is hidden or
// disabled.
QLineEdit* CMainFrame::FocusedEdit() const {
    auto* edit = qobject_cast<QLineEdit*>(focusWidget());
    return edit != nullptr && edit->isVisible() && edit->isEnabled() ? edit : nullptr;
}

// Typing in the focused box is undone before any step of the document. The shortcut comes here
// through eventFilter without a look at whether the action is enabled, so m_doc.Undo() can be
// reached with an empty history.
void CMainFrame::OnEditUndo() {
    if (QLineEdit* edit = FocusedEdit(); edit != nullptr && edit->isUndoAvailable()) {
        edit->undo();
    } else {
        m_doc.Undo();
    }
    // Undoing inside a box moves no focus, so the names and states of the actions are brought up
    // to date by hand.
    UpdateEditActions();
}

void CMainFrame::OnEditRedo() {
    if (QLineEdit* edit = FocusedEdit(); edit != nullptr && edit->isRedoAvailable()) {
        edit->redo();
    } else {
        m_doc.Redo();
    }
    UpdateEditActions();
}

void CMainFrame::UpdateEditActions() {
    QLineEdit* edit = FocusedEdit();
    // Typing wins over a document step, in the same order as OnEditUndo and OnEditRedo choose, so
    // that the menu names what the command will do. A step named "Reset" gives "&Undo Reset",
    // typing gives "&Undo Typing", and with neither the bare command stays.
    const auto name = [](const char* command, const HistoryStep* step, bool typing) {
        QString text = QString::fromLatin1(command);
        if (typing) {
            text += tr(" Typing");
        } else if (step != nullptr) {
            text += u' ' + QString::fromStdString(step->name);
        }
        return text;
    };
    const CEditHistory& history = m_doc.History();
    const bool typingToUndo = edit != nullptr && edit->isUndoAvailable();
    const bool typingToRedo = edit != nullptr && edit->isRedoAvailable();
    QAction* undo = Action(ID_EDIT_UNDO);
    undo->setText(name("&Undo", history.NextUndo(), typingToUndo));
    undo->setEnabled(typingToUndo || history.CanUndo());
    QAction* redo = Action(ID_EDIT_REDO);
    redo->setText(name("&Redo", history.NextRedo(), typingToRedo));
    redo->setEnabled(typingToRedo || history.CanRedo());
    const bool writable = edit != nullptr && !edit->isReadOnly();
    // A box that hides its text, such as a password box, offers neither Copy nor Cut even with
    // text selected.
    const bool copyable =
        edit != nullptr && edit->hasSelectedText() && edit->echoMode() == QLineEdit::Normal;
    Action(ID_EDIT_CUT)->setEnabled(writable && copyable);
    Action(ID_EDIT_COPY)->setEnabled(copyable);
    Action(ID_EDIT_PASTE)->setEnabled(writable);
    Action(ID_EDIT_SELECT_ALL)->setEnabled(edit != nullptr && !edit->text().isEmpty());
}

void CMainFrame::RestoreSize() {
    QtPlatform& platform = m_app.GetPlatform();
    // A height of 0 means that no size was saved yet. The saved size includes the frame, which is
    // unknown before the window shows, so this first resize is too large by the frame and
    // showEvent corrects it.
    if (const int height = ReadProfileNumber(platform, kProfileHeight); height != 0) {
        m_savedOuterSize = QSize(ReadProfileNumber(platform, kProfileWidth), height);
        resize(m_savedOuterSize);
    } else {
        // The first start: wide enough for most of the tabs, tall enough for every page.
        resize(sizeHint().expandedTo(QSize(800, 480)));
    }
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The saved size is the outer one, frame included: take the frame off once it is known.
    if (m_savedOuterSize.isValid()) {
        // With 820x640 saved and a frame that adds 16x39, the inside becomes 804x601 and the outer
        // size is 820x640 again. Skipping this would make the window grow by its frame at each
        // start.
        resize(m_savedOuterSize - (frameGeometry().size() - geometry().size()));
        // An invalid size marks the correction as done, so showing the window again later keeps
        // the size the user gave it.
        m_savedOuterSize = QSize();
    }
    // A status-line text given before the window showed (a config opened at start) must
    // cover the idle text too: the status bar hides what it covers only among shown widgets.
    const QString message = statusBar()->currentMessage();
    if (!message.isEmpty()) {
        statusBar()->clearMessage();
        statusBar()->showMessage(message);
    }
}

void CMainFrame::SaveSize() {
    QtPlatform& platform = m_app.GetPlatform();
    // The outer rectangle, as showEvent expects when it takes the frame off. The height also tells
    // RestoreSize that a size was saved.
    const QRect outer = frameGeometry();
    WriteProfileNumber(platform, kProfileStartX, outer.left());
    WriteProfileNumber(platform, kProfileStartY, outer.top());
    WriteProfileNumber(platform, kProfileHeight, outer.height());
    WriteProfileNumber(platform, kProfileWidth, outer.width());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!m_doc.SaveModified()) {
        // Ignoring the event keeps the window open, and the profile keeps its earlier size.
        event->ignore();
        return;
    }
    SaveSize();
    event->accept();
}

void CMainFrame::CreateFindBox() {
    // The search box keeps to the right end of the toolbar.
    auto* spacer = new QWidget(m_pToolBar);
    spacer->setObjectName(QStringLiteral("findSpacer"));
    // Expanding takes the free width of the toolbar, which pushes the search box added after it to
    // the right.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_pToolBar->addWidget(spacer);
    m_pFindBox = new CFindBox(*m_pView, m_pToolBar);
    m_pToolBar->addWidget(m_pFindBox);
}

bool CMainFrame::OnUpdate(UpdateHint) {
    return true;
}

void CMainFrame::OnHistoryChanged() {
    UpdateEditActions();
}

void CMainFrame::OnDocumentStateChanged() {
    // Qt replaces "[*]" with an asterisk while the window is marked as modified and with nothing
    // otherwise: "server.cfg* - Cfgwright" against "server.cfg - Cfgwright". setWindowModified
    // needs this placeholder in the title.
    setWindowTitle(QString::fromStdString(m_doc.GetTitle()) + QStringLiteral("[*] - Cfgwright"));
    setWindowModified(m_doc.IsModified());
    m_pDiskChangeBar->Watch();
    UpdateRecentFiles();
    // A save changes the file on disk, an open or New the lines kept for no page.
    m_pScriptMenu->RefreshWindows();
}

void CMainFrame::UpdateRecentFiles() {
    for (QAction* action : m_recentActions) {
        m_pFileMenu->removeAction(action);
        // Opening a recent file may lead back here while that very action is still emitting
        // triggered. deleteLater leaves it alive until control returns to the event loop; a plain
        // delete would destroy the sender in the middle of its signal.
        action->deleteLater();
    }
    m_recentActions.clear();
    const std::vector<std::string> files = m_doc.RecentFiles();
    if (files.empty()) {
        // Greyed, so that the section is not empty. It borrows the object name of the first entry,
        // and the two are not added in the same pass.
        auto* placeholder = new QAction(tr("Recent File"), this);
        placeholder->setObjectName(QStringLiteral("ID_FILE_MRU_FILE1"));
        placeholder->setEnabled(false);
        m_recentActions.push_back(placeholder);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        QString path = QDir::toNativeSeparators(QString::fromStdString(files[i]));
        // A single '&' in a menu text marks the next letter as its access key. Doubled, "a&b.cfg"
        // is shown as written.
        path.replace(u'&', QStringLiteral("&&"));
        // The number is filled in before the path, so a '%' sign followed by a digit in a file
        // name is not taken for a placeholder. The first file reads "&1 " and its path, with 1 as
        // its access key.
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path), this);
        action->setObjectName(QStringLiteral("ID_FILE_MRU_FILE%1").arg(i + 1));
        action->setStatusTip(tr("Open this document"));
        // Counts from 0, while the shown number and the object name count from 1. It is a position
        // in the list as read above, which holds because the entries are rebuilt when the document
        // reports a change.
        const int index = static_cast<int>(i);
        connect(action, &QAction::triggered, this, [this, index] { m_doc.OpenRecentFile(index); });
        m_recentActions.push_back(action);
    }
    m_pFileMenu->insertActions(m_pRecentSeparator,
                               {m_recentActions.begin(), m_recentActions.end()});
}
