// The reading session: each setter signals the new value with who changed it, once per change,
// and never when the value stays; and the plain rules of what a listing shows.
#include "models/listing/listing.h"
#include "views/reading/reading_session.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>

using Origin = ReadingSession::Origin;

namespace {

// One piece of the session's state: two different values to set it to, the signal that reports
// it, and how to read the reported and the held value as text (to compare any type alike).
struct StateCase
{
    // Becomes the tag of the test row, so a failure names the piece of state it concerns.
    const char *name;
    // A signature from SIGNAL() rather than a member pointer, since the signals differ in their
    // argument types and one field has to hold them all.
    const char *signal;
    // Takes 0 for the first value and anything else for the second. The first must differ from
    // what a new session holds, because the test expects setting it to signal.
    std::function<void(ReadingSession &, int value, Origin)> set;
    // Unpacks the signal's first argument. It must produce the same text format as held, since the
    // two strings are compared directly.
    std::function<QString(const QVariant &)> reported;
    std::function<QString(const ReadingSession &)> held;
};

QString text_of(const std::optional<VerseRef> &verse)
{
    return verse ? QStringLiteral("%1:%2").arg(verse->surah).arg(verse->ayah)
                 : QStringLiteral("none");
}

// Joins all five parts of the listing, so two listings that differ in a single part, such as the
// query, never read as the same text.
QString text_of(const std::optional<Listing> &listing)
{
    if (!listing)
        return QStringLiteral("none");
    return QStringLiteral("%1/%2/%3/%4/%5")
        .arg(int(listing->kind()))
        .arg(listing->surah())
        .arg(listing->query())
        .arg(int(listing->division()))
        .arg(listing->number());
}

// Keeps the order of the verses: 2:7 then 2:3 gives "2:7 2:3", which differs from "2:3 2:7". An
// empty selection gives an empty string.
QString text_of(const QVector<VerseRef> &verses)
{
    QStringList parts;
    for (const VerseRef &verse : verses)
        parts << text_of(std::optional(verse));
    return parts.join(QLatin1Char(' '));
}

const QVector<StateCase> &state_cases()
{
    // Built once on the first call and kept until the program ends, so the reference that a test
    // takes to one case stays valid.
    static const QVector<StateCase> cases{
        {"listing", SIGNAL(listing_changed(std::optional<Listing>, ReadingSession::Origin)),
         [](ReadingSession &s, int v, Origin o) {
             // Two searches that differ only by their query are two listings.
             s.set_listing(v == 0
                               ? Listing::search_listing(SearchMethod::Text, QStringLiteral("الله"))
                               : Listing::search_listing(SearchMethod::Text, QStringLiteral("رب")),
                           o);
         },
         [](const QVariant &x) { return text_of(x.value<std::optional<Listing>>()); },
         [](const ReadingSession &s) { return text_of(s.listing()); }},
        {"current verse",
         SIGNAL(current_verse_changed(std::optional<VerseRef>, ReadingSession::Origin)),
         [](ReadingSession &s, int v, Origin o) {
             // The two verses, 2:5 and 2:6, share a surah, so a comparison that looked at the
             // surah alone would miss the change.
             s.set_current_verse(VerseRef{2, v == 0 ? 5 : 6}, o);
         },
         [](const QVariant &x) { return text_of(x.value<std::optional<VerseRef>>()); },
         [](const ReadingSession &s) { return text_of(s.current_verse()); }},
        {"selection", SIGNAL(selection_changed(QVector<VerseRef>, ReadingSession::Origin)),
         [](ReadingSession &s, int v, Origin o) {
             // The order the reader chose them in is the selection: the same verses in another
             // order are another selection.
             s.set_selection(
                 v == 0 ? QVector<VerseRef>{{2, 7}, {2, 3}} : QVector<VerseRef>{{2, 3}, {2, 7}}, o);
         },
         [](const QVariant &x) { return text_of(x.value<QVector<VerseRef>>()); },
         [](const ReadingSession &s) { return text_of(s.selection()); }},
        {"recited verse",
         SIGNAL(recited_verse_changed(std::optional<VerseRef>, ReadingSession::Origin)),
         [](ReadingSession &s, int v, Origin o) {
             // Here the ayah stays 1 and only the surah differs, 1:1 against 3:1, the opposite of
             // the current verse case.
             s.set_recited_verse(VerseRef{v == 0 ? 1 : 3, 1}, o);
         },
         [](const QVariant &x) { return text_of(x.value<std::optional<VerseRef>>()); },
         [](const ReadingSession &s) { return text_of(s.recited_verse()); }},
        {"script", SIGNAL(script_changed(ScriptVersion, ReadingSession::Origin)),
         [](ReadingSession &s, int v, Origin o) {
             // Simplified has to come first: the first set must be a change, so it relies on a new
             // session starting with another script.
             s.set_script(v == 0 ? ScriptVersion::Simplified : ScriptVersion::Uthmani, o);
         },
         [](const QVariant &x) { return script_version_key(x.value<ScriptVersion>()); },
         [](const ReadingSession &s) { return script_version_key(s.script()); }},
    };
    return cases;
}

} // namespace

