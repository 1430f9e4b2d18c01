#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <vector>

// The form translation texts and queries are compared in: case-folded in every script, and for
// Latin and Cyrillic letters also without accents (NFKD with the combining marks dropped), so
// "Mercy" finds "mercy", "misericorde" finds "miséricorde" and "елка" finds "ёлка". Other scripts
// keep their marks in one Unicode form (NFC), so a letter typed as a base and its marks finds the
// same letter written precomposed: Bengali "য়" as U+09DF or as U+09AF U+09BC (NFC keeps the
// nukta letters decomposed), "ো" as U+09CB or as U+09C7 U+09BE. Format characters such as the
// soft hyphen vanish, curly quotes read as straight ones, and every run of white space becomes
// one blank. Pure functions, safe from any thread.
namespace text_folding {

// Letters that one language writes where the Arabic keyboard types others.
enum class Letters : quint8 {
    Common,
    // Urdu and Persian: the Arabic kaf, yeh, alef maksura and heh (ك ي ى ه) read as the
    // keheh, Farsi yeh and heh goal of these languages (ک ی ہ).
    Urdu,
};

// The letters of a translation in the language with this code ("ur", "fa": Urdu).
Letters letters_of(QStringView language_code);

// Appends the folded form of `text` to `out`. With `map`, appends for every unit written the
// index in `text` of a character it came from, never decreasing (a unit of characters composed
// into one, or of marks put in their canonical order, maps to one of them).
void fold_into(QStringView text, std::u16string &out, std::vector<int> *map = nullptr,
               Letters letters = Letters::Common);
QString fold(QStringView text, Letters letters = Letters::Common);

// Whether a unit of folded text belongs to a word: letters, digits and marks of scripts that
// separate their words with blanks. Han, kana, Thai and the like write words without blanks, so
// their characters never form words and every position between them is a word boundary.
bool is_word_unit(char16_t unit);

} // namespace text_folding
