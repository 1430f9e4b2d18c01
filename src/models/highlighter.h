#pragma once

#include <QPair>
#include <QString>
#include <QVector>

// Marks query matches in displayed verse text with bold coloured spans. Matching runs on the
// normalized forms; matches are mapped back onto the displayed characters.
class Highlighter
{
public:
    static QString span_open(bool is_dark_theme);
    static QString highlight(const QString &text, const QString &query, bool is_dark_theme);
    static QString highlight_pattern(const QString &text, const QString &term,
                                     const QString &pattern_type, bool is_dark_theme,
                                     bool preserve_hamza = false);
    static QString highlight_phrase(const QString &text, const QString &term, bool is_dark_theme);
    // Maximal runs of non-white-space characters as (start, end) with the end excluded.
    static QVector<QPair<int, int>> word_boundaries(const QString &text);
};
