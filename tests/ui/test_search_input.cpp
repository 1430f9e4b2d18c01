/*
 * Drives SearchLineEdit the way a reader would, with key clicks and emitted edit and completer
 * signals, then checks the field's text, history, popup rows and settings. One fixture and one
 * engine serve the whole run, while each test builds its own field. The history outlives a field
 * through the settings, so these are emptied before each test. Filtering is checked twice: as a
 * plain function over small lists, and in the open popup over the fixture's own words.
 */
#include "models/completion_rows.h"
#include "models/quran_word_cache.h"
#include "models/search_engine.h"
#include "ui_fixture.h"
#include "utils/settings.h"
#include "views/widgets/search_input.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QSignalSpy>
#include <QStringListModel>
#include <QtTest>

class TestSearchInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void history_keeps_one_entry_per_query();
    void history_is_capped_and_survives_a_restart();
    void walking_the_history();
    void completer_rows_and_separator();
    void completion_rows_data();
    void completion_rows();
    void separator_shown_between_history_and_words();
    void popup_only_on_user_edits();
    void enter_with_the_popup_open();
    void tooltip();

private:
    // Members are destroyed in reverse order: the engine goes before the fixture whose layout it
    // was built from, and the temporary home is removed last.
    QTemporaryDir m_home;
    std::unique_ptr<UiFixture> m_fixture;
    std::unique_ptr<SearchEngine> m_engine;
};

// Qt Test runs this once, before the first test. The home path is redirected first, so the fixture
// and the engine are built only after that.
void TestSearchInput::initTestCase()
{
    isolate_user_files(m_home.path());
    m_fixture = std::make_unique<UiFixture>();
    m_engine = std::make_unique<SearchEngine>(m_fixture->layout());
}

// Runs before each test and each data row. A field writes its history to the settings, so without
// this the next field would start with the previous test's queries.
void TestSearchInput::init()
{
    clear_settings();
}

// A repeated query moves to the front instead of being added again: الله, رب, الله leaves two
// entries, with الله first.
void TestSearchInput::history_keeps_one_entry_per_query()
{
    SearchLineEdit field(*m_engine);
    field.update_history(QStringLiteral("الله"));
    field.update_history(QStringLiteral("رب"));
    field.update_history(QStringLiteral("الله"));
    QCOMPARE(field.history(), (QStringList{"الله", "رب"}));
    // Blank and null queries are ignored, so the size stays at two.
    field.update_history(QStringLiteral("   "));
    field.update_history(QString());
    QCOMPARE(field.history().size(), 2);
    // The field is still alive here, so the history must have been written by the updates
    // themselves, not on destruction.
    QCOMPARE(AppSettings().get(QStringLiteral("searchHistory")).toStringList(),
             (QStringList{"الله", "رب"}));
}

void TestSearchInput::history_is_capped_and_survives_a_restart()
{
    {
        SearchLineEdit field(*m_engine);
        // The bound is inclusive: 501 queries, q0 to q500, go into a history of 500. The newest
        // stands first, and the oldest, q0, drops out.
        for (int i = 0; i <= 500; ++i)
            field.update_history(QStringLiteral("q%1").arg(i));
        QCOMPARE(field.history().size(), 500);
        QCOMPARE(field.history().first(), QStringLiteral("q500"));
        QVERIFY(!field.history().contains(QStringLiteral("q0")));
    }
    // The first field is gone with its scope, so this one can know the queries only from the
    // settings. Finding q1 last shows that the order was kept too.
    SearchLineEdit again(*m_engine);
    QCOMPARE(again.history().size(), 500);
    QCOMPARE(again.history().last(), QStringLiteral("q1"));

    // A stored history longer than the cap is cut when read.
    QStringList long_list;
    for (int i = 0; i < 600; ++i)
        long_list << QString::number(i);
    // Written straight to the settings, past update_history(), so only the reading side can apply
    // the cap.
    AppSettings().set(QStringLiteral("searchHistory"), long_list);
    QCOMPARE(SearchLineEdit(*m_engine).history().size(), 500);
}

