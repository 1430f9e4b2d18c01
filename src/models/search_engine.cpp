/*
 * Loads the chapter names and the text in two scripts, then answers lookups and builds result
 * rows. Loading uses an image file when load_image accepts it, and otherwise parses the text files
 * into shared storage and derives the normalized forms; both ways end in finish_load, which
 * computes verse counts, the surah range and the link between the scripts' positions. The searches
 * here make their rows through build_row, which looks a verse up in each script by surah and ayah.
 */
#include "models/search_engine.h"

#include "models/arabic_normalizer.h"
#include "models/corpus_error.h"
#include "models/highlighter.h"
#include "utils/utf8.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

const QString kChaptersName = QStringLiteral("../resources/quran_text/chapters.txt");
const QString kResourcesPrefix = QStringLiteral("../resources/");
const QString kUthmaniName = QStringLiteral("quran_text/uthmani.txt");
const QString kSimplifiedName = QStringLiteral("quran_text/simplified.txt");
const QString kImageName = QStringLiteral("../resources/quran_text/corpus.image");
// Verses shown on each side of the one asked for, so at most 12 + 1 + 12 = 25 rows.
constexpr int kContextWidth = 12;

// Calls line(QStringView) for every line of a UTF-8 file, without the byte-order mark. CRLF, CR
// and LF end a line; the break that ends the last line opens no new one. Throws
// std::runtime_error with the reason when the file cannot be read or is not UTF-8 text.
//
// The file is mapped rather than read, and each line is decoded on its own into one reused
// buffer: no copy of the whole file is made, and the only memory the text takes is that of the
// strings kept from it.
template<typename Line>
void read_lines(const QString &path, Line line)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());
    QByteArray copy;
    qint64 size = file.size();
    // An empty file is not mapped; it goes through readAll below and ends up with size 0, which
    // yields no lines.
    const uchar *mapped = size > 0 ? file.map(0, size) : nullptr;
    const char *data = reinterpret_cast<const char *>(mapped);
    if (!mapped) { // not a plain file
        copy = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw std::runtime_error(file.errorString().toStdString());
        data = copy.constData();
        size = copy.size();
    }

    qint64 start = size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    QString decoded;
    const auto take = [&](qint64 from, qint64 to) {
        // A result of zero or more means the bytes could not be decoded; success is negative.
        if (utf8::decode(data + from, to - from, decoded) >= 0)
            throw std::runtime_error("the file is not valid UTF-8 text");
        // The view points into the reused buffer and is overwritten by the next line, so the
        // callback must copy what it keeps.
        line(QStringView(decoded));
    };
    // One carriage return anywhere sends the whole file to the slower loop that knows all three
    // line ends.
    const char *cr
        = static_cast<const char *>(std::memchr(data + start, '\r', size_t(size - start)));
    if (!cr) {
        // Line feeds only (the shipped files).
        while (start < size) {
            const auto *lf
                = static_cast<const char *>(std::memchr(data + start, '\n', size_t(size - start)));
            const qint64 end = lf ? lf - data : size;
            take(start, end);
            // Without a further line feed, end is size and start becomes size + 1, which ends the
            // loop. A file that ends in a line feed leaves start at size, so no empty last line is
            // reported.
            start = end + 1;
        }
        return;
    }
    for (qint64 i = start; i < size; ++i) {
        if (data[i] != '\n' && data[i] != '\r')
            continue;
        take(start, i);
        // In "a\r\nb" the line "a" is taken at the carriage return and the line feed is stepped
        // over, so the pair does not yield an empty line.
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        take(start, size);
}

