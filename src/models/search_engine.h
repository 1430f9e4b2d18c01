#pragma once

#include "models/highlighter.h"
#include "models/resource_layout.h"
#include "models/search_params.h"
#include "models/verse_result.h"
#include "models/verse_span.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The text of the Quran in both scripts, kept in memory for the whole run, and everything asked
// of it: lookups, listings, text search, highlighting and the word list. Read-only after
// construction, so the search thread and the GUI thread share one instance without locks.
class SearchEngine
{
public:
    // The three corpus files. Failure texts name them by their fixed relative names.
    struct CorpusFiles
    {
        QString chapters;
        QString uthmani;
        QString simplified;
        // The prepared image of the three, made at build time (see save_image); read instead
        // of them while it matches their content, else they are read.
        QString image;
    };

    struct SearchResult
    {
        VerseResults rows;
        qint64 total = 0; // occurrences in the simplified text of the returned verses
        QVector<int> occurrences; // of each row, in the same order
    };

    // Reads the corpus of the running program. Throws CorpusError.
    SearchEngine();
    // Reads the corpus of the given layout (tests build small fixture trees). Throws CorpusError.
    explicit SearchEngine(const ResourceLayout &layout);
    // Reads the three files of a folder (chapters.txt, uthmani.txt, simplified.txt); resources
    // such as the word cache resolve against the folder as an installed layout.
    static SearchEngine from_folder(const QString &folder);
    static ResourceLayout development_layout(const QString &tree_root)
    {
        return ResourceLayout::development_at(tree_root);
    }

    SearchEngine(SearchEngine &&) = default;
    SearchEngine &operator=(SearchEngine &&) = default;
    SearchEngine(const SearchEngine &) = delete;
    SearchEngine &operator=(const SearchEngine &) = delete;

    // Writes the prepared image of the loaded text: the texts as UTF-16, their normalized forms
    // and the verse order, with a fingerprint of the three files it was made from. Throws
    // CorpusError when it cannot be written.
    void save_image(const QString &path) const;

    // Resolves a resource name by the engine's rule (see ResourceLayout).
    QString resource_path(const QString &name) const { return m_layout.resolve(name); }
    const ResourceLayout &layout() const { return m_layout; }

    // Lookups
    std::optional<QString> get_verse(int surah, int ayah,
                                     const QString &version = QStringLiteral("simplified")) const;
    const QStringList &get_chapters_names() const { return _chapters; }
    QString get_chapter_name(int surah) const;
    int get_verse_count(int surah) const;
    std::pair<int, int> get_surah_range() const;
    std::pair<bool, QString> validate_reference(int surah, std::optional<int> ayah = {}) const;

    // Listings, in ascending ayah order
    VerseResults search_by_surah(int surah, const QStringList &highlight_words = {}) const;
    VerseResults search_by_surah_ayah(int surah, int first, std::optional<int> last = {},
                                      const QStringList &highlight_words = {}) const;
    VerseResults get_ayah_with_context(int surah, int ayah) const;
    // The verses of a range as one listing across surah boundaries (a juz, a page...); verses
    // the text does not hold are left out.
    VerseResults search_by_range(const VerseSpan &range,
                                 const QStringList &highlight_words = {}) const;

    // Text search over the simplified text
    SearchResult search_verses(const QString &query, const QStringList &highlight_words = {}) const;
    SearchResult search_in_surah(const QString &query, int surah,
                                 const QStringList &highlight_words = {}) const;

    // The same search with its rows built one at a time, when asked for: the matching verses
    // and the total are known at once, and output written out row by row never holds them all.
    class PendingRows
    {
    public:
        qint64 total() const { return m_total; }
        int size() const { return m_matching.size(); }
        VerseResult row(int i);
        // The verse of row i, without building the row.
        VerseRef verse(int i) const;
        // The occurrences in row i, known with the match: the counts per row add up to total().
        int occurrences(int i) const { return m_occurrences.at(i); }
        const QVector<int> &occurrences() const { return m_occurrences; }

    private:
        friend class SearchEngine;
        PendingRows(const SearchEngine &engine, const QString &query);
        const SearchEngine *m_engine;
        Highlighter m_highlighter;
        QVector<int> m_matching; // map positions
        QVector<int> m_occurrences;
        qint64 m_total = 0;
    };
    // Over the whole text, or over one surah as search_in_surah.
    PendingRows search_rows(const QString &query, std::optional<int> surah) const;
    // Over the verses of a range only (a division), in text order; the total counts the
    // occurrences in them, as for one surah.
    PendingRows search_rows(const QString &query, const VerseSpan &range) const;