class TestReadingSession : public QObject
{
    Q_OBJECT

private slots:
    void each_change_is_signalled_once_with_its_origin_data();
    void each_change_is_signalled_once_with_its_origin();
    void clearing_is_a_change();
    void a_verse_chosen_twice_is_selected_once();
    void listing_rules_data();
    void listing_rules();
};

// Qt Test pairs this with the test of the same name without "_data" and runs that test once for
// each row added here.
void TestReadingSession::each_change_is_signalled_once_with_its_origin_data()
{
    // The row carries only an index into state_cases(), which spares the functions of a case from
    // having to pass through the test table.
    QTest::addColumn<int>("which");
    for (int i = 0; i < state_cases().size(); ++i)
        QTest::newRow(state_cases().at(i).name) << i;
}

void TestReadingSession::each_change_is_signalled_once_with_its_origin()
{
    QFETCH(int, which);
    const StateCase &state = state_cases().at(which);
    ReadingSession session;
    QSignalSpy spy(&session, state.signal);
    // A SIGNAL() text is matched at run time, so a signature that no longer fits the session's
    // signal shows up here and not when compiling.
    QVERIFY(spy.isValid());

    state.set(session, 0, Origin::List);
    // QCOMPARE leaves the test when it fails, so the entries read below are sure to exist.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).value<Origin>(), Origin::List);
    QCOMPARE(state.reported(spy.at(0).at(0)), state.held(session));

    // The same value again, from anyone: no change, no signal.
    state.set(session, 0, Origin::Program);
    // These two calls cover an origin that differs from the last change and one that equals it;
    // neither may count as a change by itself.
    state.set(session, 0, Origin::List);
    QCOMPARE(spy.count(), 1);

    const QString first = state.held(session);
    state.set(session, 1, Origin::Recitation);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(1).value<Origin>(), Origin::Recitation);
    QCOMPARE(state.reported(spy.at(1).at(0)), state.held(session));
    // Guards the table as well: if the text form dropped the difference between the two values,
    // the comparisons above would prove little.
    QVERIFY(state.held(session) != first);

    // Going back to an earlier value is a change too, since what counts is the value held now, not
    // whether it was ever set before.
    state.set(session, 0, Origin::ScriptChooser);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(2).at(1).value<Origin>(), Origin::ScriptChooser);
    QCOMPARE(state.held(session), first);
}

void TestReadingSession::clearing_is_a_change()
{
    ReadingSession session;
    QSignalSpy listing(&session, &ReadingSession::listing_changed);
    QSignalSpy current(&session, &ReadingSession::current_verse_changed);
    QSignalSpy recited(&session, &ReadingSession::recited_verse_changed);
    QSignalSpy selection(&session, &ReadingSession::selection_changed);
    QSignalSpy mode(&session, &ReadingSession::view_mode_changed);

    // Nothing to clear yet.
    session.set_listing(std::nullopt, Origin::Program);
    session.set_current_verse(std::nullopt, Origin::List);
    session.set_recited_verse(std::nullopt, Origin::Recitation);
    session.set_selection({}, Origin::List);
    // List is the mode a new session starts in, so setting it must stay silent like the empty
    // values above.
    session.set_view_mode(ReadingSession::ViewMode::List, Origin::Program);
    // Counts cannot be negative, so a sum of zero means that none of the five signals was sent.
    QCOMPARE(listing.count() + current.count() + recited.count() + selection.count() + mode.count(),
             0);

    session.set_listing(Listing::surah_listing(2), Origin::Program);
    session.set_current_verse(VerseRef{2, 1}, Origin::List);
    session.set_recited_verse(VerseRef{2, 1}, Origin::Recitation);
    session.set_selection({{2, 1}}, Origin::List);
    session.set_listing(std::nullopt, Origin::Program);
    session.set_current_verse(std::nullopt, Origin::List);
    session.set_recited_verse(std::nullopt, Origin::Recitation);
    session.set_selection({}, Origin::List);
    // One signal for setting and one for clearing; the clearing of an already empty session added
    // none. Entry 1 of each spy is therefore the clearing.
    QCOMPARE(listing.count(), 2);
    QCOMPARE(current.count(), 2);
    QCOMPARE(recited.count(), 2);
    QCOMPARE(selection.count(), 2);
    QVERIFY(!listing.at(1).at(0).value<std::optional<Listing>>());
    QVERIFY(!session.listing() && !session.current_verse() && !session.recited_verse());
    QVERIFY(session.selection().isEmpty());
}

