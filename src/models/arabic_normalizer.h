#pragma once

#include <QString>
#include <QStringView>

// Brings Arabic text to the one form that searches compare: dagger alif resolved, combining marks
// dropped, letter variants unified, composed and trimmed. Pure functions, safe from any thread.
class ArabicNormalizer
{
public:
    // Full normalization; with preserve_hamza only composition (NFC) and trimming apply.
    static QString normalize_text(QStringView text, bool preserve_hamza = false);

    // U+0670 before a noon vanishes (with one tatweel before it); any other becomes an alef.
    static QString replace_dagger_alif(QStringView text);
    // NFKD, then every character of a mark category (Mn, Mc, Me) dropped.
    static QString remove_diacritics(QStringView text);
    // The letter table: alef forms to alef, tatweel deleted, hamza carriers to their letters,
    // alef maksura to yeh, teh marbuta to heh.
    static QString normalize_hamza(QStringView text);

    // The reduced form of one displayed character (remove_diacritics then normalize_hamza):
    // empty for a mark or tatweel, one letter mostly, several for a compatibility ligature.
    static QString normalize_char(char32_t c);

    // Appends the reduced form of every character of `text` to `copy`, and for each appended
    // UTF-16 unit the index in `text` of the character it came from to `index_map`.
    static void reduce_with_map(QStringView text, QString &copy, QVector<int> &index_map);
};
