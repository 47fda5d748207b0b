// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/server/service_window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTime>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>
#include <vector>

#include "document/cfgwright_doc.h"
#include "document/directories.h"
#include "game/file_names.h"
#include "platform/background_task.h"
#include "platform/profile_keys.h"
#include "platform/server_list_profile.h"
#include "store/atomic_file.h"

// What the window's task found out.
struct ServiceSnapshot {
    // Not always the name that was typed: when Snapshot finds the service by its config, it puts
    // that service's name here.
    std::string name;  // the service asked for
    // When false, Snapshot doesn't ask for the state, so `state` and `answer` stay empty even for
    // an installed service.
    bool answers = false;
    std::optional<InstalledService> service;
    // Empty when there is no such service, when the manager doesn't answer, or when the state
    // couldn't be read; in the last case stateProblem holds the manager's message.
    std::optional<ServiceState> state;
    std::string stateProblem;
    std::optional<ServerAnswer> answer;   // while the server runs
    bool configChanged = false;           // since the server started
    ServiceOutcome done;                  // the request's, when one was made
    std::vector<ConfigFinding> findings;  // why an install was refused
};

namespace {

// How often the open window asks again.
constexpr int kRefreshMilliseconds = 3000;

// A service name made of the config's title: "ffa" for "ffa.cfg", without the characters that
// a name can't hold.
QString NameOfTitle(const std::string& title) {
    // Works byte by byte on the UTF-8 text, so each byte of a non-ASCII letter is dropped. A dash
    // or underscore counts only after the first letter or digit: "-my_ffa 2.cfg" has the stem
    // "-my_ffa 2" and gives "my_ffa2".
    std::string name;
    for (const char c : PathToUtf8(PathFromUtf8(title).stem())) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || ((c == '-' || c == '_') && !name.empty());
        if (allowed && name.size() < kLongestServiceName) {
            name += c;
        }
    }
    // A title without a single usable character still gives a name, as the box needs something to
    // start from.
    return QString::fromStdString(name.empty() ? std::string("server") : name);
}

// The state of the service `name`; with `config` given and no service of that name, the state
// of the first service that runs `config`.
ServiceSnapshot Snapshot(ServiceManager& manager, std::string name, const std::string& config,
                         const std::atomic<bool>& cancel) {
    // Called from the window's task, as the manager and the server may take their time. The fields
    // are filled from the general to the particular, and it stops at the first one that makes the
    // rest pointless.
    ServiceSnapshot snapshot;
    snapshot.answers = manager.Answers();
    snapshot.service = manager.Find(name);
    // A service of the exact name goes first. Ask leaves `config` empty once the name is settled,
    // and then no other service is taken in its place.
    if (!snapshot.service && !config.empty()) {
        for (InstalledService& service : manager.List()) {
            if (service.record.config == config) {
                // The name is copied before the service is moved from. The loop ends right after
                // the move, so the emptied element isn't looked at again.
                name = service.record.name;
                snapshot.service = std::move(service);
                break;
            }
        }
    }
    // From here on `name` is the service that was found, so the state asked for below belongs to
    // the same service as the record.
    snapshot.name = name;
    if (!snapshot.service || !snapshot.answers) {
        return snapshot;
    }
    ServiceOutcome outcome;
    snapshot.state = manager.Status(name, outcome);
    snapshot.stateProblem = outcome.message;
    if (snapshot.state && snapshot.state->Running()) {
        // The server runs on this machine, so it is asked over the loopback address at the port in
        // its record. This is the one step of the snapshot that gets the cancel flag.
        snapshot.answer = AskStatus({"127.0.0.1", snapshot.service->record.port}, {}, &cancel);
        snapshot.configChanged = ConfigChangedSince(PathFromUtf8(snapshot.service->record.config),
                                                    snapshot.state->startedAt);
    }
    return snapshot;
}

}  // namespace

