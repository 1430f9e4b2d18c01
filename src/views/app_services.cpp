/*
 * Asks the services' getter for the translation; without one gives null.
 */
#include "views/app_services.h"

std::shared_ptr<const Translation> shown_translation(const AppServices &services)
{
    return services.translation ? services.translation() : nullptr;
}