    // Highlighting
    QString highlight(const QString &text, const QString &query, bool is_dark_theme = false) const;
    QString _highlight_search(const QString &text, const QString &query, bool is_dark_theme) const;
    QString highlight_pattern(const QString &text, const QString &term, const QString &pattern_type,
                              bool is_dark_theme, bool preserve_hamza = false) const;
    QString highlight_phrase(const QString &text, const QString &term, bool is_dark_theme) const;
    QVector<QPair<int, int>> _get_word_boundaries(const QString &text) const;

    // Every verse's normalized simplified text, in text order (the forms the search matches).
    void visit_normalized(
        bool preserve_hamza,
        const std::function<void(int surah, int ayah, QStringView text)> &visit) const;

    // Word list, most frequent first
    QStringList get_all_simplified_words() const;
    QStringList get_common_words(int limit = 5000) const;

    // Normalization and query parsing (need no loaded data)
    static QString _normalize_text(const QString &text = {}, bool preserve_hamza = false);
    static QString replace_dagger_alif(const QString &text);
    static QString _remove_diacritics(const QString &text);
    static QString _normalize_hamza(const QString &text);
    static QString _normalize_char(char32_t c);
    static SearchParams _parse_search_query(const QString &query);
    // Whether a query searches for nothing: with its operators taken out, nothing is left but
    // blanks or what normalization removes (harakat, tatweel). Such a query would match every
    // verse, so the window and the command line refuse it.
    static bool is_empty_query(const QString &query);

    // The style of the marker around the requested verse of a context listing.
    static QString context_span_open();

private:
    // A verse map that remembers the order in which its file first listed each verse. The texts
    // lie one after the other in storage the engine owns (`units`); a text is a view into it.
    struct VerseMap
    {
        QVector<int> surahs;
        QVector<int> ayahs;
        QVector<int> starts; // of each text in `units`
        QVector<int> lengths;
        const QChar *units = nullptr;
        int size() const { return surahs.size(); }
        QStringView text(int position) const
        {
            return QStringView(units + starts.at(position), lengths.at(position));
        }
        int find(int surah, int ayah) const;
        // A copy that owns its characters (rows outlive no storage of the engine).
        QString text_or_empty(int surah, int ayah) const;
        void insert(int surah, int ayah, int start, int length);

    private:
        // Positions by reference: a table per surah for the numbers a verse file holds, a hash
        // for any others (no allocation per verse, and a lookup is two array reads).
        static constexpr int kTableSurahs = 1024;
        static constexpr int kTableAyahs = 4096;
        std::vector<std::vector<int>> m_table; // [surah][ayah]: position + 1, 0 for none
        QHash<quint64, int> m_others;
    };
    static quint64 key(int surah, int ayah)
    {
        return (quint64(quint32(surah)) << 32) | quint32(ayah);
    }

    SearchEngine(const CorpusFiles &files, const ResourceLayout &layout);
    void load(const CorpusFiles &files);
    // The verses of a text file; their texts are appended to `storage`.
    static VerseMap load_verses(const QString &path, const QString &name, QString &storage);
    void prepare_search_forms();
    void finish_load();
    // Takes the prepared image when it was made from exactly these three files.
    bool load_image(const CorpusFiles &files);
    struct PermanentWords; // the permanent highlight words of one listing, prepared
    VerseResult build_row(int surah, int ayah, PermanentWords &words) const;
    // The map positions a search visits: the whole text, or one surah in ayah order.
    QVector<int> positions_of(std::optional<int> surah) const;
    QVector<int> positions_of(const VerseSpan &range) const;
    PendingRows search_positions(const QString &query, const QVector<int> &positions) const;

    ResourceLayout m_layout;
    CorpusFiles m_files;
    QStringList _chapters;
    VerseMap _uthmani;
    VerseMap _simplified;
    QHash<int, int> _verse_counts;
    int m_min_surah = 0;
    int m_max_surah = 0;
    // The simplified text of the verse at a map position, normalized.
    QStringView normalized(int position, bool preserve_hamza) const
    {
        const QVector<int> &start = preserve_hamza ? m_hamza_start : m_normalized_start;
        return QStringView((preserve_hamza ? m_hamza_units : m_normalized_units)
                               + start.at(position),
                           start.at(position + 1) - start.at(position));
    }

    // The simplified texts normalized once at load, in both hamza modes, by map position, each
    // mode's forms one after the other (one block rather than thousands of strings); one more
    // start than verses, the end of the last. And where the Uthmani map holds the same verse
    // (-1: nowhere).
    const QChar *m_normalized_units = nullptr;
    QVector<int> m_normalized_start;
    const QChar *m_hamza_units = nullptr;
    QVector<int> m_hamza_start;
    QVector<int> m_uthmani_position;

    // What the texts and forms point into: strings read from the text files, or the prepared
    // image mapped whole (read only, shared with the page cache).
    struct Storage
    {
        QString uthmani;
        QString simplified;
        QString normalized;
        QString hamza;
        std::unique_ptr<QFile> image;
    };
    std::unique_ptr<Storage> m_storage = std::make_unique<Storage>();
};
