#include "views/background_run.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <exception>
#include <memory>

void run_in_background(QWidget *parent, const QString &label, const std::function<void()> &work,
                       int progress_after_ms)
{
    std::exception_ptr failure;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);

    QProgressDialog progress(label, QString(), 0, 0, parent);
    progress.setCancelButton(nullptr);
    progress.setWindowModality(Qt::WindowModal);
    progress.reset(); // stops the dialog's own timer: it is shown only by the one below
    QTimer show_later;
    show_later.setSingleShot(true);
    QObject::connect(&show_later, &QTimer::timeout, &progress, [&progress] {
        progress.show();
        progress.setValue(0);
    });
    show_later.start(progress_after_ms);

    thread->start();
    // The end of the thread is posted to this thread, so it reaches the loop even when the work
    // is over before the loop begins.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    show_later.stop();
    progress.hide();
    if (failure)
        std::rethrow_exception(failure);
}
