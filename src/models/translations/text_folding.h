#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <vector>

// The form translation texts and queries are compared in: case-folded in every script, and for
// Latin and Cyrillic letters also without accents (NFKD with the combining marks dropped), so
// "Mercy" finds "mercy", "misericorde" finds "miséricorde" and "елка" finds "ёлка". Format
// characters such as the soft hyphen vanish, curly quotes read as straight ones, and every run of
// white space becomes one blank. Pure functions, safe from any thread.
namespace text_folding {

// Appends the folded form of `text` to `out`. With `map`, appends for every unit written the
// index in `text` of the character it came from.
void fold_into(QStringView text, std::u16string &out, std::vector<int> *map = nullptr);
QString fold(QStringView text);

// Whether a unit of folded text belongs to a word: letters, digits and marks of scripts that
// separate their words with blanks. Han, kana, Thai and the like write words without blanks, so
// their characters never form words and every position between them is a word boundary.
bool is_word_unit(char16_t unit);

} // namespace text_folding
