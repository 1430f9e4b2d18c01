#pragma once

#include <QDateTime>
#include <QString>

#include <exception>

// The word dictionary's texts and paging arithmetic, apart from its window.
namespace dictionary_text {

constexpr int default_page_size = 50;

// The letter buttons after "الكل", in their order: no plain alef; hamza, alef with madda,
// alef maksura and yeh with hamza come last.
QString letters();

// Number of pages for a count: at least 1, else the count divided by the page size, rounded up.
int page_count(int total_words, int page_size = default_page_size);

// "{rows} كلمة (من أصل {total})"
QString count_label(int rows_on_page, int total_words);
// "صفحة {page} من {pages}"
QString page_label(int page, int pages);
// The status message after a page is loaded: for the letter filter, the search term, or all
// words (a letter wins over a term; the dialog never holds both).
QString listing_status(const QString &letter, const QString &term, int total_words);

// The line under the shown word from the store's timestamp texts: the creation time to the
// minute when both are equal, both dates when they differ, nothing when either is unreadable.
QString timestamp_line(const QString &created, const QString &modified);
// The line after a save: the creation date and the time of the save to the minute; nothing
// when the creation time is unreadable.
QString saved_timestamp_line(const QString &created, const QDateTime &saved_at);
// The store's timestamp form, as a saved row's `modified` is written.
QString timestamp_text(const QDateTime &time);

// "قاموس_كلمات_القرآن_{yyyyMMdd_HHmmss}.csv"
QString export_file_name(const QDateTime &now);
// The clipboard text of a copied definition: the word, a colon, a line break, the definition.
QString clipboard_text(const QString &word, const QString &definition);

// Why a words file could not be read, in the dialog's Arabic, with the line (and byte) where
// it went wrong; the failure's own text for anything else.
QString import_error_text(const std::exception &error);
// The message for a words file without a single byte: it holds no words, and nothing changed.
QString empty_import_text();

} // namespace dictionary_text
