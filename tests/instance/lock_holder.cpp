// Holds a data folder for a test until its input ends, as the window does ("window": the lock
// and the folder's socket, saying "raised" at each request) or as a command-line write does (the
// lock only). Says "ready" once it holds the folder.
#include "controllers/single_instance.h"
#include "models/database/store_lock.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <memory>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 2;
    const QString folder = args.at(1);
    std::unique_ptr<SingleInstance> instance;
    std::unique_ptr<StoreLock> lock;
    if (args.value(2) == QStringLiteral("window")) {
        instance = std::make_unique<SingleInstance>(folder);
        if (instance->claim(0) != SingleInstance::Start::First || !instance->claimed())
            return 3;
        QObject::connect(instance.get(), &SingleInstance::activation_requested, [] {
            std::fputs("raised\n", stdout);
            std::fflush(stdout);
        });
    } else {
        lock = std::make_unique<StoreLock>(folder);
        if (lock->acquire() != StoreLock::State::Held)
            return 3;
    }
    std::fputs("ready\n", stdout);
    std::fflush(stdout);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            QCoreApplication::quit();
    });
    return app.exec();
}
