#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGHUP (a logout, a shutdown, `kill`) into termination_requested() on the
// thread that made the object, so that the program can end as it chooses instead of at once.
// The handler only writes the signal's number into one end of a socket pair, which is safe in
// a signal handler; the event loop reads the other end. One object at a time per process;
// destroying it puts the default handling back.
class TerminationSignals final : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // False when the handlers could not be installed (another object holds them, or the
    // socket pair could not be made): the signals then end the program as before.
    bool installed() const { return m_notifier != nullptr; }

signals:
    void termination_requested(int signal_number);

private:
    void read_signal();

    QSocketNotifier *m_notifier = nullptr;
};
