/*
 * Explains a text query by running it through the search's own parser and normalizer, then putting
 * the result into words. The Meaning that of() builds feeds kind_text and lines for readers, while
 * kind_key gives fixed names for programs. The scope is not part of a Meaning: callers pass it to
 * lines as text, which whole_text and surah_scope can supply. with_other_hamza_setting works on
 * the query string itself, without parsing it.
 */
#include "models/statistics/query_meaning.h"

#include "models/query_parser.h"
#include "models/search_engine.h"

namespace query_meaning {

Meaning of(const QString &query)
{
    const SearchParams params = QueryParser::parse(query.trimmed());
    Meaning meaning;
    // A pattern type that is none of the three named ones counts as Substring.
    meaning.kind = params.pattern_type == pattern::exact_word() ? Kind::WholeWord
        : params.pattern_type == pattern::starts_with()         ? Kind::WordStart
        : params.pattern_type == pattern::ends_with()           ? Kind::WordEnd
                                                                : Kind::Substring;
    meaning.hamza_kept = params.preserve_hamza;
    // The parser leaves the term as typed, so it is normalized here under the query's own hamza
    // setting; otherwise the reader would see a form other than the one compared.
    meaning.normalized = SearchEngine::_normalize_text(params.term, params.preserve_hamza);
    return meaning;
}

QString kind_key(Kind kind)
{
    // Without a default label, a compiler can warn when a new Kind is not handled here.
    switch (kind) {
    case Kind::WholeWord:
        return QStringLiteral("whole_word");
    case Kind::WordStart:
        return QStringLiteral("word_start");
    case Kind::WordEnd:
        return QStringLiteral("word_end");
    case Kind::Substring:
        break;
    }
    return QStringLiteral("substring");
}

QString kind_text(Kind kind)
{
    switch (kind) {
    case Kind::WholeWord:
        return QStringLiteral("كلمة كاملة");
    case Kind::WordStart:
        return QStringLiteral("بداية كلمة");
    case Kind::WordEnd:
        return QStringLiteral("نهاية كلمة");
    case Kind::Substring:
        break;
    }
    return QStringLiteral("جزء من كلمة");
}

QString whole_text()
{
    return QStringLiteral("كل النص");
}

QString surah_scope(const QString &surah_name)
{
    return QStringLiteral("سورة ") + surah_name;
}

QStringList lines(const Meaning &meaning, const QString &scope)
{
    return {QStringLiteral("نوع البحث: ") + kind_text(meaning.kind),
            QStringLiteral("النص المبحوث عنه بعد التوحيد: ") + meaning.normalized,
            meaning.hamza_kept ? QStringLiteral("الهمزات والتشكيل: كما كُتبت (@)")
                               : QStringLiteral("الهمزات والتشكيل: موحدة"),
            QStringLiteral("النطاق: ") + scope};
}

QString with_other_hamza_setting(const QString &query)
{
    const QString trimmed = query.trimmed();
    // One "@" anywhere means hamza is kept, so all of them are removed to switch the setting.
    // "@abc" becomes "abc", and "abc" becomes "@abc".
    if (trimmed.contains(QLatin1Char('@')))
        return QString(trimmed).remove(QLatin1Char('@'));
    return QLatin1Char('@') + trimmed;
}

} // namespace query_meaning
