/*
 * Folds text to a plainer form for comparison: lower case, Latin and Cyrillic letters without
 * their marks, straight quotes and single blanks. fold_into() walks the text once, with quick
 * paths for ASCII and CJK, and looks other characters up in a table that entry_of() fills block by
 * block from fold_code_point(). The table is shared by all callers and guarded per block. Whether
 * a mark or a blank is written depends on what came before, so that is decided in fold_into() and
 * not in the table. is_word_unit() classifies single units on its own.
 */
#include "models/translations/text_folding.h"

#include <array>
#include <mutex>

namespace text_folding {

namespace {

// The kind tells fold_into() whether to write the form and how to update its two flags about the
// preceding text.
enum class Kind : quint8 {
    Plain, // written as its units
    Letter, // a Latin or Cyrillic letter: written as its units, and marks after it vanish
    Mark, // a combining mark: gone after a Latin or Cyrillic letter, else kept
    Space,
    Drop,
};

// A form of up to four units is stored in place, without an allocation; a length of 0xFF says that
// it did not fit and must be computed again.
struct Entry
{
    std::array<char16_t, 4> units{};
    quint8 length = 0;
    Kind kind = Kind::Plain;
};

bool is_mark(uint c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

// The folded form of one code point; `units` holds it when it fits, else `text` does.
struct Folded
{
    Kind kind = Kind::Plain;
    QString text;
};

Folded fold_code_point(char32_t c)
{
    if (QChar::isSpace(c))
        return {Kind::Space, QStringLiteral(" ")};
    // Format characters such as the soft hyphen or the zero-width joiner vanish, so a word with
    // one inside folds like the word without it.
    if (QChar::category(c) == QChar::Other_Format)
        return {Kind::Drop, {}};
    switch (c) {
    case 0x2018: // the curly quotes read as the straight ones a keyboard types
    case 0x2019:
    case 0x201B:
    case 0x02BC:
    case 0x2032:
        return {Kind::Plain, QStringLiteral("'")};
    case 0x201C:
    case 0x201D:
    case 0x201F:
    case 0x2033:
        return {Kind::Plain, QStringLiteral("\"")};
    default:
        break;
    }
    const QString one = QString::fromUcs4(&c, 1);
    // Marks are tested before the script because many combining marks belong to no single script
    // and would otherwise end as Plain, to be kept even after a Latin letter.
    if (is_mark(c))
        return {Kind::Mark, one};
    const QChar::Script script = QChar::script(c);
    // Other scripts are case-folded but not decomposed, so their precomposed letters keep their
    // marks.
    if (script != QChar::Script_Latin && script != QChar::Script_Cyrillic)
        return {Kind::Plain, one.toCaseFolded()};
    // Compatibility decomposition splits off the marks and opens ligatures: U+00E9 becomes "e" and
    // U+0301, of which "e" stays, and U+FB01 becomes "fi".
    const QString decomposed = one.normalized(QString::NormalizationForm_KD);
    QString bare;
    for (int i = 0; i < decomposed.size(); ++i) {
        const char32_t d = decomposed.at(i).unicode();
        if (!is_mark(d))
            bare.append(decomposed.at(i));
    }
    return {Kind::Letter, bare.toCaseFolded()};
}

// The forms of the first code points (Latin, Cyrillic, Greek, Arabic, Indic scripts and the
// general punctuation), made a block of 256 at a time when a text first meets the block (a
// translation meets a handful); other characters are folded when met.
constexpr char32_t kTableSize = 0x2100;
constexpr char32_t kBlockSize = 0x100;
// The division rounds up, so a last partial block would still get its place; 0x2100 / 0x100 gives
// 33 blocks.
constexpr size_t kBlocks = (kTableSize + kBlockSize - 1) / kBlockSize;

struct Table
{
    std::array<std::array<Entry, kBlockSize>, kBlocks> blocks{};
    std::array<std::once_flag, kBlocks> made;
};

Table &table()
{
    static Table instance;
    return instance;
}

// The caller must pass a code point below kTableSize, as the block index is not checked.
const Entry &entry_of(char32_t c)
{
    Table &t = table();
    const size_t block = c / kBlockSize;
    // Threads that meet the same new block wait until one has filled it. After that the block is
    // never written again, so the reference returned can be read without a lock.
    std::call_once(t.made[block], [&t, block] {
        for (char32_t i = 0; i < kBlockSize; ++i) {
            const Folded folded = fold_code_point(char32_t(block) * kBlockSize + i);
            Entry &entry = t.blocks[block][i];
            entry.kind = folded.kind;
            if (folded.text.size() > int(entry.units.size())) {
                entry.length = 0xFF; // long: folded when met
                continue;
            }
            entry.length = quint8(folded.text.size());
            for (int k = 0; k < folded.text.size(); ++k)
                entry.units[size_t(k)] = folded.text.at(k).unicode();
        }
    });
    return t.blocks[block][c % kBlockSize];
}

} // namespace

// Appends to out without clearing it. When map is given, it gets one source index for each unit
// written, so a position in the folded text leads back to the original. For " É  b" the output is
// "e b" and the map 1, 2, 4: the leading blank is skipped and the second inner one adds nothing. A
// trailing blank stays as one blank.
void fold_into(QStringView text, std::u16string &out, std::vector<int> *map)
{
    bool after_space = true; // leading blanks vanish, runs of blanks become one
    bool after_letter = false;
    const auto put = [&](const char16_t *units, int length, int index) {
        out.append(units, size_t(length));
        if (map)
            map->insert(map->end(), size_t(length), index);
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const int index = int(i);
        const char16_t u = text[i].unicode();
        if (u < 0x80) { // ASCII: most of most translations
            if (u == u' ' || (u >= u'\t' && u <= u'\r')) {
                if (!after_space) {
                    const char16_t blank = u' ';
                    put(&blank, 1, index);
                }
                after_space = true;
                after_letter = false;
                continue;
            }
            const bool upper = u >= u'A' && u <= u'Z';
            const char16_t lower = upper ? char16_t(u + 32) : u;
            // Digits and punctuation clear after_letter, so a combining mark that follows them is
            // kept.
            put(&lower, 1, index);
            after_space = false;
            after_letter = upper || (u >= u'a' && u <= u'z');
            continue;
        }
        if (u >= 0x3400 && u <= 0x9FFF) { // CJK ideographs: no case, no marks
            put(&u, 1, index);
            after_space = false;
            after_letter = false;
            continue;
        }
        char32_t c = u;
        // The low half is consumed here while index stays on the high half, so everything written
        // for the pair maps to its start. A lone surrogate goes on as its own value.
        if (QChar::isHighSurrogate(u) && i + 1 < n && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(u, text[++i].unicode());

        Kind kind;
        const Entry *entry_in_table = c < kTableSize ? &entry_of(c) : nullptr;
        // Code points beyond the table, and those whose form was too long for it, are folded anew
        // by the same rules.
        if (entry_in_table && entry_in_table->length != 0xFF) {
            const Entry &entry = *entry_in_table;
            kind = entry.kind;
            if (kind == Kind::Plain || kind == Kind::Letter
                || (kind == Kind::Mark && !after_letter))
                put(entry.units.data(), entry.length, index);
        } else {
            const Folded folded = fold_code_point(c);
            kind = folded.kind;
            if (kind == Kind::Plain || kind == Kind::Letter
                || (kind == Kind::Mark && !after_letter))
                put(reinterpret_cast<const char16_t *>(folded.text.utf16()),
                    int(folded.text.size()), index);
        }
        switch (kind) {
        case Kind::Space:
            // Blanks outside ASCII arrive here, such as U+00A0, and join a run with ordinary ones.
            if (!after_space) {
                const char16_t blank = u' ';
                put(&blank, 1, index);
            }
            after_space = true;
            after_letter = false;
            break;
        case Kind::Letter:
            after_space = false;
            after_letter = true;
            break;
        case Kind::Plain:
            after_space = false;
            after_letter = false;
            break;
        // A mark that vanished leaves after_letter set, so further marks on the same letter vanish
        // too. A mark that was kept counts as text, so a blank after it is written.
        case Kind::Mark:
            if (!after_letter)
                after_space = false;
            break;
        // Both flags stay as they were: a dropped character between a letter and its mark does not
        // save the mark, and one between two blanks does not split the run.
        case Kind::Drop:
            break;
        }
    }
}

QString fold(QStringView text)
{
    std::u16string out;
    fold_into(text, out);
    return QString(reinterpret_cast<const QChar *>(out.data()), int(out.size()));
}

bool is_word_unit(char16_t unit)
{
    // Half of a pair does not tell its character, so characters beyond U+FFFF never count as word
    // units.
    if (QChar::isSurrogate(unit))
        return false;
    switch (QChar::category(char32_t(unit))) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        break;
    default:
        return false;
    }
    // These scripts are commonly written without spaces between words, so a neighbouring letter
    // there says nothing about a word boundary.
    switch (QChar::script(char32_t(unit))) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Thai:
    case QChar::Script_Lao:
    case QChar::Script_Khmer:
    case QChar::Script_Myanmar:
        return false;
    default:
        return true;
    }
}

} // namespace text_folding
