#include "models/arabic_normalizer.h"

#include <QVector>

#include <array>

namespace {

constexpr char16_t kDaggerAlif = 0x0670;
constexpr char16_t kNoon = 0x0646;
constexpr char16_t kTatweel = 0x0640;
constexpr char16_t kAlef = 0x0627;

bool is_mark(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

// What the letter table makes of a character deleted by it.
constexpr int kDeleted = -1;

// The letter table, one character at a time (every row maps a single character, or deletes it).
int letter_of(char16_t c)
{
    switch (c) {
    case 0x0625: // alef with hamza below
    case 0x0623: // alef with hamza above
    case 0x0622: // alef with madda above
    case 0x0671: // alef wasla
        return kAlef;
    case kTatweel:
        return kDeleted;
    case 0x0626: // yeh with hamza above
    case 0x0649: // alef maksura
        return 0x064A;
    case 0x0624: // waw with hamza above
        return 0x0648;
    case 0x0629: // teh marbuta
        return 0x0647;
    default:
        return c;
    }
}

// Appends one code point as it is. QString::fromUcs4 would not do: it reads a leading U+FEFF as
// a byte-order mark and drops it, and turns a lone surrogate into U+FFFD.
template<typename Text>
void append_code_point(char32_t c, Text &out)
{
    if (QChar::requiresSurrogates(c)) {
        out.push_back(QChar::highSurrogate(c));
        out.push_back(QChar::lowSurrogate(c));
    } else {
        out.push_back(char16_t(c));
    }
}

template<typename Text>
void append_letter(char16_t c, Text &out)
{
    const int l = letter_of(c);
    if (l != kDeleted)
        out.push_back(char16_t(l));
}

void append_reduced_slow(char32_t c, std::u16string &out)
{
    QString single;
    append_code_point(c, single);
    // A lone surrogate is no character to decompose; it stays as it is.
    const QString decomposed = QChar::isSurrogate(c)
        ? single
        : single.normalized(QString::NormalizationForm_KD);
    ArabicNormalizer::for_each_code_point(decomposed, [&out](char32_t u, int) {
        if (is_mark(u))
            return;
        if (u < 0x10000)
            append_letter(char16_t(u), out);
        else
            append_code_point(u, out);
    });
}

struct ReducedTable
{
    static constexpr char32_t kSize = ArabicNormalizer::Reducer::kTableSize;
    using Entry = ArabicNormalizer::Reducer::Entry;
    std::array<Entry, kSize> entries{};
    std::array<std::u16string, kSize> forms; // every form, for those of several units
    ReducedTable()
    {
        for (char32_t c = 0; c < kSize; ++c) {
            append_reduced_slow(c, forms[c]);
            entries[c].length = quint8(qMin<size_t>(forms[c].size(), 255));
            entries[c].unit = forms[c].empty() ? 0 : forms[c].front();
        }
    }
};

const ReducedTable &reduced_table()
{
    static const ReducedTable table;
    return table;
}

// The letters of the Arabic block, as opposed to its marks.
struct ArabicLetters
{
    std::array<bool, 0x100> letter{};
    ArabicLetters()
    {
        for (char16_t c = 0; c < 0x100; ++c)
            letter[c] = !is_mark(char32_t(0x0600 + c));
    }
};

// NFC can only change text that holds characters outside plain ASCII and the Arabic block, or
// marks (which may reorder or compose); skip the library call for everything else.
bool may_change_under_nfc(QStringView text)
{
    static const ArabicLetters arabic;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            continue;
        if (u >= 0x0600 && u <= 0x06FF && arabic.letter[u - 0x0600])
            continue;
        return true;
    }
    return false;
}

bool is_space_unit(char16_t c)
{
    return ArabicNormalizer::is_space(c);
}

} // namespace

ArabicNormalizer::Reducer::Reducer() : m_table(reduced_table().entries.data()) { }

void ArabicNormalizer::Reducer::append_rare(char32_t c, std::u16string &out) const
{
    if (c < kTableSize)
        out += reduced_table().forms[c];
    else
        append_reduced_slow(c, out);
}

QString ArabicNormalizer::replace_dagger_alif(QStringView text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c == kDaggerAlif) {
            if (i + 1 < n && text[i + 1].unicode() == kNoon) {
                if (out.endsWith(QChar(kTatweel)) && i > 0 && text[i - 1].unicode() == kTatweel)
                    out.chop(1);
                continue;
            }
            out.append(QChar(kAlef));
        } else {
            out.append(text[i]);
        }
    }
    return out;
}

QString ArabicNormalizer::remove_diacritics(QStringView text)
{
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for_each_code_point(decomposed, [&out](char32_t c, int) {
        if (!is_mark(c))
            append_code_point(c, out);
    });
    return out;
}

QString ArabicNormalizer::normalize_hamza(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        append_letter(c.unicode(), out);
    return out;
}

QString ArabicNormalizer::normalize_char(char32_t c)
{
    std::u16string out;
    Reducer().append(c, out);
    return QString(reinterpret_cast<const QChar *>(out.data()), int(out.size()));
}

void ArabicNormalizer::normalize_into(QStringView text, bool preserve_hamza, std::u16string &out)
{
    out.clear();
    if (preserve_hamza) {
        if (may_change_under_nfc(text)) {
            const QString composed = text.toString().normalized(QString::NormalizationForm_C);
            out.assign(reinterpret_cast<const char16_t *>(composed.constData()), composed.size());
        } else {
            out.assign(reinterpret_cast<const char16_t *>(text.data()), text.size());
        }
    } else {
        // Dagger alif, marks and the letter table in one pass. Removing the marks of NFKD
        // character by character gives the same letters as decomposing the whole text:
        // canonical reordering only moves marks, and every mark is dropped.
        const Reducer reducer;
        const qsizetype n = text.size();
        out.reserve(size_t(n));
        // Plain ASCII and the Arabic block reduce to plain ASCII and Arabic letters, which
        // composition leaves alone.
        bool other_script = false;
        for_each_code_point(text, [&](char32_t c, int i) {
            other_script = other_script || (c >= 0x80 && (c < 0x0600 || c > 0x06FF));
            if (c == kDaggerAlif) {
                if (i + 1 < n && text[i + 1].unicode() == kNoon)
                    return; // a tatweel before it is deleted by the letter table anyway
                out.push_back(kAlef);
                return;
            }
            reducer.append(c, out);
        });
        const QStringView reduced(out.data(), qsizetype(out.size()));
        if (other_script && may_change_under_nfc(reduced)) {
            const QString composed = reduced.toString().normalized(QString::NormalizationForm_C);
            out.assign(reinterpret_cast<const char16_t *>(composed.constData()), composed.size());
        }
    }
    // Trimming, as QString::trimmed does it.
    size_t end = out.size();
    while (end > 0 && is_space_unit(out[end - 1]))
        --end;
    size_t start = 0;
    while (start < end && is_space_unit(out[start]))
        ++start;
    out.erase(end);
    out.erase(0, start);
}

QString ArabicNormalizer::normalize_text(const QString &text, bool preserve_hamza)
{
    if (preserve_hamza && !may_change_under_nfc(text))
        return text.trimmed(); // shares the text when there is nothing to trim
    std::u16string out;
    normalize_into(text, preserve_hamza, out);
    return QString(reinterpret_cast<const QChar *>(out.data()), int(out.size()));
}
