#pragma once

#include <QVector>

class Divisions;

// Which pages of the 1421 print a surah or a juz covers, and where each page lies, from the
// divisions' page of each verse.
namespace hifz_pages {

// The pages from the one the surah begins on to the one it ends on; none for no such surah.
QVector<int> of_surah(const Divisions &divisions, int surah);
// The same for a juz (1 to 30); none for no such juz.
QVector<int> of_juz(const Divisions &divisions, int juz);
// By page - 1: the juz and the surah of the page's first verse.
QVector<int> juz_of_pages(const Divisions &divisions);
QVector<int> surah_of_pages(const Divisions &divisions);

} // namespace hifz_pages
