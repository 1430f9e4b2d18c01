#pragma once

#include <QMetaType>

#include <optional>

// A verse by its surah and ayah numbers.
struct VerseRef
{
    int surah = 0;
    int ayah = 0;
    bool operator==(const VerseRef &other) const
    {
        return surah == other.surah && ayah == other.ayah;
    }
    bool operator!=(const VerseRef &other) const { return !(*this == other); }
    bool operator<(const VerseRef &other) const
    {
        return surah != other.surah ? surah < other.surah : ayah < other.ayah;
    }
};

Q_DECLARE_METATYPE(VerseRef)
Q_DECLARE_METATYPE(std::optional<VerseRef>)

// For QSet and QHash keys (2:1 and 1:2 hash apart).
inline unsigned int qHash(const VerseRef &verse, unsigned int seed = 0)
{
    return (unsigned(verse.surah) * 1000u + unsigned(verse.ayah)) ^ seed;
}

// The verses from `first` to `last` in the order of the text, both included; it may run across
// surah boundaries.
struct VerseSpan
{
    VerseRef first;
    VerseRef last;
    bool operator==(const VerseSpan &other) const
    {
        return first == other.first && last == other.last;
    }
    bool contains(const VerseRef &verse) const { return !(verse < first) && !(last < verse); }
};
