// The two JSON forms the program writes: any value that QJsonDocument reads, written by our
// writer, read back and written again, gives the same bytes, and reads back as the same value.
#include "fuzz_check.h"
#include "utils/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>

namespace {

QJsonValue read_back(const QByteArray &text)
{
    // QJsonDocument reads only arrays and objects at the top; wrap the value in an array.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson('[' + text + ']', &error);
    FUZZ_CHECK(error.error == QJsonParseError::NoError, "our JSON text does not parse");
    FUZZ_CHECK(doc.isArray() && doc.array().size() == 1, "our JSON text is not one value");
    return doc.array().at(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 65536)
        return 0;
    const QJsonDocument doc
        = QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    if (doc.isNull())
        return 0;
    const QJsonValue value = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());

    const QByteArray canonical = JsonWriter::canonical(value);
    for (const char c : canonical)
        FUZZ_CHECK(uchar(c) < 0x80, "the canonical form holds a byte outside ASCII");
    const QJsonValue canonical_back = read_back(canonical);
    FUZZ_CHECK(canonical_back == value, "the canonical form reads back as another value");
    FUZZ_CHECK(JsonWriter::canonical(canonical_back) == canonical,
               "the canonical form changes when written again");

    JsonWriter ordered(JsonWriter::Escaping::Utf8);
    ordered.value(value);
    FUZZ_CHECK(ordered.is_complete(), "the ordered form is not complete");
    const QJsonValue ordered_back = read_back(ordered.data());
    FUZZ_CHECK(ordered_back == value, "the ordered form reads back as another value");
    JsonWriter again(JsonWriter::Escaping::Utf8);
    again.value(ordered_back);
    FUZZ_CHECK(again.data() == ordered.data(), "the ordered form changes when written again");
    return 0;
}
