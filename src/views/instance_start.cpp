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
    switch (instance->claim()) {
    case SingleInstance::Start::First:
        return instance;
    case SingleInstance::Start::Handed:
        qInfo().noquote() << "Nurvelo already runs on this data folder: its window was brought "
                             "to the front";
        status = 0;
        return nullptr;
    case SingleInstance::Start::Busy:
        qCritical().noquote() << "Nurvelo cannot start:" << instance->busy_reason();
        UserPrompt::critical(nullptr,
                             QCoreApplication::translate("InstanceStart", "Nurvelo cannot start"),
                             instance->busy_reason());
        status = 1;
        return nullptr;
    }
    return instance;
}

void bring_to_front(QWidget *window)
{
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
    // A dialog the window waits for keeps the keys.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != window) {
        modal->raise();
        modal->activateWindow();
    }
}

void raise_on_request(SingleInstance &instance, QWidget *window)
{
    QObject::connect(&instance, &SingleInstance::activation_requested, window,
                     [window = QPointer<QWidget>(window)] {
                         if (window)
                             bring_to_front(window);
                     });
}

} // namespace instance_start
