#include "views/search_statistics_commands.h"

void SearchStatisticsCommands::search_listed(const ListedSearch &search)
{
    m_listed = search;
    emit listed_changed();
}

void SearchStatisticsCommands::other_list_shown()
{
    if (!m_listed)
        return;
    m_listed.reset();
    emit listed_changed();
}
