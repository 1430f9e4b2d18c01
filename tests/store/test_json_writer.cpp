/*
 * Checks the two ways JsonWriter produces JSON text. canonical() turns a stored value into one
 * fixed ASCII form with sorted keys, so that equal values give equal bytes. A writer object builds
 * text call by call instead, keeps members in the order of the calls and writes characters as
 * UTF-8. Inside an object a key must come before its value, and an end must match the innermost
 * begin; a call out of order throws std::logic_error. The tests compare exact bytes and often
 * parse them again with QJsonDocument to show that nothing was lost.
 */
#include "utils/json_writer.h"

#include <QJsonDocument>
#include <QtTest>

#include <stdexcept>

class TestJsonWriter : public QObject
{
    Q_OBJECT

private slots:
    void canonical_data();
    void canonical();
    void canonical_reads_back();
    void canonical_keeps_members_with_raw_nul_keys();
    void canonical_writes_a_repeated_key_once();
    void key_order_is_by_code_point();
    void ordered_utf8_data();
    void ordered_utf8();
    void misuse_is_refused();
};

// Turns fixture text into a value for the tables. Bad JSON aborts the run, because it would
// otherwise pass on as an empty object and blame the writer. The text has to be an array or an
// object at the top.
static QJsonValue parse(const char *json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    if (error.error != QJsonParseError::NoError) {
        qFatal("bad fixture %s", json);
    }
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

void TestJsonWriter::canonical_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty list") << QJsonValue(QJsonArray()) << QByteArray("[]");
    QTest::newRow("empty object") << QJsonValue(QJsonObject()) << QByteArray("{}");
    // Keys are sorted at every level, and one blank follows each comma and colon; both are part of
    // the fixed form.
    QTest::newRow("verse entry")
        << parse(R"([{"user_data": {"type": "ayah", "surah": 2, "start": 255, "end": 255},
                     "text": "Surah 2: Ayah 255"}])")
        << QByteArray(R"([{"text": "Surah 2: Ayah 255", "user_data": {"end": 255, "start": 255, )"
                      R"("surah": 2, "type": "ayah"}}])");
    QTest::newRow("nested lists and objects")
        << parse(R"([{"b": [{"z": 1, "a": [true, false, null]}], "a": {}}, []])")
        << QByteArray(R"([{"a": {}, "b": [{"a": [true, false, null], "z": 1}]}, []])");
    // The last number is 2^53 - 1; up to there a double holds every integer exactly.
    QTest::newRow("integers") << parse(R"([0, -7, 1234567890123, 9007199254740991])")
                              << QByteArray("[0, -7, 1234567890123, 9007199254740991]");
    // A double would round the first number to 1234567890123456768, so these digits survive only
    // if the value is handled as a 64-bit integer throughout.
    QTest::newRow("integers beyond 2^53 read from text")
        << parse(R"([1234567890123456789, -9223372036854775807])")
        << QByteArray("[1234567890123456789, -9223372036854775807]");
    QTest::newRow("Arabic word") << QJsonValue(QJsonArray{QString::fromUtf8("رحمة")})
                                 << QByteArray(R"(["\u0631\u062d\u0645\u0629"])");
    // The expected text is a raw literal, so \n in it is a backslash and a letter, not a line
    // break.
    QTest::newRow("escapes") << QJsonValue(QJsonArray{QStringLiteral("a\"b\\c\nd\re\tf\bg\fh")})
                             << QByteArray(R"(["a\"b\\c\nd\re\tf\bg\fh"])");
    // The tilde, 0x7e, is the last character written as itself; DEL, 0x7f, is escaped although
    // JSON allows it raw.
    QTest::newRow("other control characters and DEL")
        << QJsonValue(QJsonArray{QString::fromUtf8("\x01\x1f~\x7f")})
        << QByteArray(R"(["\u0001\u001f~\u007f"])");
    // U+1F600 less 0x10000 is 0xf600. Its upper ten bits, 0x3d, go onto 0xd800 and its lower ten,
    // 0x200, onto 0xdc00.
    QTest::newRow("above U+FFFF as surrogate pair")
        << QJsonValue(QJsonArray{QString::fromUtf8("😀")}) << QByteArray(R"(["\ud83d\ude00"])");
    QTest::newRow("note entry with lines and slash")
        << QJsonValue(QJsonArray{QJsonObject{
               {QStringLiteral("type"), QStringLiteral("note")},
               {QStringLiteral("user_data"),
                QJsonObject{
                    {QStringLiteral("type"), QStringLiteral("note")},
                    {QStringLiteral("content"), QStringLiteral("line 1\nline/2 100% _x_")},
                    {QStringLiteral("timestamp"), QStringLiteral("Mon Jan 1 10:00:00 2024")}}}}})
        << QByteArray(R"([{"type": "note", "user_data": {"content": "line 1\nline/2 100% _x_", )"
                      R"("timestamp": "Mon Jan 1 10:00:00 2024", "type": "note"}}])");
}

void TestJsonWriter::canonical()
{
    QFETCH(QJsonValue, value);
    QFETCH(QByteArray, expected);
    QCOMPARE(JsonWriter::canonical(value), expected);
}

