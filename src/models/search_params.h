#pragma once

#include <QString>

// A query of the search language, taken apart. `term` is not normalized yet.
struct SearchParams
{
    QString term;
    QString pattern_type; // "substring", "starts_with", "ends_with" or "exact_word"
    bool preserve_hamza = false; // "@": match without normalization
    bool in_current_surah = false; // "!"
    bool in_combo_surah = false; // "?" or "؟"
};

namespace pattern {
inline QString substring() { return QStringLiteral("substring"); }
inline QString starts_with() { return QStringLiteral("starts_with"); }
inline QString ends_with() { return QStringLiteral("ends_with"); }
inline QString exact_word() { return QStringLiteral("exact_word"); }
} // namespace pattern