void TestReadingSession::a_verse_chosen_twice_is_selected_once()
{
    ReadingSession session;
    QSignalSpy spy(&session, &ReadingSession::selection_changed);
    // The pinned copy of 2:5 and its row, then 2:1: 2:5 stays first.
    session.set_selection({{2, 5}, {2, 1}, {2, 5}}, Origin::List);
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    QCOMPARE(session.selection(), (QVector<VerseRef>{{2, 5}, {2, 1}}));
    // The same selection written with its repeat is no change.
    session.set_selection({{2, 5}, {2, 1}}, Origin::List);
    // The one signal is from the first call. Repeats must be dropped before the new selection is
    // compared with the held one, or the second call would signal as well.
    QCOMPARE(spy.count(), 1);
}

void TestReadingSession::listing_rules_data()
{
    QTest::addColumn<Listing>("listing");
    QTest::addColumn<int>("surah"); // listed_surah, 0 for none
    QTest::addColumn<int>("division"); // the listed division's number, 0 for none
    QTest::addColumn<bool>("text_search");
    QTest::addColumn<bool>("translation_search");

    QTest::newRow("surah") << Listing::surah_listing(18) << 18 << 0 << false << false;
    // A division begins in a surah, but it is no surah listing.
    QTest::newRow("division") << Listing::division_listing(DivisionKind::Page, 3, 2) << 0 << 3
                              << false << false;
    QTest::newRow("text search") << Listing::search_listing(SearchMethod::Text,
                                                            QStringLiteral("الله"))
                                 << 0 << 0 << true << false;
    QTest::newRow("translation search")
        << Listing::search_listing(SearchMethod::Translation, QStringLiteral("mercy")) << 0 << 0
        << false << true;
    // The Surah method lists one whole surah, but as a search.
    QTest::newRow("surah method search")
        << Listing::search_listing(SearchMethod::Surah, QStringLiteral("18")) << 0 << 0 << false
        << false;
}

void TestReadingSession::listing_rules()
{
    QFETCH(Listing, listing);
    QFETCH(int, surah);
    QFETCH(int, division);
    QFETCH(bool, text_search);
    QFETCH(bool, translation_search);
    // Zero can stand for "no surah" because surah numbers start at 1.
    QCOMPARE(listed_surah(listing).value_or(0), surah);
    const auto listed = listed_division(listing);
    // The result pairs the kind of division with its number: the page row gives Page and 3.
    QCOMPARE(listed ? listed->second : 0, division);
    // Rows without a division have no kind to compare; the check above has already required 0 from
    // them.
    if (listed)
        QCOMPARE(listed->first, listing.division());
    // Both methods are asked on every row, so a text search must also deny being a translation
    // search, and the Surah method row must deny both.
    QCOMPARE(lists_search_in(listing, SearchMethod::Text), text_search);
    QCOMPARE(lists_search_in(listing, SearchMethod::Translation), translation_search);
    // The rules also accept the absence of a listing, as a session has before its first one, and
    // answer it with nothing or false.
    QVERIFY(!listed_surah(std::nullopt) && !listed_division(std::nullopt));
    QVERIFY(!lists_search_in(std::nullopt, SearchMethod::Text));
}

// Runs without a GUI application object, so these tests need no display; a test that creates
// widgets would need QTEST_MAIN instead.
QTEST_GUILESS_MAIN(TestReadingSession)
#include "test_reading_session.moc"
