#include "models/script_version.h"
#include "models/search_method.h"
#include "models/verse_span.h"

#include <QSet>

#include <QtTest>

#include <vector>

class TestIdentities : public QObject
{
    Q_OBJECT

private slots:
    void search_methods();
    void scripts();
    void verse_refs_as_keys();
};

// The labels are what the combo showed before it carried ids, and the keys are what a store
// may keep: neither may change without a migration.
void TestIdentities::search_methods()
{
    const struct
    {
        SearchMethod method;
        const char *label;
        const char *key;
        bool words;
    } table[] = {
        {SearchMethod::Text, "Text", "text", true},
        {SearchMethod::Surah, "Surah", "surah", false},
        {SearchMethod::SurahRange, "Surah FirstAyah LastAyah", "surah_range", false},
        {SearchMethod::Translation, "Translation", "translation", true},
    };
    // The combo lists every method, in this order.
    const std::vector<SearchMethod> listed(search_methods_begin(), search_methods_end());
    QCOMPARE(listed.size(), std::size(table));
    for (size_t i = 0; i < std::size(table); ++i) {
        const auto &row = table[i];
        QCOMPARE(listed.at(i), row.method);
        QCOMPARE(search_method_label(row.method), QString::fromLatin1(row.label));
        QCOMPARE(search_method_key(row.method), QString::fromLatin1(row.key));
        QCOMPARE(search_method_from_key(QString::fromLatin1(row.key)), std::optional(row.method));
        QCOMPARE(searches_words(row.method), row.words);
        // An id survives the trip through a combo's item data.
        QCOMPARE(QVariant::fromValue(row.method).value<SearchMethod>(), row.method);
    }
    // Labels are not keys, and keys match exactly.
    for (const char *unknown : {"Text", "TEXT", "surah range", "", " text"})
        QVERIFY2(!search_method_from_key(QString::fromLatin1(unknown)), unknown);
}

void TestIdentities::scripts()
{
    const struct
    {
        ScriptVersion version;
        const char *label;
        const char *key;
    } table[] = {
        {ScriptVersion::Uthmani, "Show Uthmani", "uthmani"},
        {ScriptVersion::Simplified, "Show Simplified", "simplified"},
    };
    for (const auto &row : table) {
        QCOMPARE(QString::fromLatin1(script_version_label(row.version)),
                 QString::fromLatin1(row.label));
        QCOMPARE(script_version_key(row.version), QString::fromLatin1(row.key));
        QCOMPARE(script_version_from_key(QString::fromLatin1(row.key)), std::optional(row.version));
        QCOMPARE(QVariant::fromValue(row.version).value<ScriptVersion>(), row.version);
    }
    for (const char *unknown : {"Uthmani", "Show Uthmani", "", "imlaei"})
        QVERIFY2(!script_version_from_key(QString::fromLatin1(unknown)), unknown);
}

void TestIdentities::verse_refs_as_keys()
{
    // Equal verses are one key; a verse and its swapped numbers, or neighbours across a surah
    // boundary, are not.
    const QSet<VerseRef> keys{{2, 1}, {1, 2}, {2, 1}, {1, 286}, {2, 0}, {114, 6}};
    QCOMPARE(keys.size(), 5);
    QVERIFY(keys.contains({1, 2}));
    QVERIFY(!keys.contains({6, 114}));
    QVERIFY(qHash(VerseRef{2, 1}) != qHash(VerseRef{1, 2}));
    QCOMPARE(qHash(VerseRef{2, 255}), qHash(VerseRef{2, 255}));
    QVERIFY((VerseRef{1, 286} < VerseRef{2, 1}));
}

QTEST_GUILESS_MAIN(TestIdentities)
#include "test_identities.moc"
