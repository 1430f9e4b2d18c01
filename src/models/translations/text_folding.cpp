#include "models/translations/text_folding.h"

#include <QVector>

#include <algorithm>
#include <array>
#include <mutex>

namespace text_folding {

namespace {

enum class Kind : quint8 {
    Plain, // written as its units
    Letter, // a Latin or Cyrillic letter: written as its units, and marks after it vanish
    Mark, // a combining mark: gone after a Latin or Cyrillic letter, else kept (in NFC)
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

QString nfc(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C);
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
    if (is_mark(c))
        return {Kind::Mark, nfc(one)};
    const QChar::Script script = QChar::script(c);
    if (script != QChar::Script_Latin && script != QChar::Script_Cyrillic)
        return {Kind::Plain, nfc(nfc(one).toCaseFolded())};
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

// The pairs of a character and a mark that NFC composes into one, as (first << 32 | second),
// sorted. Hangul syllables are left out: they compose from letters, not from marks (see
// hangul_syllable).
const std::vector<quint64> &compositions()
{
    static const std::vector<quint64> pairs = [] {
        std::vector<quint64> list;
        for (char32_t c = 0; c < 0x30000; ++c) {
            if (c == 0xAC00)
                c = 0xD7A4;
            if (QChar::decompositionTag(c) != QChar::Canonical)
                continue;
            const QString parts = QChar::decomposition(c);
            const QVector<uint> points = parts.toUcs4();
            // The characters NFC keeps decomposed (the nukta letters, for one) are left out.
            if (points.size() != 2 || nfc(parts) != QString::fromUcs4(&c, 1))
                continue;
            list.push_back(quint64(points.at(0)) << 32 | points.at(1));
        }
        std::sort(list.begin(), list.end());
        return list;
    }();
    return pairs;
}

bool composes(char16_t first, char16_t second)
{
    const std::vector<quint64> &pairs = compositions();
    return std::binary_search(pairs.begin(), pairs.end(), quint64(first) << 32 | second);
}

int combining_class(char16_t unit)
{
    return QChar::combiningClass(char32_t(unit)); // 0 for a surrogate
}

// Marks were written at out[from..] after the cluster that begins at out[cluster]: every code
// point came in its own NFC, so the cluster needs NFC again only where a mark composes with the
// character before it or sorts before the mark before it. (Marks outside the Basic Multilingual
// Plane are not looked at; no text the program ships holds one.)
void settle(std::u16string &out, std::vector<int> *map, size_t cluster, size_t from)
{
    bool needed = false;
    for (size_t i = std::max(from, cluster + 1); i < out.size() && !needed; ++i) {
        const int ccc = combining_class(out[i]);
        if (ccc != 0 && combining_class(out[i - 1]) > ccc) {
            needed = true;
            break;
        }
        size_t starter = i;
        while (starter > cluster && combining_class(out[starter - 1]) != 0)
            --starter;
        needed = starter > cluster && composes(out[starter - 1], out[i]);
    }
    if (!needed)
        return;
    const size_t old_size = out.size() - cluster;
    const QString normal
        = nfc(QString(reinterpret_cast<const QChar *>(out.data() + cluster), int(old_size)));
    out.resize(cluster);
    out.append(reinterpret_cast<const char16_t *>(normal.utf16()), size_t(normal.size()));
    if (map) {
        // The first sources stay; a longer form would repeat the last.
        if (size_t(normal.size()) <= old_size)
            map->resize(cluster + size_t(normal.size()));
        else
            map->insert(map->end(), size_t(normal.size()) - old_size, map->back());
    }
}

// The syllable NFC makes of a leading consonant and a vowel, or of such a syllable and a final
// consonant; 0 when the two letters do not compose.
char16_t hangul_syllable(char16_t first, char16_t second)
{
    constexpr char16_t s_base = 0xAC00, l_base = 0x1100, v_base = 0x1161, t_base = 0x11A7;
    constexpr int l_count = 19, v_count = 21, t_count = 28;
    if (first >= l_base && first < l_base + l_count && second >= v_base
        && second < v_base + v_count)
        return char16_t(s_base + ((first - l_base) * v_count + (second - v_base)) * t_count);
    const int s_index = first - s_base;
    if (s_index >= 0 && s_index < l_count * v_count * t_count && s_index % t_count == 0
        && second > t_base && second < t_base + t_count)
        return char16_t(first + (second - t_base));
    return 0;
}

char32_t urdu_letter(char32_t c)
{
    switch (c) {
    case 0x0643: // ك
        return 0x06A9; // ک
    case 0x064A: // ي
    case 0x0649: // ى
        return 0x06CC; // ی
    case 0x0647: // ه
        return 0x06C1; // ہ
    default:
        return c;
    }
}

} // namespace

Letters letters_of(QStringView language_code)
{
    return language_code == u"ur" || language_code == u"fa" ? Letters::Urdu : Letters::Common;
}

void fold_into(QStringView text, std::u16string &out, std::vector<int> *map, Letters letters)
{
    constexpr size_t none = std::u16string::npos;
    bool after_space = true; // leading blanks vanish, runs of blanks become one
    bool after_letter = false;
    // Where the characters that a mark may compose with or sort among begin in `out`: the last
    // character written that is not a mark, none after a blank or a Latin or Cyrillic letter.
    size_t cluster = none;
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
                cluster = none;
                continue;
            }
            const bool upper = u >= u'A' && u <= u'Z';
            const char16_t lower = upper ? char16_t(u + 32) : u;
            cluster = out.size();
            put(&lower, 1, index);
            after_space = false;
            after_letter = upper || (u >= u'a' && u <= u'z');
            continue;
        }
        if (u >= 0x3400 && u <= 0x9FFF) { // CJK ideographs: no case, no marks
            cluster = out.size();
            put(&u, 1, index);
            after_space = false;
            after_letter = false;
            continue;
        }
        char32_t c = u;
        if (QChar::isHighSurrogate(u) && i + 1 < n && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(u, text[++i].unicode());
        const size_t written = out.size();
        if (letters == Letters::Urdu) {
            if (c == 0x0626) {
                // Yeh with hamza is yeh and the hamza above it: the Farsi yeh and the hamza, as
                // the two typed apart read.
                const char16_t units[] = {0x06CC, 0x0654};
                put(units, 2, index);
                after_space = false;
                after_letter = false;
                cluster = written;
                continue;
            }
            c = urdu_letter(c);
        }
        Kind kind;
        const Entry *entry_in_table = c < kTableSize ? &entry_of(c) : nullptr;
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
            if (!after_space) {
                const char16_t blank = u' ';
                put(&blank, 1, index);
            }
            after_space = true;
            after_letter = false;
            cluster = none;
            break;
        case Kind::Letter:
            after_space = false;
            after_letter = true;
            cluster = none;
            break;
        case Kind::Plain:
            after_space = false;
            after_letter = false;
            cluster = written;
            if (written > 0 && out.size() == written + 1) {
                if (const char16_t syllable = hangul_syllable(out[written - 1], out[written])) {
                    out[written - 1] = syllable;
                    out.pop_back();
                    if (map)
                        map->pop_back();
                    cluster = written - 1;
                }
            }
            break;
        case Kind::Mark:
            if (!after_letter) {
                after_space = false;
                if (cluster == none)
                    cluster = written; // a mark with nothing to sit on begins a cluster
                else
                    settle(out, map, cluster, written);
            }
            break;
        case Kind::Drop:
            break;
        }
    }
}

QString fold(QStringView text, Letters letters)
{
    std::u16string out;
    fold_into(text, out, nullptr, letters);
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
