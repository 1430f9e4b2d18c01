#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVector>

#include <cstddef>

// Writes the two exact JSON text forms the program produces. Both separate items with ", " and
// put ": " after keys, and write no other white space.
//
// - Ascii: every character outside printable ASCII is escaped (\n, \t ... or \uXXXX, characters
//   above U+FFFF as their surrogate pair), so the text is pure ASCII. The stored form of course
//   entries uses it together with sorted keys (see canonical()).
// - Utf8: only quotes, backslashes and control characters are escaped; everything else is written
//   as UTF-8. The export archives use it, with members in the order they are written.
//
// The writer streams: objects and arrays are opened and closed explicitly, so members keep the
// order in which they are written. QJsonValue values can be written whole; their objects are
// written with sorted keys, since QJsonObject keeps no order of its own.
class JsonWriter
{
public:
    enum class Escaping { Ascii, Utf8 };

    explicit JsonWriter(Escaping escaping = Escaping::Utf8) : m_escaping(escaping) { }

    // The canonical text of a value: keys sorted by code point at every depth, pure ASCII.
    static QByteArray canonical(const QJsonValue &value);
    static QByteArray canonical(const QJsonArray &array) { return canonical(QJsonValue(array)); }
    static QByteArray canonical(const QJsonObject &object) { return canonical(QJsonValue(object)); }

    JsonWriter &begin_object();
    JsonWriter &end_object();
    JsonWriter &begin_array();
    JsonWriter &end_array();
    // Writes a member's key inside an object; the next value written is its value.
    JsonWriter &key(const QString &name);

    JsonWriter &value(const QString &text);
    JsonWriter &value(const char16_t *text) { return value(QString::fromUtf16(text)); }
    // UTF-8 literals; without this a literal would pick the bool overload.
    template<std::size_t N>
    JsonWriter &value(const char (&text)[N])
    {
        return value(QString::fromUtf8(text, int(N) - 1));
    }
    JsonWriter &value(qint64 number);
    JsonWriter &value(int number) { return value(qint64(number)); }
    JsonWriter &value(bool flag);
    JsonWriter &null();
    // Writes a whole QJsonValue; objects inside it are written with sorted keys.
    JsonWriter &value(const QJsonValue &json);

    // Shorthand for key(name).value(v).
    template<typename T>
    JsonWriter &member(const QString &name, const T &v)
    {
        key(name);
        return value(v);
    }

    // The text written so far. Complete once every opened object and array is closed.
    const QByteArray &data() const { return m_out; }
    // Hands the text written so far to `sink` and forgets it, so that long output goes out in
    // pieces rather than being held whole; writing goes on where it stopped.
    template<typename Sink>
    void flush(Sink &&sink)
    {
        sink(static_cast<const QByteArray &>(m_out));
        const int room = m_out.capacity();
        m_out.clear();
        m_out.reserve(room);
    }
    bool is_complete() const { return m_stack.isEmpty() && m_values_at_top > 0; }

    // A JSON string literal (with its quotes) in the given escaping.
    static QByteArray quoted(const QString &text, Escaping escaping);
    // The same, appended to `out`.
    static void append_quoted(QByteArray &out, QStringView text, Escaping escaping);
    // A number as JSON writes it: integral values in plain decimal, others in shortest form.
    static QByteArray number(double value);

private:
    struct Level
    {
        bool is_object = false;
        int count = 0;
        bool key_pending = false;
    };
    void before_value();
    void write_json(const QJsonValue &json);

    Escaping m_escaping;
    QByteArray m_out;
    QVector<Level> m_stack;
    int m_values_at_top = 0;
};
