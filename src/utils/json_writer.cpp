#include "utils/json_writer.h"

#include <QVariant>

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// UTF-16 order differs from code-point order only between surrogates and U+E000..U+FFFF;
// shifting those two ranges past each other makes a plain unit comparison follow code points.
inline ushort code_point_rank(ushort unit)
{
    if (unit >= 0xD800) {
        return unit >= 0xE000 ? ushort(unit - 0x800) : ushort(unit + 0x2000);
    }
    return unit;
}

bool code_point_less(const QString &a, const QString &b)
{
    const int n = std::min(a.size(), b.size());
    for (int i = 0; i < n; ++i) {
        const ushort x = code_point_rank(a.at(i).unicode());
        const ushort y = code_point_rank(b.at(i).unicode());
        if (x != y) {
            return x < y;
        }
    }
    return a.size() < b.size();
}

} // namespace

QByteArray JsonWriter::quoted(const QString &text, Escaping escaping)
{
    QByteArray out;
    append_quoted(out, text, escaping);
    return out;
}

void JsonWriter::append_quoted(QByteArray &out, QStringView text, Escaping escaping)
{
    // Written straight into the output: room for the longest form (an escape of six bytes for
    // every unit) is made first, and the unused part is cut off at the end.
    static const char hex[] = "0123456789abcdef";
    const int start = out.size();
    out.resize(start + 2 + int(text.size()) * 6);
    char *d = out.data() + start;
    const auto escape = [&d](char16_t unit) {
        *d++ = '\\';
        *d++ = 'u';
        *d++ = hex[(unit >> 12) & 0xF];
        *d++ = hex[(unit >> 8) & 0xF];
        *d++ = hex[(unit >> 4) & 0xF];
        *d++ = hex[unit & 0xF];
    };
    *d++ = '"';
    const qsizetype n = text.size();
    const QChar *p = text.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = p[i].unicode();
        if (u >= 0x80 && u < 0x800 && escaping == Escaping::Utf8) { // Arabic, first of all
            *d++ = char(0xC0 | (u >> 6));
            *d++ = char(0x80 | (u & 0x3F));
            continue;
        }
        if (u >= 0x20 && u < 0x7F) {
            if (u == '"' || u == '\\')
                *d++ = '\\';
            *d++ = char(u);
            continue;
        }
        switch (u) {
        case '\n':
            *d++ = '\\', *d++ = 'n';
            continue;
        case '\r':
            *d++ = '\\', *d++ = 'r';
            continue;
        case '\t':
            *d++ = '\\', *d++ = 't';
            continue;
        case '\b':
            *d++ = '\\', *d++ = 'b';
            continue;
        case '\f':
            *d++ = '\\', *d++ = 'f';
            continue;
        default:
            break;
        }
        if (u < 0x20 || escaping == Escaping::Ascii) {
            // Surrogate pairs come out as their two escapes, which is the form required for
            // characters above U+FFFF.
            escape(u);
        } else if (u < 0x80) {
            *d++ = char(u); // DEL
        } else if (u < 0x800) {
            *d++ = char(0xC0 | (u >> 6));
            *d++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && p[i + 1].isLowSurrogate()) {
            const char32_t c = QChar::surrogateToUcs4(u, p[++i].unicode());
            *d++ = char(0xF0 | (c >> 18));
            *d++ = char(0x80 | ((c >> 12) & 0x3F));
            *d++ = char(0x80 | ((c >> 6) & 0x3F));
            *d++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isSurrogate(u)) {
            // A lone surrogate has no UTF-8 form; keep it as an escape rather than lose it.
            escape(u);
        } else {
            *d++ = char(0xE0 | (u >> 12));
            *d++ = char(0x80 | ((u >> 6) & 0x3F));
            *d++ = char(0x80 | (u & 0x3F));
        }
    }
    *d++ = '"';
    out.resize(int(d - out.constData()));
}

