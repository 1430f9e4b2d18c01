// Downloading every verse file of a reciter, 6,236 files of 8 KB, four at once, from a server
// on 127.0.0.1 (answering at once, or after a wait) that runs as a child process (so the CPU time
// counted is the client's alone): the time, the CPU time of the process as a share of one core, the
// resident memory before, after the first 500 files and at the end, and the longest stall of the
// event loop.

#include "child_verse_server.h"
#include "controllers/recitation_download.h"
#include "core_bench_main.h"
#include "models/divisions/divisions.h"
#include "models/recitation/download_rules.h"
#include "models/recitation/reciter_folder.h"
#include "process_figures.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

void BM_download_all(benchmark::State &state)
{
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--serve"), QStringLiteral("--delay"), QString::number(state.range(0))});
    if (!server.waitForStarted() || !server.waitForReadyRead(10000)) {
        state.SkipWithError("the server did not start");
        return;
    }
    const QUrl base(QString::fromUtf8(server.readLine().trimmed()));
    const Divisions &divisions = Divisions::of_running_program();
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("R"));
        const download_rules::Plan plan
            = download_rules::plan(divisions, download_rules::Scope::all(), [&](const VerseRef &v) {
                  return reciter_folder::has_file(folder, v);
              });
        RecitationDownload download;
        download.set_base_address(base);
        QEventLoop loop;
        DownloadOutcome outcome;
        qint64 rss_after_500 = 0;
        int stored = 0;
        QObject::connect(&download, &RecitationDownload::file_stored, &loop, [&] {
            if (++stored == 500)
                rss_after_500 = resident_kib();
        });
        QObject::connect(&download, &RecitationDownload::finished, &loop,
                         [&](const DownloadOutcome &o) {
                             outcome = o;
                             loop.quit();
                         });
        // The longest time the event loop was away from a 5 ms timer.
        QElapsedTimer beat;
        qint64 longest_stall = 0;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, &loop,
                         [&] { longest_stall = qMax(longest_stall, beat.restart() - 5); });
        const qint64 rss_before = resident_kib();
        const double cpu_before = cpu_seconds();
        QElapsedTimer wall;
        wall.start();
        beat.start();
        ticker.start();
        download.start(QStringLiteral("R"), folder, plan);
        loop.exec();
        const double seconds = wall.elapsed() / 1000.0;
        const double cpu = cpu_seconds() - cpu_before;
        state.SetIterationTime(seconds);
        state.counters["files"] = outcome.stored;
        state.counters["failed"] = outcome.failed.size() + outcome.missing.size();
        state.counters["seconds"] = seconds;
        state.counters["cpu_s"] = cpu;
        state.counters["cpu_pct_of_core"] = 100.0 * cpu / seconds;
        state.counters["rss_before_kib"] = double(rss_before);
        state.counters["rss_500_kib"] = double(rss_after_500);
        state.counters["rss_end_kib"] = double(resident_kib());
        state.counters["longest_stall_ms"] = double(longest_stall);
        state.counters["on_disk"] = reciter_folder::tally(folder, divisions).verses;
    }
    server.closeWriteChannel();
    if (!server.waitForFinished(5000))
        server.kill();
}
// As fast as this machine serves, then with 20 ms before each answer (a distant server).
BENCHMARK(BM_download_all)
    ->Arg(0)
    ->Arg(20)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--serve") == 0)
        return serve_verses_until_input_closes(argc, argv);
    return run_core_benchmarks(argc, argv);
}
