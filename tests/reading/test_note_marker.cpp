// The note bullet of surah listings: put in front once, taken away again, text untouched.
#include "models/note_marker.h"

#include <QTest>

// apply() comes in two forms: one takes a text, the other a VerseResult and treats both of its
// texts alike. The caller states whether there is a note, so the same call adds and removes the
// bullet.
class TestNoteMarker : public QObject
{
    Q_OBJECT

private slots:
    void apply_data();
    void apply();
    void both_texts_of_a_row();
};

void TestNoteMarker::apply_data()
{
    const QString bullet = note_marker::marker();
    const QString verse
        = QStringLiteral("ذلك <span style=\"color: red;\">الكتاب</span> لا ريب فيه");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("has_note");
    QTest::addColumn<QString>("expected");
    QTest::newRow("note added") << verse << true << bullet + verse;
    // Applying twice equals applying once, so a row can be refreshed without first being cleared.
    QTest::newRow("already marked") << bullet + verse << true << bullet + verse;
    QTest::newRow("note removed") << bullet + verse << false << verse;
    QTest::newRow("never marked") << verse << false << verse;
    QTest::newRow("empty text") << QString() << true << bullet;
    // A bullet inside the verse is the verse's own text, not the marker.
    QTest::newRow("bullet elsewhere") << verse + bullet << false << verse + bullet;
}

void TestNoteMarker::apply()
{
    QFETCH(QString, text);
    QFETCH(bool, has_note);
    QFETCH(QString, expected);
    // The slot apply() hides the function, so the namespace is needed.
    QCOMPARE(note_marker::apply(text, has_note), expected);
}

void TestNoteMarker::both_texts_of_a_row()
{
    VerseResult row;
    row.surah = 2;
    row.ayah = 2;
    row.text_simplified = QStringLiteral("لا ريب فيه");
    row.text_uthmani = QStringLiteral("لَا رَيْبَ ۛ فِيهِ");
    const VerseResult marked = note_marker::apply(row, true);
    // The expected text is built from row, which apply() must therefore leave as it was: the
    // marked row is a separate value.
    QCOMPARE(marked.text_simplified, note_marker::marker() + row.text_simplified);
    QCOMPARE(marked.text_uthmani, note_marker::marker() + row.text_uthmani);
    QCOMPARE(marked.surah, 2);
    // The way back starts from the marked row, so it shows that nothing but the bullet was added.
    const VerseResult cleared = note_marker::apply(marked, false);
    QCOMPARE(cleared.text_simplified, row.text_simplified);
    QCOMPARE(cleared.text_uthmani, row.text_uthmani);
}

QTEST_APPLESS_MAIN(TestNoteMarker)
#include "test_note_marker.moc"