// MakeUserServiceManager puts its reason into m_strProblem while the members are still being
// initialized, so the class must declare m_strProblem before m_pManager. Without a manager the
// window still opens, and Ask shows that reason.
CServiceWindow::CServiceWindow(const CCfgwrightDoc& doc, Platform& platform, ProcessRunner run,
                               QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_doc(doc),
      m_platform(platform),
      m_pManager(MakeUserServiceManager(std::move(run), m_strProblem)),
      m_pTask(new CBackgroundTask(this)),
      m_pTimer(new QTimer(this)),
      m_pName(new QLineEdit(this)),
      m_pPort(new QSpinBox(this)),
      m_pCrashRestart(new QCheckBox(tr("Restart after a &crash"), this)),
      m_pDailyRestart(new QCheckBox(tr("Restart &daily at"), this)),
      m_pRestartAt(new QTimeEdit(QTime(4, 0), this)),
      m_pWarning(new QSpinBox(this)),
      m_pState(new QLabel(this)),
      m_pNote(new QLabel(this)),
      m_pInstall(new QPushButton(tr("&Install"), this)),
      m_pRemove(new QPushButton(tr("Re&move"), this)),
      m_pStart(new QPushButton(tr("S&tart"), this)),
      m_pStop(new QPushButton(tr("St&op"), this)),
      m_pRestart(new QPushButton(tr("R&estart"), this)) {
    setObjectName(QStringLiteral("CServiceWindow"));
    setWindowTitle(tr("Service"));
    m_pName->setObjectName(QStringLiteral("name"));
    m_pName->setMaxLength(static_cast<int>(kLongestServiceName));
    m_pName->setText(NameOfTitle(m_doc.GetTitle()));
    m_pPort->setObjectName(QStringLiteral("port"));
    m_pPort->setRange(1, 65535);
    m_pPort->setValue(kDefaultServerPort);
    m_pCrashRestart->setObjectName(QStringLiteral("crashRestart"));
    m_pCrashRestart->setChecked(true);
    m_pDailyRestart->setObjectName(QStringLiteral("dailyRestart"));
    m_pRestartAt->setObjectName(QStringLiteral("restartAt"));
    m_pRestartAt->setDisplayFormat(QStringLiteral("HH:mm"));
    m_pRestartAt->setAccessibleName(tr("Daily restart time"));
    // The time and the warning start disabled to match the unticked box: toggled comes only with a
    // change, so the connections below don't set the first state.
    m_pRestartAt->setEnabled(false);
    m_pWarning->setObjectName(QStringLiteral("warning"));
    m_pWarning->setRange(0, kLongestRestartWarning);
    m_pWarning->setValue(60);
    m_pWarning->setSuffix(tr(" s"));
    m_pWarning->setEnabled(false);
    m_pState->setObjectName(QStringLiteral("state"));
    m_pState->setWordWrap(true);
    m_pState->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pNote->setObjectName(QStringLiteral("note"));
    m_pNote->setWordWrap(true);
    m_pInstall->setObjectName(QStringLiteral("install"));
    m_pRemove->setObjectName(QStringLiteral("remove"));
    m_pStart->setObjectName(QStringLiteral("start"));
    m_pStop->setObjectName(QStringLiteral("stop"));
    m_pRestart->setObjectName(QStringLiteral("restart"));
    auto* save = new QPushButton(tr("Save &Unit File..."), this);
    save->setObjectName(QStringLiteral("saveUnitFile"));
    auto* refresh = new QPushButton(tr("Re&fresh"), this);

    auto* daily = new QHBoxLayout;
    daily->addWidget(m_pDailyRestart);
    daily->addWidget(m_pRestartAt);
    daily->addStretch();
    auto* form = new QFormLayout;
    auto* nameLabel = new QLabel(tr("Service &name:"), this);
    nameLabel->setBuddy(m_pName);
    form->addRow(nameLabel, m_pName);
    auto* portLabel = new QLabel(tr("&Port:"), this);
    portLabel->setBuddy(m_pPort);
    form->addRow(portLabel, m_pPort);
    form->addRow(m_pCrashRestart);
    form->addRow(daily);
    auto* warningLabel = new QLabel(tr("&Warn the players before:"), this);
    warningLabel->setBuddy(m_pWarning);
    form->addRow(warningLabel, m_pWarning);
#ifdef _WIN32
    // Task Scheduler stops the server without a word to its players.
    warningLabel->hide();
    m_pWarning->hide();
#endif
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_pInstall, m_pRemove, m_pStart, m_pStop, m_pRestart}) {
        buttons->addWidget(button);
    }
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(refresh);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_pState);
    layout->addWidget(m_pNote);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(m_pDailyRestart, &QCheckBox::toggled, m_pRestartAt, &QWidget::setEnabled);
    connect(m_pDailyRestart, &QCheckBox::toggled, m_pWarning, &QWidget::setEnabled);
    // textEdited comes from the user's typing, not from setText, so filling in the title's name
    // leaves m_bNamed alone. Once it is set, the service is looked up by name only and Show no
    // longer replaces the name and the port.
    connect(m_pName, &QLineEdit::textEdited, this, [this] { m_bNamed = true; });
    connect(m_pName, &QLineEdit::editingFinished, this, &CServiceWindow::Refresh);
    connect(m_pInstall, &QPushButton::clicked, this, [this] { Ask(Request::kInstall); });
    connect(m_pRemove, &QPushButton::clicked, this, [this] { Ask(Request::kRemove); });
    connect(m_pStart, &QPushButton::clicked, this, [this] { Ask(Request::kStart); });
    connect(m_pStop, &QPushButton::clicked, this, [this] { Ask(Request::kStop); });
    connect(m_pRestart, &QPushButton::clicked, this, [this] { Ask(Request::kRestart); });
    connect(save, &QPushButton::clicked, this, &CServiceWindow::SaveUnitFile);
    connect(refresh, &QPushButton::clicked, this, &CServiceWindow::Refresh);
    connect(m_pTimer, &QTimer::timeout, this, &CServiceWindow::Refresh);
    m_pTimer->setInterval(kRefreshMilliseconds);
    // These need an installed service, and until the first snapshot comes in it isn't known
    // whether there is one. Show enables them from then on.
    for (QPushButton* button : {m_pRemove, m_pStart, m_pStop, m_pRestart}) {
        button->setEnabled(false);
    }
    resize(560, 320);
}

