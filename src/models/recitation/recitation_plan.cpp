#include "models/recitation/recitation_plan.h"

#include <algorithm>

namespace recitation_plan {

int run_length(int ayah, int count, int verses)
{
    if (ayah < 1 || ayah > verses || count < 1)
        return 0;
    return std::min(count, verses - ayah + 1);
}

int next_surah(int surah, int surahs, const std::function<bool(int)> &has_files)
{
    for (int step = 1; step < surahs; ++step) {
        const int candidate = (std::max(surah, 0) + step - 1) % surahs + 1;
        if (has_files(candidate))
            return candidate;
    }
    // Only the surah itself is left (or the number was none of them).
    if ((surah < 1 || surah > surahs) && surahs > 0 && has_files(surahs))
        return surahs;
    return 0;
}

} // namespace recitation_plan
