// The statistics of the listed search in the window: the distribution strip above the list.
#include "views/main_window.h"

#include "views/distribution_strip_wiring.h"

DistributionStrip *MainWindow::create_distribution_strip(QWidget *parent)
{
    return distribution_strip = make_distribution_strip(*search_engine, parent);
}

void MainWindow::connect_distribution_strip()
{
    wire_distribution_strip(*distribution_strip, *this);
}