CServiceWindow::~CServiceWindow() {
    // The name's box ends its editing as the window's children go, after this window's own
    // members: nothing may ask the manager then.
    m_pName->disconnect(this);
}

void CServiceWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Refresh();
    m_pTimer->start();
}

// Once the work is running, the cancel flag reaches only the status question to the server. An
// install, start or stop already under way is not broken off by it.
void CServiceWindow::hideEvent(QHideEvent* event) {
    m_pTimer->stop();
    m_pTask->Cancel();
    QWidget::hideEvent(event);
}

void CServiceWindow::Refresh() {
    // A tick that finds the task busy is dropped, as the snapshot on its way brings the state
    // anyway. Slow answers thus don't pile up refreshes.
    if (!m_pTask->Busy()) {
        Ask(Request::kNone);
    }
}

// Turns the form into a service description for the install and for the unit file alike. It reads
// widgets and shows messages, so it must run on the window's thread and not in the task. Each
// failed check tells the user why and gives nothing back.
std::optional<ServiceDescription> CServiceWindow::Described() {
    const std::string name = m_pName->text().toStdString();
    if (const std::optional<std::string> problem = ServiceNameProblem(name)) {
        m_platform.ShowMessage("The service name: " + *problem + ".", Mb::Ok | Mb::IconExclamation);
        return std::nullopt;
    }
    if (m_doc.CfgFile().empty()) {
        m_platform.ShowMessage("Save the config to a file first: the service runs the file.",
                               Mb::Ok | Mb::IconExclamation);
        return std::nullopt;
    }
    const std::string directory = ReadProfileText(m_platform, kProfileQuake2Dir);
    if (directory.empty()) {
        m_platform.ShowMessage(
            "Set the Quake2 directory in Configuration > Settings first: the service starts the "
            "server there.",
            Mb::Ok | Mb::IconExclamation);
        return std::nullopt;
    }
    ServiceChoices choices;
    choices.name = name;
    choices.port = m_pPort->value();
    choices.restartAfterCrash = m_pCrashRestart->isChecked();
    // Without the daily restart both the time and the warning keep their defaults, whatever the
    // disabled fields show.
    if (m_pDailyRestart->isChecked()) {
        const QTime at = m_pRestartAt->time();
        choices.restartAt = DailyTime{at.hour(), at.minute()};
#ifndef _WIN32
        choices.warnSeconds = m_pWarning->value();
#endif
    }
    // Built from the running program's own folder, so the service is given the cfgwright-cli that
    // stands beside it and doesn't depend on a search path.
    const std::filesystem::path warner =
        PathFromUtf8(QCoreApplication::applicationDirPath().toStdString()) / "cfgwright-cli";
    std::optional<ServiceDescription> service =
        DescribeService(choices, ServiceGameDirectory(PathFromUtf8(directory)),
                        ReadGameExecutable(m_platform), PathFromUtf8(m_doc.CfgFile()), warner);
    if (!service) {
        m_platform.ShowMessage(
            "The server runs a config of the mod's folder or baseq2 of the "
            "Quake2 directory only:\n" +
                m_doc.CfgFile(),
            Mb::Ok | Mb::IconExclamation);
    }
    return service;
}

