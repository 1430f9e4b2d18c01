#pragma once

#include "models/arabic_normalizer.h"
#include "models/search_params.h"

#include <QPair>
#include <QString>
#include <QVector>

#include <string>
#include <string_view>
#include <vector>

// Marks query matches in displayed verse text with spans of no theme (mark_open); the painter
// gives them the current theme's colours (in_theme), so a theme switch searches nothing again.
// Matching runs on the normalized forms; matches are mapped back onto the displayed characters.
//
// An instance is one query prepared for many texts (parsed and normalized once, its working
// buffers reused from text to text); it is not shared between threads. The static functions
// prepare a query for a single text.
class Highlighter
{
public:
    // The query as typed: its pattern type chooses substring or word-pattern highlighting.
    explicit Highlighter(const QString &query);
    static Highlighter phrase(const QString &term);
    static Highlighter pattern(const QString &term, const QString &pattern_type,
                               bool preserve_hamza = false);

    // The highlighted text. Substring highlighting that marks nothing gives the text itself.
    QString apply(const QString &text) { return apply(text, &text); }
    // The same for characters held elsewhere; the result owns its characters.
    QString apply(QStringView text) { return apply(text, nullptr); }

    // The opening tag of a match as found, before any theme is applied.
    static QString mark_open();
    // The opening tag of a match drawn in a theme: bold, red or yellow.
    static QString span_open(bool is_dark_theme);
    // Marked text drawn in a theme: the marks as found take its colours, and so do marks drawn
    // for the other theme.
    static QString in_theme(QString marked, bool is_dark_theme);
    // Marks drawn on a selected row: bold and underlined in the row's own text colour, since no
    // mark colour reads on the selection. Takes either theme's marks.
    static QString on_selection(QString marked);
    // One text marked and drawn in a theme.
    static QString highlight(const QString &text, const QString &query, bool is_dark_theme);
    static QString highlight_pattern(const QString &text, const QString &term,
                                     const QString &pattern_type, bool is_dark_theme,
                                     bool preserve_hamza = false);
    static QString highlight_phrase(const QString &text, const QString &term, bool is_dark_theme);
    // Maximal runs of non-white-space characters as (start, end) with the end excluded.
    static QVector<QPair<int, int>> word_boundaries(const QString &text);

private:
    enum class Kind { Phrase, StartsWith, EndsWith, ExactWord, NoWord };

    Highlighter(Kind kind, const QString &term, bool preserve_hamza);
    static Highlighter of_params(const SearchParams &params);
    // `same` is the text as a string, returned when nothing is marked (null: copy the text).
    QString apply(QStringView text, const QString *same);
    QString apply_phrase(QStringView text, const QString *same);
    QString apply_pattern(QStringView text);
    // The normalized form of one word (held in m_word until the next word).
    std::u16string_view normalize_word(const QChar *word, int size);
    void wrap(const QChar *text, int from, int to);
    // Most words of a verse cannot match a word pattern, and the letter at the end the pattern
    // looks at tells so without normalizing the whole word: false only for such a word.
    bool may_hit(const QChar *word, int size) const;
    // The unit the word's normalized form begins or ends with when the letters at that end
    // decide it alone; 0 when they do not (a character outside the ASCII and Arabic blocks, a
    // form of several units, the dagger alif) or when the word reduces to nothing.
    char16_t end_unit(const QChar *word, int size, bool at_end) const;

    Kind m_kind;
    bool m_preserve_hamza;
    ArabicNormalizer::Reducer m_reducer;
    std::u16string m_term; // normalized
    // Working buffers, kept from text to text.
    std::u16string m_copy;
    std::vector<int> m_index_map;
    std::u16string m_form;
    std::u16string m_word;
    std::u16string m_out;
};
