/*
 * Turns the verses of a search into counts and shades per surah, and does the arithmetic for
 * showing them as a strip. strip_data() prepares the surahs, strip_edges() places them along a
 * width, and surah_at() reads those same edges to turn an offset back into a surah. Keyboard
 * movement combines arrow_step() for the direction with next_with_matches() for the target.
 */
#include "models/statistics/distribution_strip_layout.h"

#include "models/statistics/statistics_table.h"

#include <QStringBuilder>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

// The pointer leads into the vector, so it holds only until `surahs` is changed or destroyed.
const StripSurah *StripData::of(int surah) const
{
    return surah >= 1 && surah <= surahs.size() ? &surahs.at(surah - 1) : nullptr;
}

StripData strip_data(const QVector<int> &surah_lengths, const QVector<FoundVerse> &found, int steps)
{
    StripData strip;
    strip.surahs.resize(surah_lengths.size());
    for (int i = 0; i < surah_lengths.size(); ++i)
        strip.surahs[i].length = surah_lengths.at(i);
    for (const FoundVerse &verse : found) {
        if (verse.surah < 1 || verse.surah > strip.surahs.size())
            continue;
        StripSurah &surah = strip.surahs[verse.surah - 1];
        // The count is tested before it is raised, so only the first verse listed for a surah sets
        // first_ayah.
        if (surah.verses++ == 0)
            surah.first_ayah = verse.ayah;
        surah.occurrences += verse.occurrences;
    }
    // A search that counts no occurrences still shades the surahs it found verses in.
    const auto weight
        = [](const StripSurah &surah) { return std::max<qint64>(surah.occurrences, surah.verses); };
    qint64 heaviest = 0;
    for (const StripSurah &surah : qAsConst(strip.surahs))
        heaviest = std::max(heaviest, weight(surah));
    // Shading needs a second pass, because each step is relative to the heaviest surah, known only
    // once all are counted.
    for (StripSurah &surah : strip.surahs)
        surah.shade = shade_step(weight(surah), heaviest, steps);
    return strip;
}

int shade_step(qint64 weight, qint64 heaviest, int steps)
{
    if (weight <= 0 || steps <= 0)
        return 0;
    // Past this line `heaviest` is at least 2, so the logarithm divided by below is not zero.
    if (weight >= heaviest || heaviest <= 1)
        return steps;
    const double share = std::log(double(weight)) / std::log(double(heaviest));
    // With weight 10, heaviest 100 and 5 steps the share is 0.5, which gives 1 + 2 = 3.
    return qBound(1, 1 + int(std::lround((steps - 1) * share)), steps);
}

QVector<int> strip_edges(const QVector<int> &surah_lengths, int width)
{
    const int count = surah_lengths.size();
    QVector<int> edges(count + 1, 0);
    if (count == 0 || width <= 0)
        return edges;
    qint64 total = 0;
    for (const int length : surah_lengths)
        total += std::max(length, 0);
    // A text of no lengths is shared evenly.
    const bool evenly = total == 0;
    if (evenly)
        total = count;
    const auto length_of = [&](int i) { return evenly ? 1 : std::max(surah_lengths.at(i), 0); };
    const int least = width >= count ? 1 : 0;
    const qint64 shared = width - qint64(least) * count;
    qint64 before = 0;
    for (int i = 0; i < count; ++i) {
        // Adding half the divisor rounds to the nearest pixel. For lengths 7 and 3 over 12 pixels,
        // 10 are shared after one each, and the second edge is 1 + 150 / 20 = 8, so the segments
        // are 8 and 4 wide.
        edges[i] = int(i * least + (shared * before * 2 + total) / (total * 2));
        before += length_of(i);
    }
    edges[count] = width;
    return edges;
}

int surah_at(const QVector<int> &edges, int offset)
{
    if (edges.size() < 2 || offset < edges.first() || offset >= edges.last())
        return 0;
    // The last edge not past the offset starts its segment; empty segments before it are
    // skipped because upper_bound finds the last of equal edges.
    const auto after = std::upper_bound(edges.begin(), edges.end(), offset);
    // The index of the first edge past the offset is already the 1-based surah: with edges 0, 4,
    // 4, 9, offset 4 gives 3.
    return int(after - edges.begin());
}

QString strip_tip(const QString &surah_name, int verses, qint64 occurrences)
{
    return surah_name % QStringLiteral(": ") % statistics_table::verses_phrase(verses)
        % QStringLiteral("، ") % statistics_table::occurrences_phrase(occurrences);
}

int arrow_step(bool right_arrow, bool right_to_left)
{
    return right_arrow == right_to_left ? -1 : +1;
}

std::optional<int> next_with_matches(const StripData &strip, std::optional<int> from, int step)
{
    if (step == 0 || strip.empty())
        return std::nullopt;
    // Only the sign of the step counts, so a larger step cannot jump over a surah with matches.
    step = step > 0 ? 1 : -1;
    int surah = from ? *from + step : (step > 0 ? 1 : strip.count());
    for (; surah >= 1 && surah <= strip.count(); surah += step) {
        if (strip.of(surah)->has_matches())
            return surah;
    }
    return std::nullopt;
}
