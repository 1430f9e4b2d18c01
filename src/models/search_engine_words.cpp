// The word frequency list of SearchEngine.
#include "models/search_engine.h"

#include <algorithm>

namespace {

// UTF-16 order differs from code-point order only where a surrogate meets U+E000..U+FFFF.
int code_point_rank(char16_t u)
{
    // Units below the surrogates keep their own value as rank, so only the two ranges above them
    // need to change places.
    if (u < 0xD800)
        return u;
    // U+E000..U+FFFF moves down to 0xD800..0xF7FF and the surrogates move up to 0xF800..0xFFFF. A
    // surrogate, half of a code point above U+FFFF, therefore ranks after every unit that stands
    // alone.
    return u >= 0xE000 ? u - 0x800 : u + 0x2000;
}

// The first differing unit decides. When one string is a prefix of the other, the shorter comes
// first.
bool code_point_less(const QString &a, const QString &b)
{
    const int n = qMin(a.size(), b.size());
    for (int i = 0; i < n; ++i) {
        const char16_t x = a.at(i).unicode();
        const char16_t y = b.at(i).unicode();
        if (x != y)
            return code_point_rank(x) < code_point_rank(y);
    }
    return a.size() < b.size();
}

} // namespace

void SearchEngine::visit_normalized(
    bool preserve_hamza,
    const std::function<void(int surah, int ayah, QStringView text)> &visit) const
{
    for (int position = 0; position < _simplified.size(); ++position)
        visit(_simplified.surahs.at(position), _simplified.ayahs.at(position),
              normalized(position, preserve_hamza));
}

QStringList SearchEngine::get_all_simplified_words() const
{
    QHash<QString, int> counts;
    counts.reserve(20000);
    for (int position = 0; position < _simplified.size(); ++position) {
        const QStringView text = normalized(position, false);
        const int n = text.size();
        int i = 0;
        while (i < n) {
            while (i < n && text.at(i).isSpace())
                ++i;
            const int start = i;
            while (i < n && !text.at(i).isSpace())
                ++i;
            // Text that ends in spaces leaves an empty run here, which must not be counted as a
            // word.
            if (i > start)
                ++counts[text.mid(start, i - start).toString()];
        }
    }

    QVector<QPair<int, QString>> ranked;
    ranked.reserve(counts.size());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        ranked.append({it.value(), it.key()});
    // The words are distinct hash keys, so the tie-break leaves no two entries equal. Without it,
    // words of equal count would follow the hash's iteration order, which can change between runs.
    std::sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) {
        if (a.first != b.first)
            return a.first > b.first;
        return code_point_less(a.second, b.second);
    });

    QStringList words;
    words.reserve(ranked.size());
    for (const auto &entry : qAsConst(ranked))
        words.append(entry.second);
    return words;
}

// A negative limit becomes 0 because mid() takes a negative length as "to the end". The whole list
// is counted and sorted again on each call, however small the limit.
QStringList SearchEngine::get_common_words(int limit) const
{
    return get_all_simplified_words().mid(0, qMax(0, limit));
}
