// Construction of the commands on user data; each subsystem's commands live in their own file
// beside this one (user_data_commands_<subsystem>.cpp).
#include "views/user_data_commands.h"

#include "views/user_data_host.h"

UserDataCommands::UserDataCommands(UserDataHost &host, QObject *parent)
    : QObject(parent), m_host(host), m_services(host.services())
{
}

UserDataCommands::~UserDataCommands() = default;
