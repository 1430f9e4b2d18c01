#pragma once

#include "models/verse_span.h"

#include <QVector>

#include <functional>
#include <optional>

// Which verses a recitation command recites.
namespace recitation_plan {

// The verses a run of `count` verses from `ayah` recites in a surah of `verses` verses: never
// past the surah's last verse; none from a verse the surah does not have.
int run_length(int ayah, int count, int verses);

// The surah a surah recitation goes on to after `surah`: the next one with a file to play,
// after the last surah (`surahs`) the first again; 0 when no other surah has one.
int next_surah(int surah, int surahs, const std::function<bool(int)> &has_files);

// Whether a file exists for a verse; ayah 0 asks for the surah's basmalah file.
using HasFile = std::function<bool(const VerseRef &)>;

struct Step
{
    VerseRef verse;
    // The surah's basmalah file is recited first: verse 1 of any surah but the ninth, when
    // the file is there.
    bool basmalah = false;
    bool operator==(const Step &other) const
    {
        return verse == other.verse && basmalah == other.basmalah;
    }
};

struct Plan
{
    // Only verses whose files exist, in the order they are recited.
    QVector<Step> steps;
    // The step the recitation starts with; steps.size() when nothing is left to recite from
    // where it was asked to start.
    int start = 0;
    // The first verse asked for that has no file, where a run of verses stops.
    std::optional<VerseRef> missing;
};

// The verses of surah `surah` (of `verses` verses) that have files, started at verse `from`,
// or at the next one with a file when its own is missing; past the last when none from it on
// has one (the recitation then goes on to the next surah). A `from` below 1 starts at the
// surah's first file.
Plan surah_from(int surah, int verses, int from, const HasFile &has_file);

// The listed verses that have files, in the listing's order, started at `from`, or at the next
// listed verse with a file when its own is missing; from the first when `from` is none, is not
// listed, or nothing from it on has a file.
Plan listing(const QVector<VerseRef> &listed, const std::optional<VerseRef> &from,
             const HasFile &has_file);

// A run of `count` verses from `from` in its surah of `verses` verses (see run_length); it stops
// before the first verse without a file, which is named.
Plan range(const VerseRef &from, int count, int verses, const HasFile &has_file);

} // namespace recitation_plan
