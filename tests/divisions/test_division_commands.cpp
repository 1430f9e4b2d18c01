// The division commands against a view that is not the results list: a stand-in verse surface
// with its own listing and reading place. The commands know the surface only, so another view
// of the verses serves them as the list does.
#include "controllers/app_services.h"
#include "controllers/verse_surface.h"
#include "models/divisions/go_to_target.h"
#include "models/listing/status_line.h"
#include "views/division_commands.h"
#include "views/division_marks.h"

#include <QtTest>

namespace {

// A view that shows what it is told and records what it is asked.
class StandInView final : public VerseSurface
{
public:
    std::optional<Listing> listed;
    std::optional<VerseRef> reading;
    QVector<Listing> listings; // asked for
    QVector<VerseRef> shown_verses;

    bool shown() const override { return true; }
    std::optional<VerseResult> current_row() const override { return std::nullopt; }
    std::optional<VerseRef> reading_verse() const override { return reading; }
    QVector<VerseRef> selected_verses() const override { return {}; }
    std::optional<Listing> listing() const override { return listed; }
    VerseResults listed_rows() const override { return {}; }
    void request_listing(const Listing &listing) override
    {
        listings << listing;
        listed = listing;
    }
    void show_verse(const VerseRef &verse, bool) override { shown_verses << verse; }
    void reveal_recited_verse(const VerseRef &) override { }
    void step(Step, int) override { }
    void search_in_scope(const QString &, std::optional<int>, const std::optional<VerseSpan> &,
                         const QString &) override
    {
    }
    void list_search_in_surah(SearchMethod, const QString &, int) override { }
};

} // namespace

class TestDivisionCommands : public QObject
{
    Q_OBJECT

private slots:
    void steps_and_go_to_through_the_surface()
    {
        QVERIFY(shown_divisions());
        StandInView view;
        StatusLine status;
        QStringList messages;
        connect(&status, &StatusLine::message_shown, this,
                [&messages](const QString &text) { messages << text; });
        AppServices services;
        services.status_line = &status;
        DivisionCommands commands(view, services);

        // From the listed juz, whatever verse the reader is at.
        view.listed = Listing::division_listing(DivisionKind::Juz, 30, 78);
        view.reading = VerseRef{2, 1};
        commands.step(DivisionKind::Juz, -1);
        QCOMPARE(view.listings,
                 QVector<Listing>{Listing::division_listing(DivisionKind::Juz, 29, 67)});
        commands.step(DivisionKind::Juz, 1);
        commands.step(DivisionKind::Juz, 1);
        QCOMPARE(view.listings.size(), 2);
        QCOMPARE(view.listings.last(), Listing::division_listing(DivisionKind::Juz, 30, 78));
        QCOMPARE(messages, QStringList{QStringLiteral("هذا آخر جزء")}); // no juz 31 asked for

        // Nothing of that kind listed: from the verse the reader is at (2:1 is on page 2).
        view.listed = Listing::surah_listing(2);
        commands.step(DivisionKind::Page, 1);
        QCOMPARE(view.listings.last(), Listing::division_listing(DivisionKind::Page, 3, 2));

        // Ctrl+G's targets.
        view.listings.clear();
        commands.go_to(GoToTarget::verse(2, 255));
        commands.go_to(GoToTarget::whole_surah(3));
        commands.go_to(GoToTarget::division(DivisionKind::Juz, 2));
        QCOMPARE(view.shown_verses, (QVector<VerseRef>{VerseRef{2, 255}}));
        QCOMPARE(view.listings,
                 (QVector<Listing>{Listing::surah_listing(3),
                                   Listing::division_listing(DivisionKind::Juz, 2, 2)}));
    }
};

QTEST_MAIN(TestDivisionCommands)
#include "test_division_commands.moc"
