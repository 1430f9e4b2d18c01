#pragma once

#include <QByteArray>
#include <QVector>

#include <optional>

#include <zlib.h>

// Builds ZIP files byte by byte, so that a test can hand the reader what no sound writer makes:
// doubled names, sizes that lie, compressed streams far larger than they claim.
namespace raw_zip {

struct Entry
{
    QByteArray name;
    QByteArray data; // stored as given (already deflated when method is 8)
    quint16 method = 0; // 0 stored, 8 deflated
    // What the headers declare; by default the truth.
    std::optional<quint32> declared_size = std::nullopt;
    std::optional<quint32> crc = std::nullopt;
};

inline void put16(QByteArray &out, quint32 value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

inline void put32(QByteArray &out, quint32 value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

inline quint32 crc_of(const QByteArray &data)
{
    return quint32(crc32(0L, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
}

// Raw deflate of `size` zero bytes, made in pieces so that the zeros never sit in memory.
inline QByteArray deflated_zeros(qint64 size)
{
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    QByteArray zeros(1 << 20, '\0');
    QByteArray out;
    char buffer[1 << 16];
    qint64 left = size;
    int flush = Z_NO_FLUSH;
    do {
        const qint64 piece = qMin<qint64>(left, zeros.size());
        stream.next_in = reinterpret_cast<Bytef *>(zeros.data());
        stream.avail_in = uInt(piece);
        left -= piece;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef *>(buffer);
            stream.avail_out = sizeof buffer;
            deflate(&stream, flush);
            out.append(buffer, int(sizeof buffer - stream.avail_out));
        } while (stream.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&stream);
    return out;
}

// Raw deflate of the given bytes.
inline QByteArray deflated(const QByteArray &data)
{
    // qCompress gives a 4-byte length, then a zlib stream: a 2-byte header, the raw deflate
    // data and a 4-byte checksum.
    const QByteArray zlib = qCompress(data, 9);
    return zlib.mid(6, zlib.size() - 10);
}

// The whole archive; `uncompressed_crcs` gives the CRC of what a deflated entry inflates to.
inline QByteArray build(const QVector<Entry> &entries,
                        const QVector<quint32> &uncompressed_crcs = {})
{
    QByteArray out;
    QByteArray central;
    for (int i = 0; i < entries.size(); ++i) {
        const Entry &entry = entries.at(i);
        const quint32 offset = quint32(out.size());
        const quint32 crc = entry.crc.value_or(
            i < uncompressed_crcs.size() ? uncompressed_crcs.at(i) : crc_of(entry.data));
        const quint32 size = entry.declared_size.value_or(quint32(entry.data.size()));
        const auto header = [&](QByteArray &to, bool is_central) {
            put32(to, is_central ? 0x02014b50 : 0x04034b50);
            if (is_central)
                put16(to, 20); // made by
            put16(to, 20); // needed
            put16(to, 0x0800); // UTF-8 names
            put16(to, entry.method);
            put16(to, 0); // time
            put16(to, 0x21); // 1980-01-01
            put32(to, crc);
            put32(to, quint32(entry.data.size()));
            put32(to, size);
            put16(to, quint32(entry.name.size()));
            put16(to, 0); // extra
            if (is_central) {
                put16(to, 0); // comment
                put16(to, 0); // disk
                put16(to, 0); // internal attributes
                put32(to, 0); // external attributes
                put32(to, offset);
            }
            to += entry.name;
        };
        header(out, false);
        out += entry.data;
        header(central, true);
    }
    const quint32 central_offset = quint32(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint32(entries.size()));
    put16(out, quint32(entries.size()));
    put32(out, quint32(central.size()));
    put32(out, central_offset);
    put16(out, 0);
    return out;
}

} // namespace raw_zip
