// The window's side of an end that cannot ask, and the offer of what such an end kept.
#include "views/main_window.h"

#include "views/user_data_commands.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>

#include <exception>

void MainWindow::end_without_asking()
{
    if (m_ending_without_asking)
        return;
    m_ending_without_asking = true;
    try {
        if (m_user_data_commands) {
            const int kept = m_user_data_commands->keep_unsaved_work_for_recovery();
            if (kept > 0)
                qInfo().noquote() << "Kept" << kept << "pieces of unsaved work in"
                                  << m_user_data_commands->recovery_folder();
        }
        save_settings();
    } catch (const std::exception &error) {
        qCritical().noquote() << "Error while ending:" << error.what();
    }
    // Every event loop ends, a modal box's among them, so nothing waits for an answer.
    QCoreApplication::exit(0);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_recovery_offered || !m_user_data_commands)
        return;
    m_recovery_offered = true;
    // Once the window is on screen, so that the reader sees where the work goes back to.
    QTimer::singleShot(0, this, [this] {
        if (!m_ending_without_asking)
            m_user_data_commands->offer_recovered_work();
    });
}