void TestJsonWriter::canonical_reads_back()
{
    const QJsonArray items{QJsonObject{{QStringLiteral("unknown_key"), QStringLiteral("kept")},
                                       {QStringLiteral("user_data"),
                                        QJsonObject{{QStringLiteral("query"),
                                                     QString::fromUtf8("«رحمة» \"q\" 😀\t\\")}}}},
                           QStringLiteral("{\"text\": \"a string entry\"}")};
    const QByteArray text = JsonWriter::canonical(items);
    // Raw control characters and UTF-8 bytes both fall outside this range.
    for (const char c : text) {
        QVERIFY2(uchar(c) >= 0x20 && uchar(c) < 0x7f, text.constData());
    }
    // The second entry is a string that looks like JSON; it must come back as a string, not as an
    // object.
    QCOMPARE(QJsonDocument::fromJson(text).array(), items);
    // Key order does not matter, entry order does.
    const QJsonObject a{{QStringLiteral("x"), 1}, {QStringLiteral("y"), 2}};
    const QJsonObject b{{QStringLiteral("y"), 2}, {QStringLiteral("x"), 1}};
    // Both sides give [{"x": 1, "y": 2}, "s"].
    QCOMPARE(JsonWriter::canonical(QJsonArray{a, QStringLiteral("s")}),
             JsonWriter::canonical(QJsonArray{b, QStringLiteral("s")}));
    QVERIFY(JsonWriter::canonical(QJsonArray{a, QStringLiteral("s")})
            != JsonWriter::canonical(QJsonArray{QStringLiteral("s"), a}));
    // An integer and the string spelling it differ.
    QVERIFY(JsonWriter::canonical(QJsonArray{1})
            != JsonWriter::canonical(QJsonArray{QStringLiteral("1")}));
}

void TestJsonWriter::key_order_is_by_code_point()
{
    // UTF-16 puts U+FFFD after the surrogates of U+1F600; code points put it before.
    QJsonObject object;
    object.insert(QString::fromUtf8("😀"), 1);
    object.insert(QString::fromUtf8("\xef\xbf\xbd"), 2);
    object.insert(QStringLiteral("Z"), 3);
    object.insert(QStringLiteral("a"), 4);
    object.insert(QString::fromUtf8("ب"), 5);
    // The order is 0x5a, 0x61, 0x628, 0xfffd, 0x1f600. Comparing UTF-16 units would take the emoji
    // for 0xd83d and put it before 0xfffd.
    QCOMPARE(JsonWriter::canonical(object),
             QByteArray(R"({"Z": 3, "a": 4, "\u0628": 5, "\ufffd": 2, "\ud83d\ude00": 1})"));
}

void TestJsonWriter::ordered_utf8_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("expected");

    JsonWriter manifest;
    // member() does key() and value() in one call; key() alone serves where a list or null
    // follows. Sorting would put "created" first, so this row shows that call order is kept.
    manifest.begin_object()
        .member(QStringLiteral("version"), 1)
        .key(QStringLiteral("types"))
        .begin_array()
        .value(QStringLiteral("courses"))
        .value(QStringLiteral("pinned"))
        .end_array()
        .member(QStringLiteral("created"), QStringLiteral("2024-05-01T10:20:30.123456"))
        .member(QStringLiteral("source"), QStringLiteral("Velmora"))
        .end_object();
    QTest::newRow("members keep their order")
        << manifest.data()
        << QByteArray(R"({"version": 1, "types": ["courses", "pinned"], )"
                      R"("created": "2024-05-01T10:20:30.123456", "source": "Velmora"})");

    JsonWriter note;
    note.begin_array()
        .begin_object()
        .member(QStringLiteral("id"), qint64(7))
        .member(QStringLiteral("content"), QString::fromUtf8("بسم \"الله\"\n😀\x7f\x01"))
        .member(QStringLiteral("active"), true)
        .key(QStringLiteral("none"))
        .null()
        .end_object()
        .end_array();
    // DEL stays raw here, unlike in the canonical form, but U+0001 is escaped because JSON forbids
    // raw characters below 0x20.
    QTest::newRow("non-ASCII written as UTF-8")
        << note.data()
        << QByteArray("[{\"id\": 7, \"content\": \"بسم \\\"الله\\\"\\n😀\x7f\\u0001\", "
                      "\"active\": true, \"none\": null}]");

    JsonWriter literals;
    // C++ prefers to convert a literal's pointer to bool rather than to QString, so without
    // overloads of their own both texts would come out as true.
    literals.begin_array().value("text").value(u"نص").value(true).value(-3).end_array();
    QTest::newRow("literals are strings")
        << literals.data() << QByteArray("[\"text\", \"نص\", true, -3]");

    JsonWriter three_bytes;
    // These characters lie on both sides of the surrogate range 0xd800 to 0xdfff. U+0800 is the
    // first code point that takes three bytes.
    three_bytes.value(QString::fromUtf8("ﷲ € \u0800\uFFFD"));
    QTest::newRow("three-byte characters")
        << three_bytes.data() << QByteArray("\"ﷲ € \xE0\xA0\x80\xEF\xBF\xBD\"");

    JsonWriter lone;
    // Half a pair has no UTF-8 form, and the x after it cannot complete it, so only an escape can
    // keep it.
    lone.value(QString(QChar(0xD800)) + QStringLiteral("x"));
    QTest::newRow("lone surrogate stays an escape") << lone.data() << QByteArray(R"("\ud800x")");

    JsonWriter sorted;
    // A stored QJsonValue has no call order to keep, so its keys are sorted even in this mode,
    // while its text is still UTF-8.
    sorted.begin_array()
        .value(QJsonValue(QJsonObject{{QStringLiteral("b"), QString::fromUtf8("ي")},
                                      {QStringLiteral("a"), QJsonArray{}}}))
        .value(QJsonValue(QJsonArray{QStringLiteral("x"), 2}))
        .end_array();
    QTest::newRow("stored entries written whole, keys sorted")
        << sorted.data() << QByteArray("[{\"a\": [], \"b\": \"ي\"}, [\"x\", 2]]");
}

