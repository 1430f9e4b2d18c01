#include "views/instance_start.h"

#include "controllers/single_instance.h"
#include "models/database/db_error.h"
#include "models/database/db_manager.h"
#include "views/user_prompt.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QWidget>

namespace instance_start {

namespace {

// False when the program ends now with `status`.
bool settle(SingleInstance &instance, int &status)
{
    switch (instance.claim()) {
    case SingleInstance::Start::First:
        return true;
    case SingleInstance::Start::Handed:
        qInfo().noquote() << "Nurvelo already runs on this data folder: its window was brought "
                             "to the front";
        status = 0;
        return false;
    case SingleInstance::Start::Busy:
        qCritical().noquote() << "Nurvelo cannot start:" << instance.busy_reason();
        UserPrompt::critical(nullptr,
                             QCoreApplication::translate("InstanceStart", "Nurvelo cannot start"),
                             instance.busy_reason());
        status = 1;
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<SingleInstance> claim(const std::optional<QString> &data_folder, int &status)
{
    QString folder;
    if (data_folder) {
        folder = *data_folder;
    } else {
        // A program with no data folder at all claims nothing; its window says why it cannot
        // start.
        try {
            folder = DbManager::default_folder();
        } catch (const DbError &) {
        }
    }
    auto instance = std::make_unique<SingleInstance>(folder);
    if (!settle(*instance, status))
        return nullptr;
    // Before there is a window, the start may be asking the reader something (the
    // damaged-store window): that comes to the front instead.
    QObject::connect(instance.get(), &SingleInstance::activation_requested, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            bring_to_front(modal);
    });
    return instance;
}

bool hold(SingleInstance &instance, QWidget *window, int &status)
{
    if (!instance.claimed() && !settle(instance, status))
        return false;
    QObject::connect(&instance, &SingleInstance::activation_requested, window,
                     [window = QPointer<QWidget>(window)] {
                         if (window)
                             bring_to_front(window);
                     });
    return true;
}

void bring_to_front(QWidget *window)
{
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
    qCInfo(instance_log) << "Brought the window to the front";
    // A dialog the window waits for keeps the keys.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != window) {
        modal->raise();
        modal->activateWindow();
    }
}

} // namespace instance_start
