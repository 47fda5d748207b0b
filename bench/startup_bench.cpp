// SPDX-License-Identifier: GPL-2.0-or-later
// Start-up of Cfgwright against an empty main window of the same shape, side by side in one
// run, the cost of a reload and a commit over the page sheet, of a keystroke in the search
// box, of an edit while the script and check windows follow it, and of the Logs window on a
// large console log.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/cfgwright_app.h"
#include "app/cfgwright_view.h"
#include "app/find_box.h"
#include "app/logs/logs_window.h"
#include "app/main_frame.h"
#include "app/script/check_window.h"
#include "app/script/script_window.h"
#include "bench/minimal_window.h"
#include "pages/page.h"
#include "pages/property_sheet.h"
#include "platform/profile_keys.h"
#include "platform/qt_platform.h"
#include "settings/setting.h"

namespace {

QTemporaryDir* g_workDir = nullptr;

// A folder that holds the shipped defaults, a last edited config and the game directory, with
// a profile that names them, so start-up takes its usual path without asking anything.
void PrepareWorkFolder() {
    const std::filesystem::path root = g_workDir->path().toStdString();
    std::filesystem::copy_file(CFGWRIGHT_SHIPPED_DEFAULTS, root / "skarrow.ini",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::create_directories(root / "quake2" / "skarrow");
    std::ofstream(root / "quake2" / "skarrow" / "server.cfg") << "set timelimit 30\n";
    std::filesystem::current_path(root);
    QtPlatform platform;
    WriteProfileText(platform, kProfileQuake2Dir, (root / "quake2").string());
    WriteProfileNumber(platform, kProfileAutoload, 1);
    WriteProfileText(platform, kProfileLastEdited,
                     (root / "quake2" / "skarrow" / "server.cfg").string());
}

void BM_StartupEmptyWindow(benchmark::State& state) {
    for (auto _ : state) {
        QMainWindow window;
        BuildMinimalWindow(window);
        window.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_StartupEmptyWindow)->Unit(benchmark::kMillisecond);

void BM_StartupCfgwright(benchmark::State& state) {
    for (auto _ : state) {
        QtPlatform platform;
        CCfgwrightApp app(platform);
        if (!app.InitInstance({})) {
            state.SkipWithError("start-up failed");
            break;
        }
        QApplication::processEvents();
    }
}
BENCHMARK(BM_StartupCfgwright)->Unit(benchmark::kMillisecond);

// The hints reach every page of the sheet: a reload loads each built page from the table, a
// commit stores each dirty one.
void BM_HintReload(benchmark::State& state) {
    QtPlatform platform;
    CCfgwrightApp app(platform);
    app.InitInstance({});
    for (auto _ : state) {
        app.Document()->UpdateAllViews(HINT_RELOAD);
    }
}
BENCHMARK(BM_HintReload)->Unit(benchmark::kMicrosecond);

void BM_HintCommit(benchmark::State& state) {
    QtPlatform platform;
    CCfgwrightApp app(platform);
    app.InitInstance({});
    CCfgwrightView* view = app.MainFrame()->View();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < view->PageCount(); ++i) {
            if (CPage* page = view->Page(i)) {
                page->OnFieldChanged();
            }
        }
        state.ResumeTiming();
        app.Document()->UpdateAllViews(HINT_COMMIT);
    }
}
BENCHMARK(BM_HintCommit)->Unit(benchmark::kMicrosecond);

// Undo of Reset Page to Defaults on the page with the most settings: the values go back into
// the table, the page reloads, and its tab and control take the focus.
void BM_UndoResetPage(benchmark::State& state) {
    QtPlatform platform;
    CCfgwrightApp app(platform);
    app.InitInstance({});
    CCfgwrightDoc& doc = *app.Document();
    CCfgwrightView* view = app.MainFrame()->View();
    const auto pages = SettingsPages();
    std::size_t biggest = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (pages[i]->settings.size() > pages[biggest]->settings.size()) {
            biggest = i;
        }
    }
    const int tab = static_cast<int>(biggest);
    view->Sheet()->setCurrentIndex(tab);
    // Every number of the page away from its default, so the reset changes them all.
    for (const SettingDescription& setting : pages[biggest]->settings) {
        if (setting.kind == SettingKind::Int) {
            const auto* range = std::get_if<IntRange>(&setting.limit);
            doc.SetSettingInt(setting.name,
                              range != nullptr ? range->min : 1 + doc.GetSettingInt(setting.name));
        }
    }
    doc.UpdateAllViews(HINT_RELOAD);
    view->ResetPage(tab);
    if (doc.History().NextUndo() == nullptr ||
        doc.History().NextUndo()->name != "Reset Page to Defaults") {
        state.SkipWithError("the reset changed nothing");
        return;
    }
    state.counters["settings"] = static_cast<double>(doc.History().NextUndo()->changes.size());
    for (auto _ : state) {
        doc.Undo();
        state.PauseTiming();
        doc.Redo();
        state.ResumeTiming();
    }
    state.SetLabel(pages[biggest]->caption.data());
}
BENCHMARK(BM_UndoResetPage)->Unit(benchmark::kMillisecond);

