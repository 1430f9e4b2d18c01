// The statistics of the listed search in the window: the distribution strip above the list.
#include "views/main_window.h"

#include "views/distribution_strip_wiring.h"

DistributionStrip *MainWindow::create_distribution_strip(QWidget *parent)
{
    return m_distribution_strip = make_distribution_strip(*m_search_engine, parent);
}

void MainWindow::connect_distribution_strip()
{
    wire_distribution_strip(*m_distribution_strip, *this);
}
