// Speed of the memorization schedule with every page memorized and 20,000 grades (33 a page on
// average, over three years): scheduling all 604 pages again after a grade, and today's due
// list as the window and `hifz due` compute it, from the store.
#include "core_bench_main.h"
#include "models/database/db_manager.h"
#include "models/hifz/hifz_board.h"

#include <QTemporaryDir>

#include <memory>

#include <benchmark/benchmark.h>

namespace {

constexpr int pages = 604;
constexpr int grade_count = 20000;
const QDateTime start(QDate(2024, 1, 1), QTime(6, 0));

// Grade i of the whole set: pages in turn, each a few days after the page's previous review,
// mostly good, some hard, easy and again.
QVector<PageGrades> spread_grades()
{
    QVector<PageGrades> by_page(pages);
    QVector<int> day(pages, 0);
    for (int i = 0; i < grade_count; ++i) {
        const int page = i % pages;
        const int step = i / pages;
        day[page] += 1 + (step * 7 + page) % 40;
        const int grade = (step + page) % 10 == 0 ? 1
            : (step + page) % 5 == 1              ? 2
            : (step + page) % 7 == 2              ? 4
                                                  : 3;
        by_page[page].append({start.addDays(day[page]).addSecs(page * 60), grade});
    }
    return by_page;
}

const QVector<PageGrades> &grades()
{
    static const QVector<PageGrades> shared = spread_grades();
    return shared;
}

// All 604 pages scheduled from their grades, as after one more grade the whole picture is
// computed again; and the states of the day, which the picture paints.
void schedule_all_pages(benchmark::State &state)
{
    HifzBoard board(pages);
    const QDate today = start.date().addDays(1100);
    for (auto _ : state) {
        for (int page = 1; page <= pages; ++page)
            board.set_grades(page, grades().at(page - 1));
        benchmark::DoNotOptimize(board.counts(today));
    }
    state.counters["grades"] = grade_count;
}
BENCHMARK(schedule_all_pages)->Unit(benchmark::kMicrosecond);

// One page graded: its card again, and the day's states of all pages.
void schedule_after_one_grade(benchmark::State &state)
{
    HifzBoard board(pages);
    for (int page = 1; page <= pages; ++page)
        board.set_grades(page, grades().at(page - 1));
    const QDate today = start.date().addDays(1100);
    for (auto _ : state) {
        board.set_grades(300, grades().at(299));
        benchmark::DoNotOptimize(board.counts(today));
    }
}
BENCHMARK(schedule_after_one_grade)->Unit(benchmark::kMicrosecond);

class Store
{
public:
    Store() : m_db(std::make_unique<DbManager>(m_dir.path()))
    {
        QVector<int> all;
        for (int page = 1; page <= pages; ++page)
            all << page;
        m_db->add_hifz_pages(all, start);
        HifzGradeRecords records;
        for (int page = 1; page <= pages; ++page) {
            for (const PageGrade &grade : grades().at(page - 1))
                records.append({page, grade.at(), grade.grade, grade.at()});
        }
        m_db->merge_hifz({}, records);
    }
    const DbManager &db() const { return *m_db; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DbManager> m_db;
};

// Today's reviews opened: every card and grade read from the store, scheduled, and the due
// list of the day sorted.
void due_list_from_store(benchmark::State &state)
{
    static const Store store;
    const QDate today = start.date().addDays(1100);
    int due = 0;
    for (auto _ : state) {
        const HifzBoard board = HifzBoard::load(store.db());
        due = board.due(today).size();
        benchmark::DoNotOptimize(due);
    }
    state.counters["due"] = due;
    state.counters["grades"] = double(store.db().get_hifz_grades().size());
}
BENCHMARK(due_list_from_store)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return run_core_benchmarks(argc, argv);
}
