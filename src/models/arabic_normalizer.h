#pragma once

#include <QString>
#include <QStringView>

#include <string>

// Brings Arabic text to the one form that searches compare: dagger alif resolved, combining marks
// dropped, letter variants unified, composed and trimmed. Pure functions, safe from any thread.
class ArabicNormalizer
{
public:
    // Full normalization; with preserve_hamza only composition (NFC) and trimming apply.
    static QString normalize_text(const QString &text, bool preserve_hamza = false);
    // The same, written into `out` (its old content replaced, its capacity reused): the form
    // that loops over many words take, without an allocation per word.
    static void normalize_into(QStringView text, bool preserve_hamza, std::u16string &out);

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

    // The reduced forms by table lookup, for loops over whole texts: take one Reducer per text
    // (it fetches the shared table once) and append character by character.
    class Reducer
    {
    public:
        Reducer();
        void append(char32_t c, std::u16string &out) const
        {
            if (c < kTableSize) {
                const Entry entry = m_table[c];
                if (entry.length == 1) {
                    out.push_back(entry.unit);
                    return;
                }
                if (entry.length == 0)
                    return;
            }
            append_rare(c, out);
        }

        // The reduced forms of the first code points (Latin, Arabic and their marks), the
        // characters verse texts are made of, are looked up; rarer ones are reduced when met.
        static constexpr char32_t kTableSize = 0x0800;
        struct Entry
        {
            char16_t unit; // the form when it is one UTF-16 unit
            quint8 length; // its length in UTF-16 units
        };

        // The table entry of a code point below kTableSize, for loops that inline the lookup;
        // entries of length 0 and 1 are complete, others are appended with append().
        Entry entry(char16_t c) const { return m_table[c]; }

    private:
        void append_rare(char32_t c, std::u16string &out) const;
        const Entry *m_table;
    };

    // Calls sink(code point, index of its first UTF-16 unit) for every code point of the text;
    // a lone surrogate counts as a code point of its own.
    template<typename Sink>
    static void for_each_code_point(QStringView text, Sink &&sink)
    {
        const qsizetype n = text.size();
        const QChar *p = text.data();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = p[i].unicode();
            if (QChar::isHighSurrogate(u) && i + 1 < n && p[i + 1].isLowSurrogate()) {
                sink(QChar::surrogateToUcs4(u, p[i + 1].unicode()), int(i));
                ++i;
            } else {
                sink(char32_t(u), int(i));
            }
        }
    }

    // QChar::isSpace without the library call for the characters verse texts hold.
    static bool is_space(char16_t c)
    {
        if (c < 0x80)
            return c == ' ' || (c >= 0x09 && c <= 0x0D);
        if (c < 0x1680) // the only white space in between: NEL and no-break space
            return c == 0x85 || c == 0xA0;
        return QChar::isSpace(c);
    }
};