void TestJsonWriter::ordered_utf8()
{
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, expected);
    QCOMPARE(written, expected);
    QJsonParseError error{};
    // A bare string is put into a list first, since the parser is given an array or object at the
    // top.
    QJsonDocument::fromJson(written.startsWith('"') ? "[" + written + "]" : written, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
}

void TestJsonWriter::misuse_is_refused()
{
    JsonWriter writer;
    writer.begin_object();
    QVERIFY_EXCEPTION_THROWN(writer.value(1), std::logic_error);
    QVERIFY_EXCEPTION_THROWN(writer.end_array(), std::logic_error);
    writer.key(QStringLiteral("k"));
    QVERIFY_EXCEPTION_THROWN(writer.end_object(), std::logic_error);
    // Shows that the refused calls left the state alone: key k still waits for its value, takes 1,
    // and the object closes.
    writer.value(1).end_object();
    QVERIFY(writer.is_complete());
    // A writer holds one value at the top, so a finished one takes no more.
    QVERIFY_EXCEPTION_THROWN(writer.value(2), std::logic_error);
}

void TestJsonWriter::canonical_writes_a_repeated_key_once()
{
    // Keys with lone surrogates, which Qt orders inconsistently while reading: the object it
    // reads holds one of its keys twice (a fuzzing find, kept among the seeds).
    QFile file(QStringLiteral(NURVELO_JSON_SEEDS "/lone-surrogate-keys"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonArray read = QJsonDocument::fromJson(file.readAll()).array();
    const QJsonObject object = read.at(0).toObject().value(QStringLiteral("er_data")).toObject();
    // The set counts different keys, while object.size() counts members, so a repeated key makes
    // the set smaller.
    QSet<QString> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.insert(it.key());
    // Also fails if the fixture lost its shape: a missing member gives an empty object, and 0 < 0
    // is false.
    QVERIFY2(keys.size() < object.size(), "the fixture no longer shows a repeated key");

    const QByteArray canonical = JsonWriter::canonical(object);
    const QJsonObject back = QJsonDocument::fromJson(canonical).object();
    QCOMPARE(back.size(), keys.size());
    // Writing the parsed text again must change nothing, or the form would not be canonical.
    QCOMPARE(JsonWriter::canonical(back), canonical);
    // The other escaping must drop the repeated member as well.
    JsonWriter ordered(JsonWriter::Escaping::Utf8);
    ordered.value(object);
    QCOMPARE(QJsonDocument::fromJson(ordered.data()).object().size(), keys.size());
}

// The generated code needs only the slots' declarations, so a test body may also stand below this
// point.
QTEST_APPLESS_MAIN(TestJsonWriter)
#include "test_json_writer.moc"

void TestJsonWriter::canonical_keeps_members_with_raw_nul_keys()
{
    // Keys read from raw NUL and control bytes, which QJsonObject can no longer find by name.
    const QByteArray text = QByteArray::fromHex(
        "7b22696f6e223a20227f7f7f7f7f7f7f7f7f7f7f30222c20226340656e223a20227f7f7f7f7f7f7f"
        "7f7f7f7f30222c202263406561746564223a202232307f7f7f327f7f7f7f30222c20226375736572"
        "5b7265611c00506161746564223a202232307f7f7f327f7f7f7f30222c202263757365725b726561"
        "1c0050610000001c64223a202233343536222c2022223a205b223a0000225d7d");
    const QJsonObject object = QJsonDocument::fromJson(text).object();
    QCOMPARE(object.size(), 6);
    // Six members must survive both the writing and the second parse, so no two keys may fall
    // together.
    const QJsonObject back = QJsonDocument::fromJson(JsonWriter::canonical(object)).object();
    QCOMPARE(back.size(), 6);
    int strings = 0;
    // Counting members is not enough: a lookup by a key that cannot be found gives an undefined
    // value, and the member would lose its string. The loop reads values through the iterator,
    // which needs no lookup.
    for (auto it = back.begin(); it != back.end(); ++it)
        strings += it.value().isString() ? 1 : 0;
    QCOMPARE(strings, 5);
}