// A decimal integer with optional surrounding blanks and sign; any decimal digits count.
std::optional<int> parse_int(QStringView field)
{
    field = field.trimmed();
    bool negative = false;
    if (!field.isEmpty()
        && (field.front() == QLatin1Char('-') || field.front() == QLatin1Char('+'))) {
        negative = field.front() == QLatin1Char('-');
        field = field.mid(1);
    }
    // Nine digits at most keep the value within int: 999,999,999 is below 2,147,483,647. A sign
    // with nothing after it is refused as well.
    if (field.isEmpty() || field.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const QChar c : field) {
        const int digit = c.digitValue();
        // The category is checked too because characters such as a superscript two have a digit
        // value without being decimal digits.
        if (digit < 0 || c.category() != QChar::Number_DecimalDigit)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

QString wrap_context(const QString &text)
{
    return SearchEngine::context_span_open() + text + QStringLiteral("</span>");
}

} // namespace

int SearchEngine::VerseMap::find(int surah, int ayah) const
{
    if (surah >= 0 && surah < kTableSurahs && ayah >= 0 && ayah < kTableAyahs) {
        // Rows grow only as far as the highest ayah inserted, so both sizes are checked before the
        // table is read.
        if (size_t(surah) >= m_table.size() || size_t(ayah) >= m_table[size_t(surah)].size())
            return -1;
        // The table holds position + 1, so the zeros that resize fills in mean "no verse" and come
        // out as -1; the first verse is stored as 1 and comes out as 0.
        return m_table[size_t(surah)][size_t(ayah)] - 1;
    }
    return m_others.value(key(surah, ayah), -1);
}

QString SearchEngine::VerseMap::text_or_empty(int surah, int ayah) const
{
    const int i = find(surah, ayah);
    return i < 0 ? QString() : text(i).toString();
}

void SearchEngine::VerseMap::insert(int surah, int ayah, int start, int length)
{
    const int i = find(surah, ayah);
    // A repeated reference is pointed at its new text; the units of the old one stay in the
    // storage without a verse referring to them.
    if (i >= 0) {
        // A later line replaces the verse but keeps its first position.
        starts[i] = start;
        lengths[i] = length;
        return;
    }
    // The index the new verse will have, so it must be read before the appends below.
    const int position = surahs.size();
    if (surah >= 0 && surah < kTableSurahs && ayah >= 0 && ayah < kTableAyahs) {
        if (size_t(surah) >= m_table.size())
            m_table.resize(size_t(surah) + 1);
        std::vector<int> &ayahs_of_surah = m_table[size_t(surah)];
        if (size_t(ayah) >= ayahs_of_surah.size())
            ayahs_of_surah.resize(size_t(ayah) + 1, 0);
        ayahs_of_surah[size_t(ayah)] = position + 1;
    } else {
        m_others.insert(key(surah, ayah), position);
    }
    // The four arrays run in parallel, one entry a verse, and must grow together.
    surahs.append(surah);
    ayahs.append(ayah);
    starts.append(start);
    lengths.append(length);
}

SearchEngine::SearchEngine() : SearchEngine(ResourceLayout::of_running_program()) { }

SearchEngine::SearchEngine(const ResourceLayout &layout)
    : SearchEngine(
        CorpusFiles{layout.resolve(kChaptersName), layout.resolve(kResourcesPrefix + kUthmaniName),
                    layout.resolve(kResourcesPrefix + kSimplifiedName), layout.resolve(kImageName)},
        layout)
{
}

SearchEngine::SearchEngine(const CorpusFiles &files, const ResourceLayout &layout)
    : m_layout(layout), m_files(files)
{
    load(files);
}

// Takes all the files from one folder and treats that folder as an installed resource folder when
// other names are resolved.
SearchEngine SearchEngine::from_folder(const QString &folder)
{
    const QString base = folder + QLatin1Char('/');
    return SearchEngine(
        CorpusFiles{base + QStringLiteral("chapters.txt"), base + QStringLiteral("uthmani.txt"),
                    base + QStringLiteral("simplified.txt"), base + QStringLiteral("corpus.image")},
        ResourceLayout::installed_at(folder));
}

void SearchEngine::load(const CorpusFiles &files)
{
    // An empty image name turns the image off. When the image is not taken, loading goes on with
    // the text files.
    if (!files.image.isEmpty() && load_image(files)) {
        finish_load();
        return;
    }
    try {
        _chapters.reserve(114);
        // The line's place is the surah's number, so a blank line is kept as an empty name;
        // dropping it would shift every name after it.
        read_lines(files.chapters,
                   [this](QStringView line) { _chapters.append(line.trimmed().toString()); });
    } catch (const std::exception &e) {
        throw CorpusError(QStringLiteral("Could not load chapters: ")
                          + QString::fromStdString(e.what()));
    }
    _uthmani = load_verses(files.uthmani, kUthmaniName, m_storage->uthmani);
    // Set after loading because appending to the storage can move its buffer. The storage must not
    // change from here on, or the pointer dangles.
    _uthmani.units = m_storage->uthmani.constData();
    _simplified = load_verses(files.simplified, kSimplifiedName, m_storage->simplified);
    _simplified.units = m_storage->simplified.constData();
    prepare_search_forms();
    finish_load();
}

void SearchEngine::finish_load()
{
    for (int i = 0; i < _uthmani.size(); ++i) {
        // The count is the highest ayah number, not the number of lines: ayahs 1, 2 and 4 give 4.
        // It comes from the Uthmani text alone.
        int &count = _verse_counts[_uthmani.surahs[i]];
        count = qMax(count, _uthmani.ayahs[i]);
    }
    // With no verses there is no smallest or largest element to dereference.
    if (!_verse_counts.isEmpty()) {
        const QList<int> surahs = _verse_counts.keys();
        m_min_surah = *std::min_element(surahs.begin(), surahs.end());
        m_max_surah = *std::max_element(surahs.begin(), surahs.end());
    }
    const int n = _simplified.size();
    m_uthmani_position.resize(n);
    // For each simplified position this gives the Uthmani position of the same verse, or -1 when
    // that script lacks it, so the two files may differ in order.
    for (int i = 0; i < n; ++i)
        m_uthmani_position[i] = _uthmani.find(_simplified.surahs[i], _simplified.ayahs[i]);
}

SearchEngine::VerseMap SearchEngine::load_verses(const QString &path, const QString &name,
                                                 QString &storage)
{
    VerseMap map;
    map.starts.reserve(6236);
    map.lengths.reserve(6236);
    map.surahs.reserve(6236);
    map.ayahs.reserve(6236);
    const auto take = [&map, &storage](QStringView raw) {
        const QStringView line = raw.trimmed();
        // A line is "surah|ayah|text". In "2|255|..." the bars are at 1 and 5, so the ayah is the
        // 5 - 1 - 1 = 3 characters from 2 on. Lines without two bars or with something other than
        // integers are skipped silently.
        const qsizetype first_bar = line.indexOf(QLatin1Char('|'));
        const qsizetype second_bar
            = first_bar < 0 ? -1 : line.indexOf(QLatin1Char('|'), first_bar + 1);
        if (second_bar < 0)
            return;
        const std::optional<int> surah = parse_int(line.left(first_bar));
        const std::optional<int> ayah
            = parse_int(line.mid(first_bar + 1, second_bar - first_bar - 1));
        if (!surah || !ayah)
            return;
        // Further bars belong to the text.
        const QStringView text = line.mid(second_bar + 1);
        // The verse starts where the storage ends now, so it must be recorded before its text is
        // appended.
        map.insert(*surah, *ayah, storage.size(), int(text.size()));
        storage.append(text);
    };
    try {
        read_lines(path, take);
    } catch (const std::exception &e) {
        throw CorpusError(QStringLiteral("Could not load ") + name + QStringLiteral(": ")
                          + QString::fromStdString(e.what()));
    }
    return map;
}

void SearchEngine::prepare_search_forms()
{
    const int n = _simplified.size();
    QString &normalized = m_storage->normalized;
    QString &hamza = m_storage->hamza;
    normalized.reserve(m_storage->simplified.size());
    hamza.reserve(m_storage->simplified.size());
    // One entry more than there are verses: verse i ends where i + 1 starts, and the last entry
    // closes the last verse. If the first form takes 30 units, the starts begin 0, 30.
    m_normalized_start.resize(n + 1);
    m_hamza_start.resize(n + 1);
    std::u16string form;
    for (int i = 0; i < n; ++i) {
        m_normalized_start[i] = normalized.size();
        // The buffer is reused for both forms, so each is appended to its storage before the next
        // call overwrites it.
        ArabicNormalizer::normalize_into(_simplified.text(i), false, form);
        normalized.append(reinterpret_cast<const QChar *>(form.data()), int(form.size()));
        m_hamza_start[i] = hamza.size();
        ArabicNormalizer::normalize_into(_simplified.text(i), true, form);
        hamza.append(reinterpret_cast<const QChar *>(form.data()), int(form.size()));
    }
    m_normalized_start[n] = normalized.size();
    m_hamza_start[n] = hamza.size();
    // Taken once both strings are complete, since an append may move their buffers.
    m_normalized_units = normalized.constData();
    m_hamza_units = hamza.constData();
}

std::optional<QString> SearchEngine::get_verse(int surah, int ayah, const QString &version) const
{
    // Any version other than "uthmani" reads the simplified text.
    const VerseMap &map = version == QLatin1String("uthmani") ? _uthmani : _simplified;
    const int i = map.find(surah, ayah);
    if (i < 0)
        return std::nullopt;
    return map.text(i).toString();
}

QString SearchEngine::get_chapter_name(int surah) const
{
    if (surah >= 1 && surah <= _chapters.size())
        return _chapters.at(surah - 1);
    return QStringLiteral("Unknown Chapter");
}

int SearchEngine::get_verse_count(int surah) const
{
    return _verse_counts.value(surah, 0);
}

std::pair<int, int> SearchEngine::get_surah_range() const
{
    return {m_min_surah, m_max_surah};
}

std::pair<bool, QString> SearchEngine::validate_reference(int surah, std::optional<int> ayah) const
{
    const auto [min_surah, max_surah] = get_surah_range();
    if (_verse_counts.isEmpty() || surah < min_surah || surah > max_surah)
        return {false,
                QStringLiteral("Invalid surah number. Must be between %1-%2")
                    .arg(min_surah)
                    .arg(max_surah)};
    // Without an ayah only the surah is checked; with one, it must lie between 1 and the highest
    // ayah of that surah.
    if (ayah) {
        const int max_ayah = get_verse_count(surah);
        if (*ayah < 1 || *ayah > max_ayah)
            return {
                false,
                QStringLiteral("Invalid ayah for surah %1. Must be 1-%2").arg(surah).arg(max_ayah)};
    }
    return {true, QString()};
}

// The highlight words prepared once for a whole search instead of once a row. The two lists share
// their index: entry w of each belongs to the same word.
struct SearchEngine::PermanentWords
{
    explicit PermanentWords(const QStringList &words)
    {
        for (const QString &word : words) {
            normalized.append(_normalize_text(word));
            highlighters.emplace_back(word);
        }
    }
    QVector<QString> normalized;
    std::vector<Highlighter> highlighters;
};

VerseResult SearchEngine::build_row(int surah, int ayah, PermanentWords &words) const
{
    VerseResult row;
    row.surah = surah;
    row.ayah = ayah;
    row.text_uthmani = _uthmani.text_or_empty(surah, ayah);
    const int index = _simplified.find(surah, ayah);
    row.text_simplified = index < 0 ? QString() : _simplified.text(index).toString();
    // Every word is tested against the plain text, but marks on top of the earlier words.
    const QStringView comparison = index < 0 ? QStringView() : normalized(index, false);
    for (int w = 0; w < words.normalized.size(); ++w) {
        // The simplified verse's normalized form decides for both scripts, so the Uthmani text is
        // marked only for words found there.
        if (!comparison.contains(words.normalized.at(w)))
            continue;
        row.text_simplified = words.highlighters[size_t(w)].apply(row.text_simplified);
        row.text_uthmani = words.highlighters[size_t(w)].apply(row.text_uthmani);
    }
    row.chapter = get_chapter_name(surah);
    return row;
}

VerseResults SearchEngine::search_by_surah(int surah, const QStringList &highlight_words) const
{
    VerseResults rows;
    const int count = get_verse_count(surah);
    rows.reserve(count);
    PermanentWords words(highlight_words);
    // An ayah number the text leaves out still gets a row, with empty texts.
    for (int ayah = 1; ayah <= count; ++ayah)
        rows.append(build_row(surah, ayah, words));
    return rows;
}

VerseResults SearchEngine::search_by_surah_ayah(int surah, int first, std::optional<int> last,
                                                const QStringList &highlight_words) const
{
    const int end = last.value_or(first);
    VerseResults rows;
    if (first > end)
        return rows;
    // A huge range does not claim its memory up front; past 1000 rows the list grows as needed.
    rows.reserve(qMin(end - first + 1, 1000));
    PermanentWords words(highlight_words);
    // The 64-bit counter lets the loop end even when the last ayah is the largest int, where an
    // int would overflow on the final increment.
    for (qint64 ayah = first; ayah <= end; ++ayah)
        rows.append(build_row(surah, int(ayah), words));
    return rows;
}

VerseResults SearchEngine::search_by_range(const VerseSpan &range,
                                           const QStringList &highlight_words) const
{
    // Positions refer to the simplified text, whose arrays turn them back into surah and ayah
    // below.
    const QVector<int> positions = positions_of(range);
    VerseResults rows;
    rows.reserve(positions.size());
    PermanentWords words(highlight_words);
    for (const int i : positions)
        rows.append(build_row(_simplified.surahs.at(i), _simplified.ayahs.at(i), words));
    return rows;
}

VerseResults SearchEngine::get_ayah_with_context(int surah, int ayah) const
{
    VerseResults rows;
    if (!validate_reference(surah, ayah).first)
        return rows;
    // Clamped to the surah: ayah 5 of 7 gives max(1, -7) = 1 to min(7, 17) = 7.
    const int first = qMax(1, ayah - kContextWidth);
    const int last = qMin(get_verse_count(surah), ayah + kContextWidth);
    PermanentWords none({});
    for (int a = first; a <= last; ++a) {
        VerseResult row = build_row(surah, a, none);
        // Only the verse asked for gets the coloured span; its neighbours stay plain because no
        // highlight words are passed.
        if (a == ayah) {
            row.text_simplified = wrap_context(row.text_simplified);
            row.text_uthmani = wrap_context(row.text_uthmani);
        }
        rows.append(row);
    }
    return rows;
}

QString SearchEngine::context_span_open()
{
    return QStringLiteral("<span style=\"background: #F7E7A0; color: #000000; padding: 5px; "
                          "border-radius: 5px;\">");
}
