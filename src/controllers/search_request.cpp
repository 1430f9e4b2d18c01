/*
 * Turns the toolbar's query, method and surahs into a plan for one search, or into a refusal,
 * before any engine object is needed. The shorter plan_search does the checks; the longer one
 * calls it and then lifts one refusal if a division is listed. parse_decimal stands apart and
 * reads the numbers that SearchWorker finds in a query.
 */
#include "controllers/search_request.h"

#include "models/search_engine.h"
#include "models/translations/translation.h"

#include <QVector>

#include <climits>

const char *SearchPlan::message(Refusal refusal)
{
    switch (refusal) {
    case Refusal::EmptyQuery:
        return "Please enter a search query";
    case Refusal::TokensNeedTextMethod:
        return "Surah search tokens (! and ?) only work with Text search method";
    case Refusal::NoCurrentSurah:
        return "No surah currently loaded. Please load a surah first.";
    case Refusal::None:
        break;
    }
    return "";
}

// The first check that fails decides the refusal. The "!" and "?" tokens stay in plan.query, since
// nothing here strips them.
SearchPlan plan_search(const QString &raw_query, SearchMethod method,
                       std::optional<int> current_surah, int combo_surah)
{
    SearchPlan plan;
    plan.query = raw_query.trimmed();
    plan.method = method;

    // A query in the Arabic text or in a translation; the other methods take numbers.
    const bool in_translation = method == SearchMethod::Translation;
    const bool query_method = searches_words(method);
    // A query of operators or blanks only would list every verse.
    const bool empty = in_translation ? Translation::is_empty_query(plan.query)
                                      : SearchEngine::is_empty_query(plan.query);
    // An empty query passes with the number methods; SearchWorker::execute then falls back to 1.
    if (query_method && empty) {
        plan.refusal = SearchPlan::Refusal::EmptyQuery;
        return plan;
    }
    const bool in_current = plan.query.contains(QLatin1Char('!'));
    const bool in_chosen
        = plan.query.contains(QLatin1Char('?')) || plan.query.contains(QChar(0x061F));
    if ((in_current || in_chosen) && !query_method) {
        plan.refusal = SearchPlan::Refusal::TokensNeedTextMethod;
        return plan;
    }
    // "!" wins when a query holds both tokens.
    if (in_current) {
        if (!current_surah) {
            plan.refusal = SearchPlan::Refusal::NoCurrentSurah;
            return plan;
        }
        plan.surah_to_search = current_surah;
    } else if (in_chosen) {
        plan.surah_to_search = combo_surah;
    }
    return plan;
}

SearchPlan plan_search(const QString &raw_query, SearchMethod method,
                       std::optional<int> current_surah, int combo_surah,
                       const std::optional<VerseSpan> &current_range)
{
    // NoCurrentSurah comes from the last check, so the query has passed the others. A current
    // surah, when there is one, takes precedence over the range.
    SearchPlan plan = plan_search(raw_query, method, current_surah, combo_surah);
    // A division is listed instead of a surah: "!" searches it, in the text or a translation.
    if (plan.refusal == SearchPlan::Refusal::NoCurrentSurah && current_range
        && searches_words(method)) {
        plan.refusal = SearchPlan::Refusal::None;
        plan.range_to_search = current_range;
    }
    return plan;
}

std::optional<int> parse_decimal(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    qint64 number = 0;
    // Whole code points, so that a digit stored as a surrogate pair is read as one character.
    const QVector<uint> code_points = text.toUcs4();
    for (const uint c : code_points) {
        if (QChar::category(c) != QChar::Number_DecimalDigit)
            return std::nullopt;
        // Capping at each step keeps the 64-bit product from overflowing: "2147483648" reaches
        // 214748364, then 2147483648, and is cut to 2147483647.
        number = qMin<qint64>(number * 10 + QChar::digitValue(c), INT_MAX);
    }
    return int(number);
}
