// Construction of the commands on user data; each subsystem's commands live in their own file
// beside this one (user_data_commands_<subsystem>.cpp).
#include "views/user_data_commands.h"

#include "controllers/app_services.h"
#include "views/user_data_host.h"

UserDataCommands::UserDataCommands(const AppServices &services, VerseSurface &surface,
                                   UserDataHost &host, QObject *parent)
    : QObject(parent), m_services(services), m_surface(surface), m_host(host)
{
}

UserDataCommands::~UserDataCommands() = default;
