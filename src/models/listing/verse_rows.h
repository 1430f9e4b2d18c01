#pragma once

#include "models/verse_result.h"

#include <optional>

class QModelIndex;

// The verse a row of a results list holds; none for an invalid index or a row holding no verse.
std::optional<VerseResult> verse_at(const QModelIndex &index);
