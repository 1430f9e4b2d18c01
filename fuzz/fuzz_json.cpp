// The two JSON forms the program writes: any value that QJsonDocument reads, written by our
// writer, read back and written again, gives the same bytes, and reads back as the same value.
#include "fuzz_check.h"
#include "utils/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QVector>

#include <algorithm>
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

// QJsonValue's own == looks members up by name, which misses keys read from raw NUL bytes;
// this compares members as the objects hold them.
bool same_value(const QJsonValue &a, const QJsonValue &b)
{
    if (a.type() != b.type())
        return false;
    if (a.isArray()) {
        const QJsonArray x = a.toArray();
        const QJsonArray y = b.toArray();
        if (x.size() != y.size())
            return false;
        for (int i = 0; i < x.size(); ++i) {
            if (!same_value(x.at(i), y.at(i)))
                return false;
        }
        return true;
    }
    if (a.isObject()) {
        // Nor do two such objects always list their members in the same order. An object read
        // with keys that hold lone surrogates can even hold one key twice; it means the key
        // once, with its last value, as any reader takes a repeated key.
        const auto members = [](const QJsonObject &o) {
            QVector<QPair<QString, QJsonValue>> list;
            for (auto it = o.begin(); it != o.end(); ++it)
                list.append({it.key(), it.value()});
            std::stable_sort(list.begin(), list.end(),
                             [](const auto &l, const auto &r) { return l.first < r.first; });
            QVector<QPair<QString, QJsonValue>> distinct;
            for (int i = 0; i < list.size(); ++i) {
                if (i + 1 == list.size() || list[i + 1].first != list[i].first)
                    distinct.append(list[i]);
            }
            return distinct;
        };
        const auto x = members(a.toObject());
        const auto y = members(b.toObject());
        if (x.size() != y.size())
            return false;
        for (int i = 0; i < x.size(); ++i) {
            if (x[i].first != y[i].first || !same_value(x[i].second, y[i].second))
                return false;
        }
        return true;
    }
    if (a.isDouble())
        return a.toVariant() == b.toVariant();
    return a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 65536)
        return 0;
    // JSON forbids raw control bytes; QJsonDocument takes them anyway and leaks inside Qt on
    // duplicate keys made of them. The program's readers face that text only in damaged
    // archives; here only valid JSON text is of interest.
    for (size_t i = 0; i < size; ++i) {
        if (data[i] < 0x20 && data[i] != '\t' && data[i] != '\n' && data[i] != '\r')
            return 0;
    }
    const QJsonDocument doc
        = QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    if (doc.isNull())
        return 0;
    const QJsonValue value = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());

    const QByteArray canonical = JsonWriter::canonical(value);
    for (const char c : canonical)
        FUZZ_CHECK(uchar(c) < 0x80, "the canonical form holds a byte outside ASCII");
    const QJsonValue canonical_back = read_back(canonical);
    FUZZ_CHECK(same_value(canonical_back, value), "the canonical form reads back as another value");
    FUZZ_CHECK(JsonWriter::canonical(canonical_back) == canonical,
               "the canonical form changes when written again");

    JsonWriter ordered(JsonWriter::Escaping::Utf8);
    ordered.value(value);
    FUZZ_CHECK(ordered.is_complete(), "the ordered form is not complete");
    const QJsonValue ordered_back = read_back(ordered.data());
    FUZZ_CHECK(same_value(ordered_back, value), "the ordered form reads back as another value");
    JsonWriter again(JsonWriter::Escaping::Utf8);
    again.value(ordered_back);
    FUZZ_CHECK(again.data() == ordered.data(), "the ordered form changes when written again");
    return 0;
}
