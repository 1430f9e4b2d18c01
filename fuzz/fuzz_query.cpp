// The query path on the real text: parsing, normalization in both hamza modes, search and
// highlighting. Input: one byte picks the surah, one byte the form of the query (UTF-8 or raw
// UTF-16, so that broken surrogates get in) and the theme; the rest is the query.
#include "fuzz_check.h"
#include "models/highlighter.h"
#include "models/search_engine.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <cstdint>
#include <memory>

namespace {

const SearchEngine &engine()
{
    static const std::unique_ptr<SearchEngine> instance = [] {
        return std::make_unique<SearchEngine>(
            SearchEngine::development_layout(QStringLiteral(NURVELO_TREE_ROOT)));
    }();
    return *instance;
}

QString stepwise_normalization(const QString &text, bool preserve_hamza)
{
    if (preserve_hamza)
        return text.normalized(QString::NormalizationForm_C).trimmed();
    return SearchEngine::_normalize_hamza(
               SearchEngine::_remove_diacritics(SearchEngine::replace_dagger_alif(text)))
        .normalized(QString::NormalizationForm_C)
        .trimmed();
}

// Highlighted text is the displayed text with spans around some parts: the spans must be
// balanced and never nested, and without them the text must be what was displayed (word
// highlighting joins the words with single blanks, so blanks may have been collapsed).
void check_highlight(const QString &highlighted, const QString &original)
{
    static const QRegularExpression tag(QStringLiteral("<span[^>]*>|</span>"));
    int depth = 0;
    QString plain;
    int from = 0;
    auto it = tag.globalMatch(highlighted);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        plain += QStringView(highlighted).mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        depth += m.capturedRef().startsWith(QLatin1String("</")) ? -1 : 1;
        FUZZ_CHECK(depth == 0 || depth == 1, "spans nested or closed before opened");
    }
    plain += QStringView(highlighted).mid(from);
    FUZZ_CHECK(depth == 0, "a span is left open");
    FUZZ_CHECK(plain == original || plain == original.simplified(),
               "highlighting lost, doubled or changed characters");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    engine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2 || size > 4096)
        return 0;
    const int surah = 1 + data[0] % 114;
    const bool utf16 = data[1] & 1;
    const bool dark = data[1] & 2;
    const auto *rest = reinterpret_cast<const char *>(data + 2);
    const qsizetype length = qsizetype(size - 2);
    const QString query = utf16 ? QString::fromUtf16(reinterpret_cast<const char16_t *>(rest),
                                                     length / 2)
                                : QString::fromUtf8(rest, length);

    for (bool preserve_hamza : {false, true}) {
        FUZZ_CHECK(SearchEngine::_normalize_text(query, preserve_hamza)
                       == stepwise_normalization(query, preserve_hamza),
                   "one-pass normalization differs from its steps");
    }
    SearchEngine::_parse_search_query(query);

    const SearchEngine &e = engine();
    const SearchEngine::SearchResult found = e.search_in_surah(query, surah);
    FUZZ_CHECK(found.total >= found.rows.size(), "fewer occurrences than verses");
    for (const VerseResult &row : found.rows) {
        FUZZ_CHECK(row.surah == surah, "a verse of another surah");
        // The rows as found, and as drawn in the theme.
        for (const QString &text :
             {row.text_simplified, Highlighter::in_theme(row.text_simplified, dark)})
            check_highlight(text, *e.get_verse(row.surah, row.ayah));
        check_highlight(Highlighter::in_theme(row.text_uthmani, dark),
                        *e.get_verse(row.surah, row.ayah, QStringLiteral("uthmani")));
    }
    // Highlighting a verse that was not found must not break it either.
    const int ayah = 1 + int(size % uint(e.get_verse_count(surah)));
    const QString uthmani = *e.get_verse(surah, ayah, QStringLiteral("uthmani"));
    check_highlight(Highlighter::highlight(uthmani, query, dark), uthmani);
    return 0;
}