QByteArray JsonWriter::number(double value)
{
    // Integers (the only numbers the program writes) are held as doubles by QJsonValue; they are
    // exact up to 2^53 and written without a fraction.
    if (std::isfinite(value) && std::trunc(value) == value
        && std::fabs(value) < 9007199254740992.0) {
        return QByteArray::number(qint64(value));
    }
    if (!std::isfinite(value)) {
        return QByteArrayLiteral("null");
    }
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

QByteArray JsonWriter::canonical(const QJsonValue &value)
{
    JsonWriter writer(Escaping::Ascii);
    writer.value(value);
    return writer.data();
}

void JsonWriter::before_value()
{
    if (m_stack.isEmpty()) {
        if (m_values_at_top > 0) {
            throw std::logic_error("JsonWriter: more than one value at the top level");
        }
        ++m_values_at_top;
        return;
    }
    Level &level = m_stack.last();
    if (level.is_object) {
        if (!level.key_pending) {
            throw std::logic_error("JsonWriter: value inside an object without a key");
        }
        level.key_pending = false;
        return;
    }
    if (level.count++ > 0) {
        m_out += ", ";
    }
}

JsonWriter &JsonWriter::key(const QString &name)
{
    if (m_stack.isEmpty() || !m_stack.last().is_object || m_stack.last().key_pending) {
        throw std::logic_error("JsonWriter: key outside an object or without a value");
    }
    Level &level = m_stack.last();
    if (level.count++ > 0) {
        m_out += ", ";
    }
    append_quoted(m_out, name, m_escaping);
    m_out += ": ";
    level.key_pending = true;
    return *this;
}

JsonWriter &JsonWriter::begin_object()
{
    before_value();
    m_out += '{';
    m_stack.append(Level{true, 0, false});
    return *this;
}

JsonWriter &JsonWriter::end_object()
{
    if (m_stack.isEmpty() || !m_stack.last().is_object || m_stack.last().key_pending) {
        throw std::logic_error("JsonWriter: end_object without a matching open object");
    }
    m_stack.removeLast();
    m_out += '}';
    return *this;
}

JsonWriter &JsonWriter::begin_array()
{
    before_value();
    m_out += '[';
    m_stack.append(Level{false, 0, false});
    return *this;
}

JsonWriter &JsonWriter::end_array()
{
    if (m_stack.isEmpty() || m_stack.last().is_object) {
        throw std::logic_error("JsonWriter: end_array without a matching open array");
    }
    m_stack.removeLast();
    m_out += ']';
    return *this;
}

JsonWriter &JsonWriter::value(const QString &text)
{
    before_value();
    append_quoted(m_out, text, m_escaping);
    return *this;
}

JsonWriter &JsonWriter::value(qint64 number)
{
    before_value();
    m_out += QByteArray::number(number);
    return *this;
}

JsonWriter &JsonWriter::value(bool flag)
{
    before_value();
    m_out += flag ? "true" : "false";
    return *this;
}

JsonWriter &JsonWriter::null()
{
    before_value();
    m_out += "null";
    return *this;
}

JsonWriter &JsonWriter::value(const QJsonValue &json)
{
    write_json(json);
    return *this;
}

void JsonWriter::write_json(const QJsonValue &json)
{
    switch (json.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        null();
        break;
    case QJsonValue::Bool:
        value(json.toBool());
        break;
    case QJsonValue::Double: {
        before_value();
        // A whole number read from JSON text is kept as a 64-bit integer; beyond 2^53 its
        // double would change it.
        const QVariant exact = json.toVariant();
        if (exact.userType() == QMetaType::LongLong)
            m_out += QByteArray::number(exact.toLongLong());
        else
            m_out += number(json.toDouble());
        break;
    }
    case QJsonValue::String:
        value(json.toString());
        break;
    case QJsonValue::Array: {
        begin_array();
        const QJsonArray array = json.toArray();
        for (const QJsonValue &item : array) {
            write_json(item);
        }
        end_array();
        break;
    }
    case QJsonValue::Object: {
        // Members are taken through the iterator: a lookup by name misses keys that hold a NUL.
        const QJsonObject object = json.toObject();
        QVector<QPair<QString, QJsonValue>> members;
        members.reserve(object.size());
        for (auto it = object.begin(); it != object.end(); ++it)
            members.append({it.key(), it.value()});
        std::stable_sort(members.begin(), members.end(), [](const auto &a, const auto &b) {
            return code_point_less(a.first, b.first);
        });
        begin_object();
        for (int i = 0; i < members.size(); ++i) {
            // Qt orders keys that hold lone surrogates inconsistently while it reads, so an
            // object read from text can hold one key twice. A key is written once, with the
            // last of its values, as a reader takes it when a key comes twice.
            if (i + 1 < members.size() && members[i + 1].first == members[i].first)
                continue;
            key(members[i].first);
            write_json(members[i].second);
        }
        end_object();
        break;
    }
    }
}
