/*
 * Composes the dictionary's display strings from plain arguments and keeps no state between calls.
 * Both timestamp lines go through read_timestamp, whose invalid result they turn into an empty
 * string. Most labels are looked up through tr, while the import messages, the file name and the
 * letters are fixed literals.
 */
#include "utils/dictionary_text.h"

#include "utils/csv_error.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// read_timestamp parses this same layout in two halves with its own literals, so a change here has
// to be made there too.
const QString kTimestampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString tr(const char *text)
{
    // The context string is part of the lookup key; with no matching translation installed, the
    // Arabic source text itself comes back.
    return QCoreApplication::translate("WordDictionaryDialog", text);
}

// The store's texts are UTC; reading them as UTC also keeps times that fall into a daylight
// saving gap of the local zone valid.
QDateTime read_timestamp(const QString &text)
{
    // Only outer white space is forgiven: two spaces between date and time give three parts, and
    // the text is rejected.
    const QStringList parts = text.trimmed().split(QLatin1Char(' '));
    if (parts.size() != 2)
        return {};
    const QDate date = QDate::fromString(parts.at(0), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(parts.at(1), QStringLiteral("HH:mm:ss"));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

namespace dictionary_text {

QString letters()
{
    return QStringLiteral("أبتثجحخدذرزسشصضطظعغفقكلمنهويءآىئ");
}

int page_count(int total_words, int page_size)
{
    if (page_size <= 0 || total_words <= 0)
        return 1;
    // Adding page_size - 1 rounds the integer division up: with 50 to a page, 100 words give 149 /
    // 50 = 2 and 101 give 150 / 50 = 3.
    return std::max(1, (total_words + page_size - 1) / page_size);
}

QString count_label(int rows_on_page, int total_words)
{
    return tr("%1 كلمة (من أصل %2)")
        .arg(QString::number(rows_on_page), QString::number(total_words));
}

QString page_label(int page, int pages)
{
    return tr("صفحة %1 من %2").arg(QString::number(page), QString::number(pages));
}

QString listing_status(const QString &letter, const QString &term, int total_words)
{
    if (!letter.isEmpty())
        return tr("عرض الكلمات التي تبدأ بـ '%1' - %2 كلمة")
            .arg(letter, QString::number(total_words));
    // Both values go into one arg call, so a "%2" typed in the search term is not taken for a
    // placeholder.
    if (!term.isEmpty())
        return tr("نتائج البحث عن '%1' - %2 كلمة").arg(term, QString::number(total_words));
    return tr("إجمالي الكلمات: %1").arg(total_words);
}

QString timestamp_line(const QString &created, const QString &modified)
{
    const QDateTime created_at = read_timestamp(created);
    const QDateTime modified_at = read_timestamp(modified);
    if (!created_at.isValid() || !modified_at.isValid())
        return {};
    // Equality is to the second: 10:00:05 and 10:00:40 on one day count as different and show that
    // date twice.
    if (created_at == modified_at)
        return tr("أضيفت: %1").arg(created_at.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    return tr("أنشئت: %1 | عدلت: %2")
        .arg(created_at.toString(QStringLiteral("yyyy-MM-dd")),
             modified_at.toString(QStringLiteral("yyyy-MM-dd")));
}

QString saved_timestamp_line(const QString &created, const QDateTime &saved_at)
{
    const QDateTime created_at = read_timestamp(created);
    if (!created_at.isValid())
        return {};
    return tr("أنشئت: %1 | عدلت: %2")
        .arg(created_at.toString(QStringLiteral("yyyy-MM-dd")),
             saved_at.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

QString timestamp_text(const QDateTime &time)
{
    // No zone conversion happens here, so the time must already be in UTC for read_timestamp to
    // give the same moment back.
    return time.toString(kTimestampFormat);
}

QString export_file_name(const QDateTime &now)
{
    return QStringLiteral("قاموس_كلمات_القرآن_%1.csv")
        .arg(now.toString(QStringLiteral("yyyyMMdd_HHmmss")));
}

QString clipboard_text(const QString &word, const QString &definition)
{
    return word + QLatin1Char(':') + QLatin1Char('\n') + definition;
}

QString import_error_text(const std::exception &error)
{
    // The pointer form of the cast yields null for other exception types instead of throwing.
    const auto *csv = dynamic_cast<const CsvError *>(&error);
    if (!csv)
        return QString::fromUtf8(error.what());
    switch (csv->problem()) {
    case CsvError::Problem::InvalidUtf8:
        return QStringLiteral("الملف ليس نصاً بترميز UTF-8 صالح (السطر %1، البايت %2)")
            .arg(csv->line())
            .arg(csv->byte());
    case CsvError::Problem::Nul:
        return QStringLiteral("الملف ليس نص CSV: في السطر %1 محرف NUL").arg(csv->line());
    case CsvError::Problem::Other:
        break;
    }
    // Reached for Problem::Other, which has no wording of its own here.
    return csv->message();
}

QString empty_import_text()
{
    return QStringLiteral("الملف فارغ لا كلمات فيه، فلم يتغير شيء في القاموس.");
}

} // namespace dictionary_text
