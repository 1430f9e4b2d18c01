// The window while the Reciters window downloads everything of a reciter (6,236 files of 8 KB,
// four at once) from a server on 127.0.0.1 that runs as a child process, so the CPU time counted
// is the window's alone: the longest gap of a 5 ms timer in the GUI thread, the total time, the
// CPU time of the process over the wall time, and the resident memory at start and end.
// Arguments: --delay MS makes the server wait before each answer (a distant server).
#include "child_verse_server.h"
#include "models/divisions/divisions.h"
#include "models/recitation/reciter_folder.h"
#include "process_figures.h"
#include "ui_common.h"
#include "utils/settings.h"
#include "views/dialogs/reciters/reciter_downloads.h"
#include "views/dialogs/reciters/reciters_dialog.h"
#include "views/reciter_commands.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <cstring>
#include <iostream>

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--serve") == 0)
        return serve_verses_until_input_closes(argc, argv);
    keep_freed_heap_for_reuse();
    QTemporaryDir home;
    isolate_user_files(home);
    QApplication app(argc, argv);
    name_application();
    const QStringList args = QCoreApplication::arguments();
    const int delay_arg = args.indexOf(QStringLiteral("--delay"));
    const int delay = delay_arg > 0 ? args.value(delay_arg + 1).toInt() : 0;

    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--serve"), QStringLiteral("--delay"), QString::number(delay)});
    if (!server.waitForStarted() || !server.waitForReadyRead(10000)) {
        std::printf("the server did not start\n");
        return 1;
    }
    const QString base = QString::fromUtf8(server.readLine().trimmed());
    {
        AppSettings settings;
        settings.set(QStringLiteral("Recitation/BaseAddress"), base);
        settings.set(QStringLiteral("Recitation/Root"),
                     QString(home.path() + QStringLiteral("/audio")));
    }

    const qint64 rss_start = resident_kib();
    std::unique_ptr<MainWindow> window = open_probe_window(home);
    const qint64 rss_window = resident_kib();
    window->show_reciters();
    RecitersDialog *dialog = window->reciter_commands()->dialog();
    const QString reciter = QStringLiteral("Husary_128kbps");
    dialog->select_reciter(reciter);
    ReciterDownloads &downloads = window->reciter_commands()->downloads();
    bool done = false;
    DownloadOutcome outcome;
    // A loop that sleeps while nothing comes (spinning processEvents would burn a core itself).
    QEventLoop loop;
    QObject::connect(&downloads, &ReciterDownloads::finished, &loop, [&](const DownloadOutcome &o) {
        outcome = o;
        done = true;
        loop.quit();
    });

    // The longest time the GUI thread was away from a timer that asks to run every 5 ms.
    QElapsedTimer beat;
    qint64 longest_gap_ns = 0;
    qint64 first_gap_ns = -1; // the one that holds the start itself (planning 6,236 files)
    QTimer ticker;
    ticker.setInterval(5);
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (first_gap_ns < 0)
            first_gap_ns = beat.nsecsElapsed();
        else
            longest_gap_ns = std::max(longest_gap_ns, beat.nsecsElapsed());
        beat.restart();
    });
    const double cpu_before = cpu_seconds();
    QElapsedTimer wall;
    wall.start();
    beat.start();
    ticker.start();
    dialog->download_all();
    QTimer::singleShot(30 * 60 * 1000, &loop, &QEventLoop::quit);
    if (!done)
        loop.exec();
    ticker.stop();
    const double seconds = wall.nsecsElapsed() / 1e9;
    const double cpu = cpu_seconds() - cpu_before;
    const int on_disk = reciter_folder::tally(ReciterDownloads::folder_of(reciter),
                                              Divisions::of_running_program())
                            .verses;
    std::printf("download of everything, server delay %d ms: %s, %d stored, %d failed or "
                "missing, %d on disk\n",
                delay, done ? "finished" : "NOT FINISHED", outcome.stored,
                int(outcome.failed.size() + outcome.missing.size()), on_disk);
    std::printf("  total %.2f s, CPU %.2f s = %.1f%% of one core\n", seconds, cpu,
                100.0 * cpu / seconds);
    std::printf("  gap of the 5 ms timer over the start %.1f ms; longest gap after it %.1f ms\n",
                first_gap_ns / 1e6, longest_gap_ns / 1e6);
    std::printf("  resident memory: %.1f MB before the window, %.1f MB with it, %.1f MB at the "
                "end\n",
                rss_start / 1024.0, rss_window / 1024.0, resident_kib() / 1024.0);
    window.reset();
    server.closeWriteChannel();
    if (!server.waitForFinished(5000))
        server.kill();
    return done ? 0 : 1;
}
