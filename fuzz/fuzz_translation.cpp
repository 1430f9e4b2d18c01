// The search of the shipped translations with any query: folding, the word operators, the
// surah scope and the match spans. Input: one byte picks the translation, one byte the surah
// (0: the whole text) and the form of the query (UTF-8 or raw UTF-16, so that broken
// surrogates get in); the rest is the query.
#include "fuzz_check.h"
#include "models/translations/text_folding.h"
#include "models/translations/translation.h"
#include "models/translations/translation_library.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

const TranslationLibrary &library()
{
    static const TranslationLibrary instance(
        ResourceLayout::development_at(QStringLiteral(NURVELO_TREE_ROOT)));
    return instance;
}

// Folding with a map gives every unit the index of a character it came from, in text order.
void check_fold(const QString &text, text_folding::Letters letters)
{
    std::u16string out;
    std::vector<int> map;
    text_folding::fold_into(text, out, &map, letters);
    FUZZ_CHECK(map.size() == out.size(), "a folded unit without its source");
    for (size_t i = 0; i < map.size(); ++i) {
        FUZZ_CHECK(map[i] >= 0 && map[i] < text.size(), "a source outside the text");
        FUZZ_CHECK(i == 0 || map[i] >= map[i - 1], "sources out of order");
    }
    // Built from the units as they are: QString::fromStdU16String reads a leading U+FFFE or
    // U+FEFF as a byte-order mark.
    FUZZ_CHECK(text_folding::fold(text, letters)
                   == QString(reinterpret_cast<const QChar *>(out.data()), int(out.size())),
               "folding with and without a map differ");
    // Texts that Unicode counts as equal fold alike. Marks beyond the first plane are not
    // composed (no shipped text holds one), and NFC is defined on whole code points only.
    const bool checkable = std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.isSurrogate() || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF;
    });
    if (checkable) {
        const QString folded = text_folding::fold(text, letters);
        FUZZ_CHECK(text_folding::fold(text.normalized(QString::NormalizationForm_C), letters)
                       == folded,
                   "the composed form folds otherwise");
        FUZZ_CHECK(text_folding::fold(text.normalized(QString::NormalizationForm_D), letters)
                       == folded,
                   "the decomposed form folds otherwise");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    for (const QString &code : library().codes())
        library().get(code);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2 || size > 4096)
        return 0;
    const QStringList codes = library().codes();
    const std::shared_ptr<const Translation> translation
        = library().get(codes.at(data[0] % codes.size()));
    const int surah = (data[1] >> 1) % 116; // 0: everywhere; 115: a surah that does not exist
    const bool utf16 = data[1] & 1;
    const auto *rest = reinterpret_cast<const char *>(data + 2);
    const qsizetype length = qsizetype(size - 2);
    const QString query = utf16
        ? QString::fromUtf16(reinterpret_cast<const char16_t *>(rest), length / 2)
        : QString::fromUtf8(rest, length);
    check_fold(query, text_folding::letters_of(translation->info().code));

    const TranslationSearchResult result
        = translation->search(query, surah ? std::optional<int>(surah) : std::nullopt);
    FUZZ_CHECK(result.total >= result.matches.size(), "fewer matches than verses");
    std::pair<int, int> previous{0, 0};
    qint64 spans = 0;
    for (const TranslationMatch &match : result.matches) {
        FUZZ_CHECK(std::pair(match.surah, match.ayah) > previous, "verses out of order");
        FUZZ_CHECK(!surah || match.surah == surah, "a verse outside the surah");
        previous = {match.surah, match.ayah};
        const QStringView text = translation->text_view(match.surah, match.ayah);
        FUZZ_CHECK(!match.spans.isEmpty(), "a verse without a span");
        int end = 0;
        for (const TranslationSpan &span : match.spans) {
            FUZZ_CHECK(span.start >= end && span.start < span.end && span.end <= text.size(),
                       "a span outside the text, empty or overlapping");
            end = span.end;
        }
        spans += match.spans.size();
        QString marked = Translation::mark(text, match.spans, QStringLiteral("<m>"));
        FUZZ_CHECK(marked.count(QStringLiteral("<m>")) == match.spans.size(), "a span not marked");
        marked.remove(QStringLiteral("<m>")).remove(QStringLiteral("</span>"));
        FUZZ_CHECK(marked == text, "marking changed the text");
    }
    FUZZ_CHECK(spans <= result.total, "more spans than matches");
    return 0;
}
