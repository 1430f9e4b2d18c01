#pragma once

#include <QString>
#include <QStringList>

// The rows of the search field's completion list for what is typed: the past queries that
// contain it (in their order, the latest first), then the words of the text that contain it
// (in theirs), both ignoring case, with `separator` between the two parts when both have rows.
QStringList completion_rows(const QStringList &history, const QStringList &words,
                            const QString &typed, const QString &separator);