void TestSearchInput::walking_the_history()
{
    SearchLineEdit field(*m_engine);
    field.setText(QStringLiteral("typed"));
    // With an empty history, Up still replaces the typed text with an empty field.
    QTest::keyClick(&field, Qt::Key_Up);
    QCOMPARE(field.text(), QString()); // nothing to show

    for (const char *q : {"first", "second", "third"})
        field.update_history(QString::fromLatin1(q));
    // The history is third, second, first. Two Ups show third and second, the first Down returns
    // to third, and the second Down leaves the history for the empty field.
    const QStringList expected{"third", "second", "third", ""};
    const Qt::Key keys[] = {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down};
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(&field, keys[i]);
        QCOMPARE(field.text(), expected.at(i));
    }
    // Up stops at the oldest entry; Down stays at the empty field.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&field, Qt::Key_Up);
    // Five presses on three entries go two past the end, and the text must stay at the oldest.
    QCOMPARE(field.text(), QStringLiteral("first"));
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&field, Qt::Key_Down);
    // The index is compared because empty text would not reveal one that had slipped below -1,
    // where later Up presses would first have to climb back.
    QCOMPARE(field._history_index, -1);
}

void TestSearchInput::completer_rows_and_separator()
{
    SearchLineEdit field(*m_engine);
    field.update_history(QStringLiteral("قبل"));
    const QStringList rows = field.completer_model()->stringList();
    const QStringList &words = QuranWordCache::instance(*m_engine).words();
    // Guards the calls to first() below, which need a list that is not empty.
    QVERIFY(!words.isEmpty());
    QCOMPARE(rows.first(), QStringLiteral("قبل"));
    QCOMPARE(rows.at(1), QStringLiteral("── Quran Words ──"));
    // Two rows are skipped: the single history entry and the separator.
    QCOMPARE(rows.mid(2), words);
    QCOMPARE(field.completer_widget()->filterMode(), Qt::MatchContains);
    QCOMPARE(field.completer_widget()->caseSensitivity(), Qt::CaseInsensitive);

    // Choosing the separator changes nothing; choosing a word searches it.
    QSignalSpy entered(&field, &QLineEdit::returnPressed);
    field.setText(QStringLiteral("x"));
    // Emitting the completer's signal stands in for a click in the list, so no popup has to be
    // open.
    emit field.completer_widget()->activated(QStringLiteral("── Quran Words ──"));
    QCOMPARE(field.text(), QStringLiteral("x"));
    QCOMPARE(entered.count(), 0);
    emit field.completer_widget()->activated(words.first());
    QCOMPARE(field.text(), words.first());
    // Still one in total: the separator sent nothing and the word sent returnPressed exactly once.
    QCOMPARE(entered.count(), 1);
    // Choosing a word also records it, ahead of the earlier قبل.
    QCOMPARE(field.history().first(), words.first());
}

// Each row gives a typed text and the list expected from the fixed history and words in
// completion_rows(). The separator appears only when both parts have a match.
void TestSearchInput::completion_rows_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("rows");
    const QString sep = QStringLiteral("--");
    // رح is found inside the past query and inside two of the words, but not in Mercy.
    QTest::newRow("both parts: the separator between them")
        << QStringLiteral("رح") << QStringList{"الرحمن الرحيم", "--", "رحمة", "الرحيم"};
    QTest::newRow("only words: no separator") << QStringLiteral("رحمة") << QStringList{"رحمة"};
    QTest::newRow("only history: no separator")
        << QStringLiteral("الرحمن") << QStringList{"الرحمن الرحيم"};
    QTest::newRow("nothing") << QStringLiteral("zz") << QStringList{};
    // Entries keep their own spelling, and mercy and Mercy both stay although they differ only in
    // case.
    QTest::newRow("case ignored") << QStringLiteral("MERCY") << QStringList{"mercy", "--", "Mercy"};
    QTest::newRow("empty: everything")
        << QString() << QStringList{"الرحمن الرحيم", "mercy", "--", "رحمة", "الرحيم", "Mercy"};
}

void TestSearchInput::completion_rows()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, rows);
    const QStringList history{"الرحمن الرحيم", "mercy"};
    const QStringList words{"رحمة", "الرحيم", "Mercy"};
    // The leading :: is needed: inside the class the plain name means this test slot, which hides
    // the free function.
    QCOMPARE(::completion_rows(history, words, typed, QStringLiteral("--")), rows);
}

void TestSearchInput::separator_shown_between_history_and_words()
{
    // Typed text found in a past query and in the words: the list the reader sees holds the
    // separator between the two.
    SearchLineEdit field(*m_engine);
    field.show();
    QApplication::setActiveWindow(&field);
    QVERIFY(QTest::qWaitForWindowActive(&field));
    const QStringList &words = QuranWordCache::instance(*m_engine).words();
    const QString word = words.first();
    // The suffix keeps the past query distinct from the word while both still contain the typed
    // text.
    field.update_history(word + QStringLiteral(" قبل"));
    field.setText(word); // as typed: the field's edit signal opens the list
    // setText() does not emit textEdited, so the signal is sent by hand.
    emit field.textEdited(word);
    QAbstractItemView *popup = field.completer_widget()->popup();
    QVERIFY(popup->isVisible());
    QStringList shown;
    for (int row = 0; row < popup->model()->rowCount(); ++row)
        shown << popup->model()->index(row, 0).data().toString();
    // At least a past query, the separator and one word. Other words may contain the typed one, so
    // the count is not exact.
    QVERIFY(shown.size() >= 3);
    QCOMPARE(shown.first(), word + QStringLiteral(" قبل"));
    QCOMPARE(shown.at(1), SearchLineEdit::separator_entry());
    QVERIFY(shown.mid(2).contains(word));
}

