// The results list on its own, with no window around it: the scroll that waits for a verse
// beyond the revealed rows, the note bullet on the listed row of a pinned verse, and the theme
// reaching the painter.
#include "../ui/ui_fixture.h"
#include "models/database/db_manager.h"
#include "models/database/pinned_verses.h"
#include "models/listing/verse_rows.h"
#include "models/note_marker.h"
#include "models/quran_model.h"
#include "models/search_engine.h"
#include "utils/theme.h"
#include "views/delegates.h"
#include "views/reading/reading_session.h"
#include "views/reading/verse_list_view.h"

#include <QtTest>

#include <memory>

namespace {

VerseResults surah_rows(int surah, int count)
{
    VerseResults rows;
    for (int ayah = 1; ayah <= count; ++ayah) {
        VerseResult row;
        row.surah = surah;
        row.ayah = ayah;
        row.text_uthmani = row.text_simplified = QStringLiteral("آية %1").arg(ayah);
        rows.append(row);
    }
    return rows;
}

std::optional<VerseRef> verse_of_current(const VerseListView &list)
{
    const std::optional<VerseResult> row = verse_at(list.currentIndex());
    if (!row)
        return std::nullopt;
    return VerseRef{row->surah, row->ayah};
}

} // namespace

class TestVerseListView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pending_scroll_reaches_a_verse_beyond_the_revealed_rows();
    void note_marker_goes_on_the_listed_row_of_a_pinned_verse();
    void the_painter_follows_the_theme();

private:
    QTemporaryDir m_home;
    std::unique_ptr<UiFixture> m_fixture;
    std::unique_ptr<SearchEngine> m_engine;
    std::unique_ptr<DbManager> m_store;
    std::unique_ptr<PinnedVerses> m_pinned;
    std::unique_ptr<Theme> m_theme;
    std::unique_ptr<ReadingSession> m_session;
    std::unique_ptr<VerseListView> m_list;
};

void TestVerseListView::initTestCase()
{
    isolate_user_files(m_home.path());
    m_fixture = std::make_unique<UiFixture>();
    m_engine = std::make_unique<SearchEngine>(m_fixture->layout());
}

void TestVerseListView::init()
{
    QDir(m_fixture->data_folder()).removeRecursively();
    m_store = std::make_unique<DbManager>(m_fixture->data_folder());
    m_pinned = std::make_unique<PinnedVerses>(*m_store);
    m_theme = std::make_unique<Theme>();
    m_session = std::make_unique<ReadingSession>();
    m_list = std::make_unique<VerseListView>(m_session.get(), *m_engine, m_pinned.get(),
                                             m_theme.get());
    m_list->resize(600, 400);
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
}

void TestVerseListView::cleanup()
{
    m_list.reset();
    m_session.reset();
    m_pinned.reset();
    m_store.reset();
}

// The model reveals its rows in batches; a verse far past the first batch is found once the
// rest are revealed, and the wait ends with it current and selected: its row in the surah, not
// its pinned copy on top.
void TestVerseListView::pending_scroll_reaches_a_verse_beyond_the_revealed_rows()
{
    // Al-Baqarah of the real text: 286 verses, more than one batch.
    const SearchEngine corpus;
    VerseListView list(m_session.get(), corpus, m_pinned.get(), m_theme.get());
    list.resize(600, 400);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QVERIFY(m_store->add_pinned_verse(2, 280));
    m_pinned->reload();
    m_session->set_listing(Listing::surah_listing(2), ReadingSession::Origin::Program);
    list.show_rows(corpus.search_by_surah(2, {}));
    // The store's pinned group, 2:280 among them, goes on top.
    const int pinned = m_pinned->ordered().size();
    QCOMPARE(list.list_model()->results().size(), pinned + 286);
    QVERIFY(list.list_model()->displayed_count() < pinned + 280);
    QSignalSpy ended(&list, &VerseListView::pending_scroll_ended);
    list.scroll_when_listed({2, 280});
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 5000);
    QVERIFY(!list.pending_scroll());
    QCOMPARE(verse_of_current(list), std::optional<VerseRef>(VerseRef{2, 280}));
    QCOMPARE(list.currentIndex().row(), pinned + 279);
    QVERIFY(list.selectionModel()->isSelected(list.currentIndex()));
    QCOMPARE(m_session->current_verse(), std::optional<VerseRef>(VerseRef{2, 280}));
    // A verse that is not listed ends the wait after its retries, leaving the list as it was.
    list.scroll_when_listed({3, 1});
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 2, 5000);
    QVERIFY(!list.pending_scroll());
}

void TestVerseListView::note_marker_goes_on_the_listed_row_of_a_pinned_verse()
{
    QVERIFY(m_store->add_pinned_verse(2, 5));
    m_pinned->reload();
    m_session->set_listing(Listing::surah_listing(2), ReadingSession::Origin::Program);
    m_list->show_rows(surah_rows(2, 10));
    const QuranListModel &model = *m_list->list_model();
    QCOMPARE(model.rowCount(), 11);
    QVERIFY(model.row_at(0).is_pinned);
    QCOMPARE(model.row_at(0).ayah, 5);

    m_list->refresh_note_marker(2, 5, true);
    QVERIFY(model.row_at(5).text_uthmani.startsWith(note_marker::marker()));
    QVERIFY(model.row_at(5).text_simplified.startsWith(note_marker::marker()));
    QVERIFY(!model.row_at(0).text_uthmani.contains(note_marker::marker()));
    m_list->refresh_note_marker(2, 5, false);
    QCOMPARE(model.row_at(5).text_uthmani, QStringLiteral("آية 5"));

    // A search listing marks no notes.
    m_session->set_listing(Listing::search_listing(SearchMethod::Text, QStringLiteral("آية")),
                           ReadingSession::Origin::Program);
    m_list->refresh_note_marker(2, 5, true);
    QCOMPARE(model.row_at(5).text_uthmani, QStringLiteral("آية 5"));
}

void TestVerseListView::the_painter_follows_the_theme()
{
    QVERIFY(!m_list->row_delegate()->presentation().dark());
    m_theme->set_dark(true);
    QVERIFY(m_list->row_delegate()->presentation().dark());
    m_theme->set_dark(false);
    QVERIFY(!m_list->row_delegate()->presentation().dark());
}

QTEST_MAIN(TestVerseListView)
#include "test_verse_list_view.moc"
