#pragma once

#include <QString>

// The form of an Arabic noun counted by `n`: the dual for 2 itself, the plural when the last two
// digits are 3 to 10, the singular accusative when they are 11 to 99, and the singular when they
// are 0 to 2 (1, 100, 101, 102…).
QString counted_noun(qint64 n, const QString &singular, const QString &dual, const QString &plural,
                     const QString &accusative);
