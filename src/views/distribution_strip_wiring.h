#pragma once

class DistributionStrip;
class MainWindow;
class QWidget;
class SearchEngine;

// The strip above the list that shows where in the text a search's matches fall: one mark
// per surah, as long as the surah.
DistributionStrip *make_distribution_strip(const SearchEngine &engine, QWidget *parent);

// The strip follows the list and the listed search's statistics; pointing at a surah says its
// count, choosing one lists it from its first verse.
void wire_distribution_strip(DistributionStrip &strip, MainWindow &window);
