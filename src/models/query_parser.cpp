/*
 * Turns a typed query into SearchParams by stripping its operator characters and recording what
 * each one asked for. The scope marks and "@" are removed wherever they stand, before the pattern
 * is chosen, so "%" is judged at the ends of what remains.
 */
#include "models/query_parser.h"

namespace {

// Counts a surrogate pair as one character, and an unpaired surrogate as one too.
int code_points(const QString &text)
{
    int n = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()))
            ++n;
    }
    return n;
}

} // namespace

SearchParams QueryParser::parse(const QString &query)
{
    const QChar bang = QLatin1Char('!');
    const QChar question = QLatin1Char('?');
    const QChar arabic_question = QChar(0x061F);
    const QChar at = QLatin1Char('@');
    const QChar hash = QLatin1Char('#');
    const QChar percent = QLatin1Char('%');

    SearchParams params;
    params.in_current_surah = query.contains(bang);
    params.in_combo_surah = query.contains(question) || query.contains(arabic_question);

    QString rest = query;
    rest.remove(bang).remove(question).remove(arabic_question);
    params.preserve_hamza = rest.contains(at);
    rest.remove(at);

    if (rest.contains(hash)) {
        params.pattern_type = pattern::exact_word();
        // Percent signs stay in the term here, since "#" decides the pattern before they are
        // looked at.
        params.term = rest.remove(hash);
        return params;
    }

    // "%" counts only at the two ends; the ends are single characters, so cutting one UTF-16
    // unit removes exactly the percent sign.
    const int n = code_points(rest);
    const bool leading = rest.startsWith(percent);
    const bool trailing = rest.endsWith(percent);
    // The length tests leave at least one character in the term: "%ab%" gives "ab", "%%" falls to
    // the next branch with "%" as the ending, and a lone "%" is a substring.
    if (leading && trailing && n > 2) {
        params.pattern_type = pattern::exact_word();
        params.term = rest.mid(1, rest.size() - 2);
    } else if (leading && n > 1) {
        params.pattern_type = pattern::ends_with();
        params.term = rest.mid(1);
    } else if (trailing && n > 1) {
        params.pattern_type = pattern::starts_with();
        params.term = rest.left(rest.size() - 1);
    } else {
        params.pattern_type = pattern::substring();
        params.term = rest;
    }
    return params;
}
