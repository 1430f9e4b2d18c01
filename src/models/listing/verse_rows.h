#pragma once

#include "models/verse_result.h"

#include <optional>

class QModelIndex;

// The verse a row of a results list holds; none for an invalid index or a row holding no verse.
std::optional<VerseResult> verse_at(const QModelIndex &index);

// Which rows may stand for a verse: the pinned copies above a listing repeat verses of it.
enum class PinnedRows { Include, Skip, Only };

// The first of the first `count` rows (all of them for a negative count) that holds surah:ayah
// and is a kind of row `pinned` allows; none when there is no such row.
std::optional<int> row_of_verse(const VerseResults &rows, int surah, int ayah, PinnedRows pinned,
                                int count = -1);