void TestSearchInput::popup_only_on_user_edits()
{
    SearchLineEdit field(*m_engine);
    field.show();
    QApplication::setActiveWindow(&field);
    QVERIFY(QTest::qWaitForWindowActive(&field));
    QAbstractItemView *popup = field.completer_widget()->popup();

    field.setText(QStringLiteral("الرحمن")); // set by code
    QVERIFY(!popup->isVisible());
    field.clear();
    // Real key events count as user edits, yet blanks alone must not open the list.
    QTest::keyClicks(&field, QStringLiteral("   "));
    QVERIFY(!popup->isVisible());

    field.setText(QStringLiteral("رحم"));
    emit field.textEdited(QStringLiteral("رحم"));
    QVERIFY(popup->isVisible());
    QVERIFY(popup->model()->rowCount() > 0);
    // No query has been recorded in this test, so there is no separator row, which would fail this
    // check.
    for (int row = 0; row < popup->model()->rowCount(); ++row)
        QVERIFY(popup->model()->index(row, 0).data().toString().contains(QStringLiteral("رحم")));
    popup->hide();

    // Any text at all, broken surrogates and controls included, is taken without harm.
    const QString odd = QString(QChar(0xD800)) + QChar(0x202E) + QChar(0) + QStringLiteral("ﷺ");
    emit field.textEdited(odd);
    field.update_history(odd);
    // The text must come back unchanged, including the null character in its middle.
    QCOMPARE(field.history().first(), odd);
}

void TestSearchInput::enter_with_the_popup_open()
{
    SearchLineEdit field(*m_engine);
    field.show();
    QApplication::setActiveWindow(&field);
    QVERIFY(QTest::qWaitForWindowActive(&field));
    QSignalSpy entered(&field, &QLineEdit::returnPressed);
    QAbstractItemView *popup = field.completer_widget()->popup();

    field.setText(QStringLiteral("رحم"));
    emit field.textEdited(field.text());
    QVERIFY(popup->isVisible());
    // The key goes to the popup, not the field, because the open list is what receives the
    // keyboard.
    QTest::keyClick(popup, Qt::Key_Return); // no entry chosen: closes and searches the text
    QVERIFY(!popup->isVisible());
    QCOMPARE(entered.count(), 1);
    QCOMPARE(field.text(), QStringLiteral("رحم"));

    // With an entry chosen, Enter takes it and searches.
    emit field.textEdited(field.text());
    QVERIFY(popup->isVisible());
    QTest::keyClick(popup, Qt::Key_Down);
    // Read before Enter closes the list, so the comparison does not depend on what the popup keeps
    // afterwards.
    const QString chosen = popup->currentIndex().data().toString();
    QVERIFY(!chosen.isEmpty());
    QTest::keyClick(popup, Qt::Key_Return);
    QCOMPARE(field.text(), chosen);
    // One from the first part and one from this choice: taking an entry must not search twice.
    QCOMPARE(entered.count(), 2);
}

void TestSearchInput::tooltip()
{
    const QString tip = SearchLineEdit(*m_engine).toolTip();
    QVERIFY(tip.startsWith(QStringLiteral("<h4>Special Search Tokens:</h4>")));
    // Only selected parts are looked for, and a failure prints the missing one.
    for (const QString &part :
         {QStringLiteral("<b>@</b> - Preserve hamza (don't normalize alif variations)"),
          QStringLiteral("<i>Example:</i> '#الرحمن' → finds الرحمن as complete word"),
          QStringLiteral("• <b>%term</b> - Words ending with 'term'"),
          QStringLiteral("<b>?</b> - Search in surah from dropdown"),
          QStringLiteral("<i>Combination examples:</i>"),
          QStringLiteral("'!@الله' - Searches for الله in current surah, preserving hamza")})
        QVERIFY2(tip.contains(part), qPrintable(part));
}

// The Q_OBJECT class is defined in this source file, so its moc output has to be included here as
// well.
QTEST_MAIN(TestSearchInput)
#include "test_search_input.moc"
