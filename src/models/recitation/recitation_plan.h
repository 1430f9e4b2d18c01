#pragma once

#include <functional>

// Which verses a recitation command recites.
namespace recitation_plan {

// The verses a run of `count` verses from `ayah` recites in a surah of `verses` verses: never
// past the surah's last verse; none from a verse the surah does not have.
int run_length(int ayah, int count, int verses);

// The surah a surah recitation goes on to after `surah`: the next one with a file to play,
// after the last surah (`surahs`) the first again; 0 when no other surah has one.
int next_surah(int surah, int surahs, const std::function<bool(int)> &has_files);

} // namespace recitation_plan
