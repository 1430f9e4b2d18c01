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

// What a search of another method than Text meant (a translation search): its query as typed
// and its scope.
QStringList other_method_lines(const QString &method, const QString &query,
                               const QString &scope);

// The verse count in Arabic with its counted noun: "آية" / "آيتان" / "3 آيات" / "11 آية".
QString verses_phrase(int verses);
// The same for occurrences: "موضع" / "موضعان" / "3 مواضع" / "11 موضعاً".
QString occurrences_phrase(qint64 occurrences);

} // namespace statistics_table