// One keystroke in the search box: every setting of every tab is matched and listed, and no
// tab builds its form for it.
void BM_FindKeystroke(benchmark::State& state) {
    QtPlatform platform;
    CCfgwrightApp app(platform);
    app.InitInstance({});
    CFindBox* box = app.MainFrame()->FindBox();
    const QString queries[] = {QStringLiteral("m"), QStringLiteral("max"), QStringLiteral("2")};
    std::size_t next = 0;
    for (auto _ : state) {
        emit box->textEdited(queries[next++ % std::size(queries)]);
    }
    state.counters["results"] = static_cast<double>(box->Results().size());
}
BENCHMARK(BM_FindKeystroke)->Unit(benchmark::kMicrosecond);

// An edit on the General page with View > Script and View > Check Configuration open: both
// rebuild the script, the check and the line diff against the file on disk. The config holds
// N lines that no page edits.
void BM_EditWithScriptAndCheckOpen(benchmark::State& state) {
    const std::filesystem::path config =
        std::filesystem::path(g_workDir->path().toStdString()) / "kept.cfg";
    {
        std::ofstream out(config, std::ios::binary);
        out << "set timelimit 30\n";
        for (int64_t i = 0; i < state.range(0); ++i) {
            out << "set sv_engine_" << i << " 1\n";
        }
    }
    QtPlatform platform;
    CCfgwrightApp app(platform);
    app.InitInstance({QString::fromStdString(config.string())});
    CMainFrame* frame = app.MainFrame();
    frame->Action(ID_VIEW_SCRIPT)->trigger();
    frame->Action(ID_VIEW_CHECK)->trigger();
    CPage* general = frame->View()->Page(0);
    for (auto _ : state) {
        general->OnFieldChanged();
    }
    state.counters["script lines"] =
        static_cast<double>(frame->findChild<CScriptWindow*>()->Script()->blockCount());
}
BENCHMARK(BM_EditWithScriptAndCheckOpen)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond);

// View > Logs opening a 10 MB console log: the time until the window shows its last line, and
// the longest that the window's thread was held up meanwhile, as the gaps of a timer that
// fires every 5 ms tell it.
void BM_LogsWindowOpensATenMegabyteLog(benchmark::State& state) {
    const std::filesystem::path root = g_workDir->path().toStdString();
    CDirectories directories;
    directories.SetGameDirectory((root / "quake2").string());
    directories.HomeDirectory = (root / "home").string();
    const std::filesystem::path log = root / "home" / ".yq2" / "skarrow" / "qconsole.log";
    std::filesystem::create_directories(log.parent_path());
    std::size_t size = 0;
    {
        std::ofstream out(log, std::ios::binary);
        const std::string block =
            "Rcon from [127.0.0.1]:42561:\nrcon \"open sesame\" status\nAnna connected\n"
            "Anna: gg, see you on q2dm1\ncouldn't exec missing.cfg\nAnna disconnected\n";
        for (; size < 10 * 1024 * 1024; size += block.size()) {
            out << block;
        }
        out << "the last line\n";
    }
    QtPlatform platform;
    CCfgwrightDoc doc(platform, directories, root / "skarrow.ini");
    doc.LoadDefaults();
    qint64 longestGap = 0;
    for (auto _ : state) {
        CLogsWindow window(doc, directories, platform, nullptr);
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout,
                         [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
        sinceTick.start();
        ticker.start();
        window.show();
        while (window.Text()->document()->lastBlock().text() != QStringLiteral("the last line")) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    state.counters["longest_stall_ms"] = static_cast<double>(longestGap);
}
BENCHMARK(BM_LogsWindowOpensATenMegabyteLog)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir configHome;
    QTemporaryDir workDir;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    g_workDir = &workDir;
    PrepareWorkFolder();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
