#pragma once

#include "models/statistics/search_statistics.h"
#include "models/statistics/search_suggestions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>

// What the statistics window shows of a search, as plain values and texts: the table of the
// surahs with matches, its CSV, the totals in words, and the queries its entries search.
namespace statistics_table {

// One row of the table of surahs with matches.
struct SurahRow
{
    int surah = 0;
    QString name;
    int verses = 0;
    qint64 occurrences = 0;
    double per_thousand = 0.0; // occurrences per 1,000 words of the surah
};

enum Column { Number, Name, Verses, Occurrences, PerThousand, ColumnCount };

// The column headings, in column order.
QStringList headings();

// The rows of the surahs with matches, in text order. `names` and `words` are indexed from
// surah 1; a surah beyond them has an empty name and no words.
QVector<SurahRow> surah_rows(const SearchStatistics &stats, const QStringList &names,
                             const QVector<int> &words);

// A row's cell as shown (and saved): numbers in ASCII digits, the rate with two decimals.
QString cell_text(const SurahRow &row, Column column);
// What a column sorts by: numbers as numbers, the name as text.
QVariant sort_key(const SurahRow &row, Column column);

// The table as CSV (UTF-8, the headings first).
QByteArray csv(const QVector<SurahRow> &rows);

// The totals, one fact a line:
//   "الآيات: 12"، "المواضع: 15"، "السور: 3"،
//   "المكية: 10 آيات، 12 موضعاً"، "المدنية: 2 آيتان، 3 مواضع"
QStringList totals_lines(const SearchStatistics &stats);

// A suggestion as a reader reads it: "الرحمن (57 آية)".
QString suggestion_text(const SearchSuggestion &suggestion);

// The query to list one surah's results with: its "!" and "?" scope tokens taken away and
// "?" (the surah chosen in the toolbar) put first.
QString query_in_chosen_surah(const QString &query);

// The scope of a search in words: a division's label, else the surah, else the whole text.
QString scope_text(const std::optional<QString> &surah_name, const QString &range_label);

// What a search of another method than Text meant (a translation search): its query as typed,
// the translation searched (its name in its own language; no line when empty) and its scope.
QStringList other_method_lines(const QString &method, const QString &query, const QString &scope,
                               const QString &translation = {});

// The window's title: "إحصاءات البحث: الله", the query without its scope tokens ("!", "?"),
// closed by a right-to-left mark so that the program's name the system puts after the title
// stays at its end when the query is written left to right ("?mercy").
QString window_title(const QString &query);

// `text` (a path, a query) as one left-to-right or right-to-left run inside a line of the other
// direction: between U+2068 FIRST STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE.
QString isolated(const QString &text);

// The order a column sorts in when first chosen from the keyboard: the counts most first, the
// number and the name in text and alphabetical order.
Qt::SortOrder first_sort_order(Column column);
// What the window says after sorting: "رُتّب الجدول حسب «المواضع»، الأكثر أولاً".
QString sorted_message(Column column, Qt::SortOrder order);

// What the window says of the juz bar under the keyboard: "الجزء 3: 5 مواضع".
QString juz_bar_label(int juz, qint64 occurrences);

// The verse count in Arabic with its counted noun: "آية" / "آيتان" / "3 آيات" / "11 آية".
QString verses_phrase(int verses);
// The same for occurrences: "موضع" / "موضعان" / "3 مواضع" / "11 موضعاً".
QString occurrences_phrase(qint64 occurrences);

} // namespace statistics_table