// Every button and every refresh goes through here. The form, the document and the profile are
// read first, on the window's thread; the task then carries out the request and takes a snapshot,
// and Show puts that in the window.
void CServiceWindow::Ask(Request request) {
    if (!m_pManager) {
        m_pState->setText(QString::fromStdString(m_strProblem));
        return;
    }
    std::optional<ServiceDescription> service;
    // Described is called for an install only, as && stops before it otherwise. When it gives
    // nothing the user has already been told why, and no task starts.
    if (request == Request::kInstall && !(service = Described())) {
        return;
    }
    // The task may outlive the window: it holds copies of all it uses.
    const std::shared_ptr<ServiceManager> manager = m_pManager;
    const std::string name = m_pName->text().toStdString();
    // While the name is still the one made from the title, the config goes along. For the
    // suggested name "ffa", a service called "duel" that runs this very file is then found and
    // taken over by Show.
    const std::string config = m_bNamed ? std::string() : m_doc.CfgFile();
    // Only an install checks the config: a refresh every few seconds copies and reads nothing.
    const bool installing = request == Request::kInstall;
    const SettingsTable defaults = installing ? m_doc.Defaults() : SettingsTable();
    const std::vector<ListedServer> listed =
        installing ? ReadServerList(m_platform) : std::vector<ListedServer>();
    const bool started = m_pTask->Run<ServiceSnapshot>(
        [=](const std::atomic<bool>& cancel) {
            ServiceOutcome done;
            std::vector<ConfigFinding> findings;
            switch (request) {
                case Request::kNone:
                    break;
                case Request::kInstall:
                    // `service` may be dereferenced here because an install gets this far only
                    // with a description; for the other requests it is empty.
                    findings =
                        ServiceFindings(defaults, PathFromUtf8(service->server.workingDirectory),
                                        PathFromUtf8(service->config), service->port,
                                        OtherServers(*manager, listed, name));
                    // One finding is enough to stop the install. `done` then stays as constructed,
                    // and Show lists the findings instead.
                    if (findings.empty()) {
                        done = manager->Install(*service);
                    }
                    break;
                case Request::kRemove:
                    done = manager->Remove(name);
                    break;
                case Request::kStart:
                    done = manager->Start(name);
                    break;
                case Request::kStop:
                    done = manager->Stop(name);
                    break;
                case Request::kRestart:
                    done = manager->Restart(name);
                    break;
            }
            // Taken after the request, so the window shows the state that the request led to and
            // not the one before it.
            ServiceSnapshot snapshot = Snapshot(*manager, name, config, cancel);
            snapshot.done = std::move(done);
            snapshot.findings = std::move(findings);
            return snapshot;
        },
        [this](ServiceSnapshot snapshot) { Show(snapshot); },
        [this](const std::string& message) { m_pState->setText(QString::fromStdString(message)); });
    // A refresh that couldn't start is let go, as the timer brings the next. A button's request is
    // tried again every 100 ms until the task is free, each time through the whole of Ask, so an
    // install reads the form and makes its checks anew.
    if (!started && request != Request::kNone) {
        // A refresh is on its way: the request follows it.
        QTimer::singleShot(100, this, [this, request] { Ask(request); });
    }
}

