// The prepared image of the corpus: the loaded texts, their normalized forms and the verse order
// written once at build time, so that a start maps one file instead of decoding and normalizing
// two megabytes of text. The image names the content of the three text files it was made from;
// when any of them differs (or the image is missing, damaged or from another version), the text
// files are read as usual.
#include "models/search_engine.h"

#include "models/corpus_error.h"

#include <QSaveFile>

#include <algorithm>
#include <cstring>

namespace {

constexpr char kMagic[8] = {'N', 'U', 'R', 'V', 'I', 'M', 'G', '\n'};
constexpr quint32 kVersion = 2;
constexpr quint32 kByteOrder = 0x01020304;

struct Header
{
    char magic[8];
    quint32 version;
    quint32 byte_order;
    quint64 sizes[3]; // chapters, Uthmani, simplified
    quint64 hashes[3];
};

// A hash of a file's bytes that changes with any edit (not meant to resist forgery). It is
// taken at every start, so it runs four independent lanes over 32-byte blocks: one chain of
// multiplications would wait on itself for every word.
quint64 content_hash(const uchar *data, qint64 size)
{
    constexpr quint64 kMul = 0xFF51AFD7ED558CCDULL;
    quint64 lanes[4] = {0x9E3779B97F4A7C15ULL ^ quint64(size), 0xC2B2AE3D27D4EB4FULL,
                        0x165667B19E3779F9ULL, 0x27D4EB2F165667C5ULL};
    const auto mix = [](quint64 &h, quint64 word) {
        h = (h ^ word) * kMul;
        h ^= h >> 32;
    };
    qint64 i = 0;
    for (; i + 32 <= size; i += 32) {
        quint64 words[4];
        std::memcpy(words, data + i, 32);
        for (int k = 0; k < 4; ++k)
            mix(lanes[k], words[k]);
    }
    quint64 h = lanes[0];
    for (int k = 1; k < 4; ++k)
        mix(h, lanes[k]);
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, 8);
        mix(h, word);
    }
    quint64 tail = 0;
    std::memcpy(&tail, data + i, size_t(size - i));
    mix(h, tail);
    return h;
}

// The size and hash of each text file; false when one cannot be read.
bool fingerprint(const SearchEngine::CorpusFiles &files, Header &header)
{
    const QString paths[3] = {files.chapters, files.uthmani, files.simplified};
    for (int k = 0; k < 3; ++k) {
        QFile file(paths[k]);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const qint64 size = file.size();
        QByteArray copy;
        const uchar *data = size > 0 ? file.map(0, size) : nullptr;
        if (!data) {
            copy = file.readAll();
            data = reinterpret_cast<const uchar *>(copy.constData());
        }
        header.sizes[k] = quint64(size);
        header.hashes[k] = content_hash(data, size);
    }
    return true;
}

// Writes arrays with their length in front, each padded to four bytes.
class ImageWriter
{
public:
    void ints(const QVector<int> &values)
    {
        put_count(values.size());
        m_out.append(reinterpret_cast<const char *>(values.constData()),
                     values.size() * int(sizeof(int)));
    }
    void units(QStringView text)
    {
        put_count(int(text.size()));
        m_out.append(reinterpret_cast<const char *>(text.data()), int(text.size()) * 2);
        if (text.size() % 2)
            m_out.append(2, '\0');
    }
    void raw(const void *data, int size) { m_out.append(static_cast<const char *>(data), size); }
    const QByteArray &data() const { return m_out; }

private:
    void put_count(int n)
    {
        const quint32 count = quint32(n);
        raw(&count, 4);
    }
    QByteArray m_out;
};

// Reads the arrays back, refusing anything that runs past the end.
class ImageReader
{
public:
    ImageReader(const uchar *data, qint64 size) : m_data(data), m_size(size) { }
    bool ints(QVector<int> &values)
    {
        quint32 n = 0;
        if (!count(n, 4))
            return false;
        values.resize(int(n));
        std::memcpy(values.data(), m_data + m_at, size_t(n) * 4);
        m_at += qint64(n) * 4;
        return true;
    }
    bool units(const QChar *&text, int &size)
    {
        quint32 n = 0;
        if (!count(n, 2))
            return false;
        text = reinterpret_cast<const QChar *>(m_data + m_at);
        size = int(n);
        m_at += (qint64(n) * 2 + 3) / 4 * 4;
        return m_at <= m_size;
    }

private:
    bool count(quint32 &n, int item)
    {
        if (m_at + 4 > m_size)
            return false;
        std::memcpy(&n, m_data + m_at, 4);
        m_at += 4;
        return n <= 0x7FFFFFFF / 4 && m_at + qint64(n) * item <= m_size;
    }
    const uchar *m_data;
    qint64 m_size;
    qint64 m_at = 0;
};

