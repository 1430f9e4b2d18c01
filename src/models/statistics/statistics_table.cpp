/*
 * Turns the statistics of a search into the rows, cell texts, sort keys and sentences that present
 * them. surah_rows() joins the counts with names and word totals, and the other table functions
 * then work from those rows alone, column by column in the order of the Column enum. The Arabic
 * phrases share one helper for number agreement, so totals, suggestions and juz labels word their
 * counts alike. The functions keep no state between calls.
 */
#include "models/statistics/statistics_table.h"

#include "models/statistics/query_meaning.h"
#include "utils/counted_noun.h"
#include "utils/csv_writer.h"

#include <QVariant>

namespace statistics_table {

namespace {

// The counted noun after a number; one and two are said without the number.
QString counted(qint64 n, const QString &one, const QString &two, const QString &few,
                const QString &many_accusative, const QString &many)
{
    // Only exactly 1 and 2 drop the digits; 0 and the rest show the number with the noun form that
    // counted_noun() picks. Its parameters come in a different order from this function's, so take
    // care when changing either call.
    if (n == 1)
        return one;
    if (n == 2)
        return two;
    return QString::number(n) + u' ' + counted_noun(n, many, two, few, many_accusative);
}

} // namespace

QStringList headings()
{
    return {QStringLiteral("رقم السورة"), QStringLiteral("السورة"), QStringLiteral("الآيات"),
            QStringLiteral("المواضع"), QStringLiteral("لكل ألف كلمة")};
}

QVector<SurahRow> surah_rows(const SearchStatistics &stats, const QStringList &names,
                             const QVector<int> &words)
{
    QVector<SurahRow> rows;
    rows.reserve(stats.per_surah.size());
    for (const SurahCount &count : stats.per_surah) {
        const int index = count.surah - 1;
        // Surah numbers start at 1 and the lists at 0. A surah outside `words` gets 0 words, which
        // makes its rate 0, and one outside `names` keeps its row with an empty name.
        const int surah_words = index >= 0 && index < words.size() ? words.at(index) : 0;
        rows.append({count.surah, index >= 0 && index < names.size() ? names.at(index) : QString(),
                     count.verses, count.occurrences,
                     per_thousand_words(count.occurrences, surah_words)});
    }
    return rows;
}

QString cell_text(const SurahRow &row, Column column)
{
    switch (column) {
    case Number:
        return QString::number(row.surah);
    case Name:
        return row.name;
    case Verses:
        return QString::number(row.verses);
    case Occurrences:
        return QString::number(row.occurrences);
    case PerThousand:
        return QString::number(row.per_thousand, 'f', 2);
    case ColumnCount:
        break;
    }
    return {};
}

// Keeps the numbers as numbers inside the QVariant, so 9 sorts before 10; the texts of cell_text()
// would put "10" first. The rate also sorts by its full value, not by the two decimals shown.
QVariant sort_key(const SurahRow &row, Column column)
{
    switch (column) {
    case Number:
        return row.surah;
    case Name:
        return row.name;
    case Verses:
        return row.verses;
    case Occurrences:
        return row.occurrences;
    case PerThousand:
        return row.per_thousand;
    case ColumnCount:
        break;
    }
    return {};
}

QByteArray csv(const QVector<SurahRow> &rows)
{
    CsvWriter writer;
    writer.add_row(headings());
    for (const SurahRow &row : rows) {
        QStringList fields;
        // Fields follow the enum and headings() lists its texts in that same order, so a new
        // column has to be added to both at the same place.
        for (int column = 0; column < ColumnCount; ++column)
            fields << cell_text(row, Column(column));
        writer.add_row(fields);
    }
    return writer.data();
}

QString verses_phrase(int verses)
{
    // The last two forms are spelled alike for this noun, whereas occurrences_phrase() needs two
    // different ones.
    return counted(verses, QStringLiteral("آية واحدة"), QStringLiteral("آيتان"),
                   QStringLiteral("آيات"), QStringLiteral("آية"), QStringLiteral("آية"));
}

QString occurrences_phrase(qint64 occurrences)
{
    return counted(occurrences, QStringLiteral("موضع واحد"), QStringLiteral("موضعان"),
                   QStringLiteral("مواضع"), QStringLiteral("موضعاً"), QStringLiteral("موضع"));
}

QStringList totals_lines(const SearchStatistics &stats)
{
    // The explicit QString return type matters if `+` is set to build QStringBuilder expressions:
    // the lambda would otherwise return one that refers to temporaries already gone.
    const auto place = [](const QString &name, const FoundCount &count) -> QString {
        return name + QStringLiteral(": ") + verses_phrase(count.verses) + QStringLiteral("، ")
            + occurrences_phrase(count.occurrences);
    };
    return {QStringLiteral("الآيات: ") + QString::number(stats.verses),
            QStringLiteral("المواضع: ") + QString::number(stats.occurrences),
            QStringLiteral("السور: ") + QString::number(stats.surahs),
            place(QStringLiteral("المكية"), stats.meccan),
            place(QStringLiteral("المدنية"), stats.medinan)};
}

QString suggestion_text(const SearchSuggestion &suggestion)
{
    return suggestion.query + QStringLiteral(" (") + verses_phrase(suggestion.verses)
        + u')';
}

// Scope tokens are removed wherever they stand, including the Arabic question mark U+061F, and a
// "@" is kept. Removing them can bare a space, hence the second trim: "! mercy?" becomes " mercy"
// and then "?mercy".
QString query_in_chosen_surah(const QString &query)
{
    QString bare = query.trimmed();
    bare.remove(u'!').remove(u'?').remove(QChar(0x061F));
    return u'?' + bare.trimmed();
}

// The range label wins even when a surah name is given as well; the whole text is named only when
// there is neither.
QString scope_text(const std::optional<QString> &surah_name, const QString &range_label)
{
    if (!range_label.isEmpty())
        return range_label;
    if (surah_name)
        return query_meaning::surah_scope(*surah_name);
    return query_meaning::whole_text();
}

QStringList other_method_lines(const QString &method, const QString &query, const QString &scope,
                               const QString &translation)
{
    // The query and the translation's name are isolated because either may run in the other
    // direction and would otherwise disturb the order of the Arabic line around it.
    QStringList lines{QStringLiteral("طريقة البحث: ") + method,
                      QStringLiteral("النص المبحوث عنه: ") + isolated(query)};
    if (!translation.isEmpty())
        lines << QStringLiteral("الترجمة: ") + isolated(translation);
    lines << QStringLiteral("النطاق: ") + scope;
    return lines;
}

QString window_title(const QString &query)
{
    QString bare = query;
    bare.remove(u'!').remove(u'?').remove(QChar(0x061F));
    // The mark is added after the trim, so it closes the title directly behind the last visible
    // character.
    return QStringLiteral("إحصاءات البحث: ") + bare.trimmed() + QChar(0x200F);
}

QString isolated(const QString &text)
{
    return QChar(0x2068) + text + QChar(0x2069);
}

Qt::SortOrder first_sort_order(Column column)
{
    return column == Number || column == Name ? Qt::AscendingOrder : Qt::DescendingOrder;
}

QString sorted_message(Column column, Qt::SortOrder order)
{
    // value() gives an empty string for an index past the headings, so ColumnCount does not read
    // out of range.
    const QString heading = headings().value(column);
    QString how;
    // Each branch tests for the order that first_sort_order() gives its column, ascending for name
    // and number and descending for the counts; the other order takes the second phrase.
    if (column == Name)
        how = order == Qt::AscendingOrder ? QStringLiteral("من الألف إلى الياء")
                                          : QStringLiteral("من الياء إلى الألف");
    else if (column == Number)
        how = order == Qt::AscendingOrder ? QStringLiteral("بترتيب المصحف")
                                          : QStringLiteral("من آخر المصحف");
    else
        how = order == Qt::DescendingOrder ? QStringLiteral("الأكثر أولاً")
                                           : QStringLiteral("الأقل أولاً");
    return QStringLiteral("رُتّب الجدول حسب «") + heading + QStringLiteral("»، ") + how;
}

// Expects the juz number counted from 1, so a caller walking per_juz passes its index plus one.
QString juz_bar_label(int juz, qint64 occurrences)
{
    return QStringLiteral("الجزء ") + QString::number(juz) + QStringLiteral(": ")
        + occurrences_phrase(occurrences);
}

} // namespace statistics_table
