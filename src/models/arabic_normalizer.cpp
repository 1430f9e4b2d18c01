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
void append_code_point(char32_t c, QString &out)
{
    if (QChar::requiresSurrogates(c)) {
        out.append(QChar(QChar::highSurrogate(c)));
        out.append(QChar(QChar::lowSurrogate(c)));
    } else {
        out.append(QChar(char16_t(c)));
    }
}

void append_letter(char16_t c, QString &out)
{
    const int l = letter_of(c);
    if (l != kDeleted)
        out.append(QChar(char16_t(l)));
}

template<typename Sink>
void for_each_code_point(QStringView text, Sink sink);

void append_reduced_slow(char32_t c, QString &out)
{
    QString single;
    append_code_point(c, single);
    // A lone surrogate is no character to decompose; it stays as it is.
    const QString decomposed = QChar::isSurrogate(c)
        ? single
        : single.normalized(QString::NormalizationForm_KD);
    for_each_code_point(decomposed, [&out](char32_t u, int) {
        if (is_mark(u))
            return;
        if (u < 0x10000)
            append_letter(char16_t(u), out);
        else
            append_code_point(u, out);
    });
}

// Reduced forms of the first 0x800 code points (Latin, Arabic and their marks), the characters
// verse texts are made of, computed once; rarer characters take the slow path.
struct ReducedTable
{
    static constexpr char16_t kSize = 0x0800;
    std::array<QString, kSize> forms;
    ReducedTable()
    {
        for (char16_t c = 0; c < kSize; ++c)
            append_reduced_slow(c, forms[c]);
    }
};

const ReducedTable &reduced_table()
{
    static const ReducedTable table;
    return table;
}

template<typename Sink>
void for_each_code_point(QStringView text, Sink sink)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            sink(QChar::surrogateToUcs4(c, text[i + 1]), int(i));
            ++i;
        } else {
            sink(char32_t(c.unicode()), int(i));
        }
    }
}

void append_reduced(char32_t c, QString &out)
{
    if (c < ReducedTable::kSize)
        out.append(reduced_table().forms[c]);
    else
        append_reduced_slow(c, out);
}

// NFC can only change text that holds characters outside plain ASCII and the Arabic letters
// that the reduction leaves; skip the library call for the common case.
QString compose(QString text)
{
    for (const QChar c : qAsConst(text)) {
        const char16_t u = c.unicode();
        if (u >= 0x80 && !(u >= 0x0600 && u <= 0x06FF))
            return text.normalized(QString::NormalizationForm_C);
    }
    return text;
}

} // namespace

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
    QString out;
    append_reduced(c, out);
    return out;
}

void ArabicNormalizer::reduce_with_map(QStringView text, QString &copy, QVector<int> &index_map)
{
    copy.reserve(copy.size() + text.size());
    index_map.reserve(index_map.size() + text.size());
    for_each_code_point(text, [&](char32_t c, int index) {
        const int before = copy.size();
        append_reduced(c, copy);
        for (int k = before; k < copy.size(); ++k)
            index_map.append(index);
    });
}

QString ArabicNormalizer::normalize_text(QStringView text, bool preserve_hamza)
{
    if (preserve_hamza)
        return text.toString().normalized(QString::NormalizationForm_C).trimmed();

    // Dagger alif, marks and the letter table in one pass. Removing the marks of NFKD character
    // by character gives the same letters as decomposing the whole text: canonical reordering
    // only moves marks, and every mark is dropped.
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for_each_code_point(text, [&](char32_t c, int i) {
        if (c == kDaggerAlif) {
            if (i + 1 < n && text[i + 1].unicode() == kNoon)
                return; // a tatweel before it is deleted by the letter table anyway
            out.append(QChar(kAlef));
            return;
        }
        append_reduced(c, out);
    });
    return compose(out).trimmed();
}
