// Painting verse rows: measuring and painting every row of a long surah with a fresh painter,
// as the list does when it is first shown.
#include "models/quran_model.h"
#include "models/search_engine.h"
#include "ui_common.h"
#include "views/delegates.h"

#include <QImage>
#include <QListView>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

SearchEngine &engine()
{
    static SearchEngine instance;
    return instance;
}

void BM_PaintSurah2(benchmark::State &state)
{
    QuranListModel model;
    model.updateResults(engine().search_by_surah(2, {QStringLiteral("الله")}));
    model.load_remaining_results();
    model.load_remaining_results();
    QListView view;
    view.setModel(&model);
    view.resize(1000, 800);
    QImage canvas(1000, 400, QImage::Format_ARGB32_Premultiplied);
    int rows = 0;
    for (auto _ : state) {
        QuranDelegate delegate(QStringLiteral("uthmani"), &view, false); // nothing cached
        QPainter painter(&canvas);
        rows = model.rowCount();
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = model.index(row);
            QStyleOptionViewItem option;
            option.rect = QRect(0, 0, 1000, 0);
            const QSize size = delegate.sizeHint(option, index);
            option.rect = QRect(0, 0, view.viewport()->width(), qMin(size.height(), 400));
            delegate.paint(&painter, option, index);
        }
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_PaintSurah2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Measuring alone, as the list does for rows it has not shown yet.
void BM_MeasureSurah2(benchmark::State &state)
{
    const VerseResults rows = engine().search_by_surah(2, {QStringLiteral("الله")});
    QuranDelegate::RowStyle style;
    style.version = QStringLiteral("uthmani");
    style.text_width = 980;
    for (auto _ : state) {
        for (const VerseResult &row : rows)
            benchmark::DoNotOptimize(QuranDelegate::measure(row, false, style));
    }
    state.counters["rows"] = rows.size();
}
BENCHMARK(BM_MeasureSurah2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char *argv[])
{
    return run_window_benchmarks(argc, argv, [] { engine(); });
}
