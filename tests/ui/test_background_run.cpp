// Work run off the event loop: it runs on another thread, the loop keeps turning meanwhile, and
// a failure comes back to the caller.
#include "views/background_run.h"

#include <QProgressDialog>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <stdexcept>

class TestBackgroundRun : public QObject
{
    Q_OBJECT

private slots:
    // The work waits for a timer that belongs to the calling thread's event loop, so it can finish
    // early only if the caller keeps turning that loop.
    void work_runs_on_another_thread_while_the_loop_turns()
    {
        QWidget parent;
        // Atomic, since the loop's thread writes it while the work thread reads it.
        std::atomic<bool> timer_fired{false};
        QThread *work_thread = nullptr;
        bool saw_timer = false;
        // The timer can only fire if the event loop turns while the work waits for it.
        QTimer::singleShot(0, [&] { timer_fired = true; });
        run_in_background(&parent, QStringLiteral("…"), [&] {
            work_thread = QThread::currentThread();
            // Gives up after 500 waits of 10 ms, about 5 seconds, so a loop that stands still ends
            // in a failed check and not in a hang.
            for (int i = 0; i < 500 && !timer_fired; ++i)
                QThread::msleep(10);
            saw_timer = timer_fired;
        });
        QVERIFY(work_thread != nullptr);
        QVERIFY(work_thread != QThread::currentThread());
        QVERIFY(saw_timer);
    }

    void a_long_work_shows_its_progress_and_hides_it_after()
    {
        QWidget parent;
        parent.show();
        bool shown_while_working = false;
        std::atomic<bool> checked{false};
        QTimer poll;
        // The poll runs on the thread that owns the widgets, so it may look at the dialog; the
        // work itself must not.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const auto dialogs = parent.findChildren<QProgressDialog *>();
            if (!dialogs.isEmpty() && dialogs.first()->isVisible()) {
                shown_while_working
                    = dialogs.first()->labelText() == QStringLiteral("جار العمل");
                // Set only once a visible dialog was seen, which lets the work end; until then the
                // poll tries again every 5 ms.
                checked = true;
            }
        });
        poll.start(5);
        run_in_background(
            &parent, QStringLiteral("جار العمل"),
            [&] {
                for (int i = 0; i < 500 && !checked; ++i)
                    QThread::msleep(10);
            },
            20);
        QVERIFY(shown_while_working);
        // The dialog may still exist as a child of the parent, so what counts is that none is
        // visible.
        for (QProgressDialog *dialog : parent.findChildren<QProgressDialog *>())
            QVERIFY(!dialog->isVisible());
    }

    void what_the_work_throws_reaches_the_caller()
    {
        QWidget parent;
        // The exception starts on the work thread and must arrive here with its type intact.
        QVERIFY_EXCEPTION_THROWN(run_in_background(&parent, QStringLiteral("…"),
                                                   [] { throw std::runtime_error("disk full"); }),
                                 std::runtime_error);
    }
};

QTEST_MAIN(TestBackgroundRun)
#include "test_background_run.moc"
