// The statistics of the listed search in the window: the distribution strip above the list.
#include "views/main_window.h"

#include "controllers/search_request.h"
#include "models/search_engine.h"
#include "views/search_statistics_commands.h"
#include "views/widgets/distribution_strip.h"

#include <QListView>

DistributionStrip *MainWindow::create_distribution_strip(QWidget *parent)
{
    QVector<int> lengths;
    const int surahs = search_engine->get_surah_range().second;
    lengths.reserve(surahs);
    for (int surah = 1; surah <= surahs; ++surah)
        lengths << search_engine->get_verse_count(surah);
    distribution_strip
        = new DistributionStrip(search_engine->get_chapters_names(), lengths, parent);
    // The text starts where the verses of the list start reading: at the right.
    distribution_strip->setLayoutDirection(Qt::RightToLeft);
    return distribution_strip;
}

void MainWindow::connect_distribution_strip()
{
    DistributionStrip *strip = distribution_strip;
    strip->follow(results_view);
    connect(statistics_commands, &SearchStatisticsCommands::listed_changed, strip, [this, strip] {
        // A search by surah number or verse range lists a surah, not matches.
        const std::optional<ListedSearch> &listed = statistics_commands->listed();
        if (listed && searches_words(listed->method))
            strip->show_found(listed->found);
        else
            strip->clear();
    });
    connect(strip, &DistributionStrip::surah_pointed, this,
            [this](int, const QString &tip) { showMessage(tip, 4000); });
    connect(strip, &DistributionStrip::surah_chosen, this, [this](int surah, int first_ayah) {
        keep_current_verse(surah, first_ayah, false, true);
    });
}