void CServiceWindow::Show(const ServiceSnapshot& snapshot) {
    const QString name = QString::fromStdString(snapshot.name);
    // Happens once: m_bNamed is then set, so later refreshes don't overwrite a port that the user
    // is changing. If the user typed a name while the task ran, the flag is already set and the
    // typed name stays.
    if (!m_bNamed && snapshot.service) {
        // The service that runs this config.
        m_pName->setText(name);
        m_pPort->setValue(snapshot.service->record.port);
        m_bNamed = true;
    }
    // Only an install fills the findings, so the refreshes of the timer never bring up this
    // message.
    if (!snapshot.findings.empty()) {
        std::string findings;
        for (const ConfigFinding& finding : snapshot.findings) {
            findings += "\n" + FormatFinding(m_doc.GetTitle(), finding);
        }
        m_platform.ShowMessage("The service " + snapshot.name +
                                   " is not installed: its server would not run.\n" + findings,
                               Mb::Ok | Mb::IconStop);
    }
    QString state;
    // The cases go from knowing least to knowing most, and each relies on the ones before it: the
    // last one may use the state and the service's record because both were found.
    if (!snapshot.answers) {
#ifdef _WIN32
        state = tr("The Task Scheduler does not answer.");
#else
        state =
            tr("No systemd user manager answers for this user: it runs while the user is "
               "logged in, and from boot on after \"loginctl enable-linger\". Save Unit "
               "File... writes the units to install by hand.");
#endif
    } else if (!snapshot.service) {
        state = tr("The service %1 is not installed.").arg(name);
    } else if (!snapshot.state) {
        state = tr("%1: %2").arg(name, QString::fromStdString(snapshot.stateProblem));
    } else {
        state =
            name + QStringLiteral(": ") + QString::fromStdString(ServiceStateText(*snapshot.state));
        if (snapshot.answer) {
            state += QStringLiteral(", ") + QString::fromStdString(ServiceAnswerText(
                                                snapshot.service->record.port, *snapshot.answer));
        }
        state += QLatin1Char('.');
        if (!snapshot.state->nextRestart.empty()) {
            state +=
                tr(" Next restart: %1.").arg(QString::fromStdString(snapshot.state->nextRestart));
        }
    }
    // The outcome of a request stands on a line of its own below the state. The whole text is set
    // anew by each snapshot, so the line lasts until the next refresh.
    if (!snapshot.done.message.empty()) {
        state += QLatin1Char('\n') + QString::fromStdString(snapshot.done.message);
    }
    m_pState->setText(state);

    QString note;
    // There is room for one note, and the first that fits is shown. A service that runs another
    // config comes first, because the other notes would be read as speaking of the config in this
    // window.
    if (snapshot.service && snapshot.service->record.config != m_doc.CfgFile()) {
        note = tr("The service %1 runs %2, not this config.")
                   .arg(name, QString::fromStdString(snapshot.service->record.config));
    } else if (snapshot.configChanged) {
        note =
            tr("The config changed after the server started: the service runs the old one "
               "until a restart.");
    } else if (snapshot.service && m_doc.IsModified()) {
        note =
            tr("The config has changes that are not saved: the service runs the file as "
               "saved.");
    }
    // Set even when empty, which takes away a note that no longer holds.
    m_pNote->setText(note);
    // An installed service whose state is unknown counts as not running, so Start is offered and
    // Stop is not. Remove and Restart need only the installation. Install is left enabled
    // throughout.
    const bool installed = snapshot.service.has_value();
    const bool running = snapshot.state && snapshot.state->Running();
    m_pRemove->setEnabled(installed);
    m_pStart->setEnabled(installed && !running);
    m_pStop->setEnabled(running);
    m_pRestart->setEnabled(installed);
}

// Needs no service manager, so the units can be saved even where none answers. The description
// passes the same checks of the form as for an install, but not the search for findings in the
// config.
void CServiceWindow::SaveUnitFile() {
    const std::optional<ServiceDescription> service = Described();
    if (!service) {
        return;
    }
#ifdef _WIN32
    const ServiceManagerKind kind = ServiceManagerKind::kTaskScheduler;
    const std::vector<UnitFile> files = {
        {"Cfgwright " + service->name + ".xml", TaskFileBytes(TaskSchedulerXml(*service))}};
    const FileFilter filter{"Task Files (*.xml)", "*.xml"};
#else
    const ServiceManagerKind kind = ServiceManagerKind::kSystemd;
    const std::vector<UnitFile> files = SystemdUnits(*service);
    const FileFilter filter{"Unit Files (*.service)", "*.service"};
#endif
    // Checked before the file dialog, so the user isn't asked for a place for units that this kind
    // of manager can't take.
    if (const std::optional<std::string> problem = ServiceProblem(*service, kind)) {
        m_platform.ShowMessage(*problem, Mb::Ok | Mb::IconExclamation);
        return;
    }
    FileDialogRequest request;
    request.open = false;
    // The first file is the unit itself; its name is suggested, and the path chosen in the dialog
    // applies to that file alone.
    request.initialFileName = files.front().name;
    request.flags = Ofn::NewFile | Ofn::OverwritePrompt;
    request.filters = {filter, {"All Files (*.*)", "*.*"}};
    const std::optional<FileDialogResult> chosen = m_platform.FileDialog(request);
    if (!chosen) {
        return;
    }
    // The timer and its one-shot go beside the unit under their own names, which the unit's
    // timer names.
    const std::filesystem::path unit = PathFromUtf8(chosen->fullPath);
    for (const UnitFile& file : files) {
        // Tells the first file by its address in the vector, so `file` must stay a reference: a
        // copy would never match. For a unit saved as "units/ffa.service", the others go into
        // "units" under the names they carry.
        const std::filesystem::path target =
            &file == &files.front() ? unit : unit.parent_path() / PathFromUtf8(file.name);
        // The first failure ends the saving and names the file that failed. Files written before
        // it stay where they are.
        if (WriteFileAtomically(target, file.text) != WriteResult::kOk) {
            m_platform.ShowMessage("Couldn't write to file!\n" + PathToUtf8(target),
                                   Mb::Ok | Mb::IconStop);
            return;
        }
    }
    // Reached only when every file was written. The text gives way to the service's state at the
    // next snapshot.
    m_pState->setText(tr("Saved to %1.").arg(QString::fromStdString(chosen->fullPath)));
}
