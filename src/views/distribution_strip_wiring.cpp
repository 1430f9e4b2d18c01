/*
 * Builds the strip from the engine's surah names and verse counts, then ties it to the window
 * through signal connections. The result of a word search flows into the strip, and pointing at or
 * choosing a surah flows back as a status message or a move to that surah. The results view and
 * the statistics commands are fetched during the wiring call, so the window must have both by
 * then.
 */
#include "views/distribution_strip_wiring.h"

#include "controllers/search_request.h"
#include "models/search_engine.h"
#include "views/main_window.h"
#include "views/search_statistics_commands.h"
#include "views/widgets/distribution_strip.h"

#include <QListView>

DistributionStrip *make_distribution_strip(const SearchEngine &engine, QWidget *parent)
{
    // Surahs count from 1 and the vector from 0, so the length of surah 1 sits at index 0.
    QVector<int> lengths;
    const int surahs = engine.get_surah_range().second;
    lengths.reserve(surahs);
    for (int surah = 1; surah <= surahs; ++surah)
        lengths << engine.get_verse_count(surah);
    auto *strip = new DistributionStrip(engine.get_chapters_names(), lengths, parent);
    // The text starts where the verses of the list start reading: at the right.
    strip->setLayoutDirection(Qt::RightToLeft);
    return strip;
}

void wire_distribution_strip(DistributionStrip &strip, MainWindow &window)
{
    DistributionStrip *shown = &strip;
    shown->follow(window.results_view());
    SearchStatisticsCommands *statistics = window.statistics_commands();
    QObject::connect(statistics, &SearchStatisticsCommands::listed_changed, shown,
                     [statistics, shown] {
                         // A search by surah number or verse range lists a surah, not matches.
                         const std::optional<ListedSearch> &listed = statistics->listed();
                         // No listed search, or one that does not search words, empties the strip,
                         // so the marks of an earlier search do not stay.
                         if (listed && searches_words(listed->method))
                             shown->show_found(listed->found);
                         else
                             shown->clear();
                     });
    QObject::connect(shown, &DistributionStrip::surah_pointed, &window,
                     [&window](int, const QString &tip) { window.showMessage(tip, 4000); });
    QObject::connect(shown, &DistributionStrip::surah_chosen, &window,
                     [&window](int surah, int first_ayah) {
                         window.keep_current_verse(surah, first_ayah, false, true);
                     });
}
