#pragma once

#include "models/divisions/division_kind.h"
#include "models/divisions/mushaf_print.h"
#include "models/resource_layout.h"
#include "models/verse_span.h"

#include <QString>
#include <QVector>

#include <optional>
#include <vector>

// Where a verse lies in the traditional divisions.
struct VerseDivisions
{
    int juz = 0; // 1-30
    int hizb = 0; // 1-60
    int quarter = 0; // 1-4, within its hizb
    int page = 0; // 1-604, of the 1421 Madinah print (see in_print)
    int manzil = 0; // 1-7
    int ruku = 0; // 1-556, counted through the whole text
    bool sajdah = false; // a verse of prostration
};

// The traditional divisions of the text and the surahs' revelation data, read once from the
// file the build generates (resources/divisions.txt) and read-only after that, so any thread may
// ask it anything. Every lookup is a table read.
//
// Verses are also known by their index through the whole text, from 0 (1:1) to
// verse_count() - 1 (114:6); quarters by their number through the whole text, 1-240 (see
// quarter_number).
class Divisions
{
public:
    // Reads a divisions file; `name` is the file as the user knows it. Throws CorpusError
    // naming it (and the line, when the file is damaged).
    static Divisions load(const QString &path, const QString &name);
    // The file of a layout (tests point at small fixture trees).
    static Divisions load(const ResourceLayout &layout);
    // The divisions of the running program, loaded on the first call (thread-safe); a call
    // that fails throws CorpusError, and the next call tries again.
    static const Divisions &of_running_program();

    // The same divisions with the pages of a print: the file's pages are the 1421 print's, and
    // every page number, range and start that these answer comes from the print chosen here.
    Divisions in_print(MushafPrint print) const;

    int verse_count() const { return int(m_rows.size()); }
    int surah_count() const { return m_surah_first.size() - 1; }
    // The verses of a surah, 0 for a surah that does not exist.
    int verse_count(int surah) const;
    // How many divisions of a kind there are: 30 juz, 60 hizbs, 240 quarters, 604 pages,
    // 7 manzils (for the shipped file).
    int count(DivisionKind kind) const;
    int ruku_count() const { return m_ruku_starts.size(); }

    // A verse's index through the whole text, -1 for a verse that does not exist.
    int index_of(int surah, int ayah) const;
    int index_of(const VerseRef &verse) const { return index_of(verse.surah, verse.ayah); }
    // The verse at an index (0 <= index < verse_count()).
    VerseRef verse_at(int index) const;

    // Everything about a verse, nothing for a verse that does not exist.
    std::optional<VerseDivisions> of(int surah, int ayah) const;
    // The same by index (0 <= index < verse_count()).
    VerseDivisions at(int index) const;
    // The number of the division of a kind that holds the verse at an index; a quarter by its
    // number through the whole text.
    int number(DivisionKind kind, int index) const;
    // Whether the verse at an index is the first of a juz, hizb, quarter, page or manzil.
    bool begins(DivisionKind kind, int index) const;
    bool is_sajdah(int index) const { return m_rows[size_t(index)].flags & kSajdah; }
    // The verses of prostration, in text order.
    QVector<VerseRef> sajdahs() const;

    // The verses of a division, nothing for a number out of range (1 to count(kind)).
    std::optional<VerseSpan> range(DivisionKind kind, int number) const;
    // The same as indexes: the first and the last verse, both included.
    std::optional<std::pair<int, int>> index_range(DivisionKind kind, int number) const;
    // Quarter `quarter` (1-4) of hizb `hizb`.
    std::optional<VerseSpan> quarter_range(int hizb, int quarter) const
    {
        return quarter < 1 || quarter > 4
            ? std::nullopt
            : range(DivisionKind::Quarter, quarter_number(hizb, quarter));
    }

    // Quarters through the whole text and within their hizb.
    static int quarter_number(int hizb, int quarter) { return (hizb - 1) * 4 + quarter; }
    static int hizb_of_quarter(int number) { return (number - 1) / 4 + 1; }
    static int quarter_in_hizb(int number) { return (number - 1) % 4 + 1; }

    // Revelation, by surah number (1 to surah_count()).
    bool is_meccan(int surah) const { return m_surahs.at(surah - 1).meccan; }
    int revelation_order(int surah) const { return m_surahs.at(surah - 1).order; }
    int ruku_count(int surah) const { return m_surahs.at(surah - 1).rukus; }

private:
    Divisions() = default;

    enum Flag : quint8 {
        kSajdah = 1,
        kJuzStart = 2,
        kHizbStart = 4,
        kQuarterStart = 8,
        kPageStart = 16,
        kManzilStart = 32,
    };
    // What one verse is in; 8 bytes, the whole table about 50 KB.
    struct Row
    {
        quint16 page = 0;
        quint16 ruku = 0;
        quint8 juz = 0;
        quint8 quarter = 0; // through the whole text
        quint8 manzil = 0;
        quint8 flags = 0;
    };
    struct Surah
    {
        int order = 0;
        int rukus = 0;
        bool meccan = false;
    };

    const QVector<int> &starts(DivisionKind kind) const;
    void use_pages(const QVector<int> &starts);

    std::vector<Row> m_rows; // by verse index
    std::vector<quint8> m_surah_of; // by verse index, 1-based surah numbers
    QVector<int> m_surah_first; // by surah - 1: its first index; one more, the verse count
    QVector<Surah> m_surahs;
    // The first index of each division, in order.
    QVector<int> m_juz_starts;
    QVector<int> m_hizb_starts;
    QVector<int> m_quarter_starts;
    QVector<int> m_page_starts;
    QVector<int> m_page_starts_1421;
    QVector<int> m_page_starts_1405;
    QVector<int> m_manzil_starts;
    QVector<int> m_ruku_starts;
    QVector<int> m_sajdahs;
};
