/*
 * Picks a noun form from the count, testing 2 before the remainder.
 */
#include "utils/counted_noun.h"

QString counted_noun(qint64 n, const QString &singular, const QString &dual, const QString &plural,
                     const QString &accusative)
{
    if (n == 2)
        return dual;
    const qint64 rest = n % 100;
    if (rest >= 3 && rest <= 10)
        return plural;
    if (rest >= 11)
        return accusative;
    // Negative counts also land here: -5 leaves -5.
    return singular;
}