// Every text lies inside its block.
bool spans_fit(const QVector<int> &starts, const QVector<int> &lengths, int units)
{
    if (starts.size() != lengths.size())
        return false;
    for (int i = 0; i < starts.size(); ++i) {
        if (starts[i] < 0 || lengths[i] < 0 || qint64(starts[i]) + lengths[i] > units)
            return false;
    }
    return true;
}

// One start a verse and the end of the last, never going back, inside the block.
bool starts_fit(const QVector<int> &starts, int verses, int units)
{
    if (starts.size() != verses + 1 || starts.first() < 0 || starts.last() > units)
        return false;
    return std::is_sorted(starts.begin(), starts.end());
}

} // namespace

void SearchEngine::save_image(const QString &path) const
{
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kVersion;
    header.byte_order = kByteOrder;
    if (!fingerprint(m_files, header))
        throw CorpusError(QStringLiteral("Could not read the text files for the image"));

    ImageWriter out;
    out.raw(&header, sizeof header);
    QString chapters;
    QVector<int> chapter_starts;
    QVector<int> chapter_lengths;
    for (const QString &name : _chapters) {
        chapter_starts << chapters.size();
        chapter_lengths << name.size();
        chapters += name;
    }
    out.ints(chapter_starts);
    out.ints(chapter_lengths);
    out.units(chapters);
    for (const VerseMap *map : {&_uthmani, &_simplified}) {
        // The texts in map order, each once (a replaced line leaves its old text behind).
        QString units;
        QVector<int> starts;
        for (int i = 0; i < map->size(); ++i) {
            starts << units.size();
            units += map->text(i);
        }
        out.ints(map->surahs);
        out.ints(map->ayahs);
        out.ints(starts);
        out.ints(map->lengths);
        out.units(units);
    }
    const int n = _simplified.size();
    out.units(QStringView(m_normalized_units, m_normalized_start.value(n)));
    out.ints(m_normalized_start);
    out.units(QStringView(m_hamza_units, m_hamza_start.value(n)));
    out.ints(m_hamza_start);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out.data()) != out.data().size()
        || !file.commit())
        throw CorpusError(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()));
}

bool SearchEngine::load_image(const CorpusFiles &files)
{
    auto image = std::make_unique<QFile>(files.image);
    if (!image->open(QIODevice::ReadOnly) || image->size() < qint64(sizeof(Header)))
        return false;
    const qint64 size = image->size();
    const uchar *data = image->map(0, size);
    if (!data)
        return false;
    Header header;
    std::memcpy(&header, data, sizeof header);
    Header expected{};
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kVersion
        || header.byte_order != kByteOrder || !fingerprint(files, expected)
        || std::memcmp(header.sizes, expected.sizes, sizeof header.sizes) != 0
        || std::memcmp(header.hashes, expected.hashes, sizeof header.hashes) != 0)
        return false;

    ImageReader in(data + sizeof header, size - qint64(sizeof header));
    QVector<int> chapter_starts;
    QVector<int> chapter_lengths;
    const QChar *chapter_units = nullptr;
    int chapter_size = 0;
    if (!in.ints(chapter_starts) || !in.ints(chapter_lengths)
        || !in.units(chapter_units, chapter_size)
        || !spans_fit(chapter_starts, chapter_lengths, chapter_size))
        return false;
    VerseMap maps[2];
    for (VerseMap &map : maps) {
        QVector<int> surahs;
        QVector<int> ayahs;
        QVector<int> starts;
        QVector<int> lengths;
        int units = 0;
        if (!in.ints(surahs) || !in.ints(ayahs) || !in.ints(starts) || !in.ints(lengths)
            || !in.units(map.units, units) || surahs.size() != ayahs.size()
            || surahs.size() != starts.size() || !spans_fit(starts, lengths, units))
            return false;
        for (int i = 0; i < surahs.size(); ++i)
            map.insert(surahs[i], ayahs[i], starts[i], lengths[i]);
        if (map.size() != surahs.size())
            return false; // the same verse twice: not an image this program wrote
    }
    int normalized_size = 0;
    int hamza_size = 0;
    const int n = maps[1].size();
    if (!in.units(m_normalized_units, normalized_size) || !in.ints(m_normalized_start)
        || !starts_fit(m_normalized_start, n, normalized_size)
        || !in.units(m_hamza_units, hamza_size) || !in.ints(m_hamza_start)
        || !starts_fit(m_hamza_start, n, hamza_size))
        return false;

    _chapters.reserve(chapter_starts.size());
    for (int i = 0; i < chapter_starts.size(); ++i)
        _chapters << QString(chapter_units + chapter_starts[i], chapter_lengths[i]);
    _uthmani = std::move(maps[0]);
    _simplified = std::move(maps[1]);
    m_storage->image = std::move(image);
    return true;
}
