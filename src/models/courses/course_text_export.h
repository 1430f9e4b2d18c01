#pragma once

#include <QJsonArray>
#include <QString>
#include <QVector>

#include <optional>

class SearchEngine;
class Translation;

// The plain-text form of a course, in Arabic: its title, notes as bulleted paragraphs, each
// verse range as one ornamented line of Uthmani text and each saved search with its results.
// Entries are read from `user_data` only; an entry without a kind counts as a note. With a
// translation, the translation line of each range (see translation_line) follows its line, and
// that of each search result follows the result's line.

struct CourseTextLine
{
    QString text;
    // A translation's line, written as the translation has it, without parenthesis spacing.
    bool verbatim = false;
};
using CourseTextLines = QVector<CourseTextLine>;

// The lines before parenthesis spacing, one per element (a search result, or its translation
// line when it has one, carries its own trailing line feed, so that every result is followed
// by an empty line in the file).
CourseTextLines course_text_lines(const QString &title, const QJsonArray &items,
                                  const SearchEngine &engine,
                                  const Translation *translation = nullptr);

// The file's text: every "(" becomes " ( " and every ")" becomes " ) " in every line but the
// translation lines, and the lines are joined with line feeds, with none after the last.
QString course_text(const CourseTextLines &lines);

// Deletes every shortest run from "<" to the next ">" on the same line (highlighting markup).
QString strip_markup(const QString &text);

// Writes the text as UTF-8 without byte-order mark through a temporary file beside the target,
// which is replaced only once the whole text is written. The error text on failure.
std::optional<QString> write_course_text(const QString &path, const QString &text);
