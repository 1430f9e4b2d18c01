#pragma once

#include "utils/heap_reuse.h"
#include "models/quran_model.h"
#include "views/main_window.h"
#include "views/widgets/search_input.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalBlocker>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>

// Keeps the measurements away from the real user's settings and data.
inline void isolate_user_files(const QTemporaryDir &dir)
{
    qputenv("HOME", QFile::encodeName(dir.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path() + QStringLiteral("/data")));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline void name_application()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setApplicationName(QStringLiteral("Nurvelo"));
    QApplication::setOrganizationName(QStringLiteral("KAVRON"));
}

// Runs the event loop until the condition holds or the time is up.
template<typename Condition>
bool spin_until(Condition condition, int timeout_ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeout_ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Times one search from search() until the model holds its rows; -1 when they never come.
inline double time_search(MainWindow &w, const QString &query, int method_index = 0)
{
    {
        const QSignalBlocker blocker(w.search_method_combo());
        w.search_method_combo()->setCurrentIndex(method_index);
    }
    w.search_input()->setText(query);
    bool delivered = false;
    const auto connection
        = QObject::connect(w.model(), &QAbstractItemModel::modelReset, [&] { delivered = true; });
    QElapsedTimer timer;
    timer.start();
    w.search();
    const bool ok = spin_until([&] { return delivered; });
    const double ms = timer.nsecsElapsed() / 1e6;
    QObject::disconnect(connection);
    return ok ? ms : -1;
}

// A window on a store in `home`, shown at 1000×800, once its first surah is listed.
inline std::unique_ptr<MainWindow> open_probe_window(const QTemporaryDir &home)
{
    auto window = std::make_unique<MainWindow>(
        MainWindow::Setup{std::nullopt, home.path() + QStringLiteral("/store")});
    window->resize(1000, 800);
    window->show();
    spin_until([&] { return window->listing().has_value() && window->model()->rowCount() > 0; });
    return window;
}

inline long peak_resident_kb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The main of a window benchmark: user files in a throw-away home, the application named as the
// program names itself, `prepare` run before the first measurement (shared fixtures are built
// outside the timings) and `finish` after the last one, while the application still exists.
inline int run_window_benchmarks(int argc, char *argv[], const std::function<void()> &prepare,
                                 const std::function<void()> &finish = {})
{
    keep_freed_heap_for_reuse(); // as the application does
    QTemporaryDir home;
    isolate_user_files(home);
    QApplication app(argc, argv);
    name_application();
    prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (finish)
        finish();
    return 0;
}
