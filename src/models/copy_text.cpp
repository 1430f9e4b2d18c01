/*
 * Copies the usable rows into plain verses, sorts them, then sweeps them once, growing a group
 * until the next verse breaks the sequence. A finished group becomes one line through
 * group_line(), gets its translation line when there is one, and is emptied for the next run. Only
 * neighbours are compared in the sweep, so the sort has to come before it.
 */
#include "models/copy_text.h"

#include "models/translations/translation_line.h"

#include <QRegularExpression>
#include <QStringList>
#include <QVector>

#include <algorithm>

namespace copy_text {

namespace {

struct CopiedVerse
{
    int surah = 0;
    int ayah = 0;
    QString text;
};

// The group must hold at least one verse, all of one surah and in ascending order, because the
// reference is read from its first and last members.
QString group_line(const QVector<CopiedVerse> &group, const QString &chapter)
{
    const QChar open(0xFD3F); // ﴿
    const QChar close(0xFD3E); // ﴾
    if (group.size() == 1) {
        const CopiedVerse &verse = group.first();
        return open + verse.text + close + QStringLiteral(" (") + chapter + QLatin1Char(' ')
            + QString::number(verse.ayah) + QLatin1Char(')');
    }
    // Each verse ends with its number, a bullet and one space, which also parts it from the
    // next verse: "text (1)• text (2)• ".
    QString pieces;
    for (const CopiedVerse &verse : group)
        pieces += verse.text + QStringLiteral(" (") + QString::number(verse.ayah)
            + QStringLiteral(")• ");
    const QString reference = chapter + QStringLiteral(" الآيات ")
        + QString::number(group.first().ayah) + QLatin1Char('-')
        + QString::number(group.last().ayah);
    return open + pieces + close + QStringLiteral(" (") + reference + QLatin1Char(')');
}

} // namespace

QString strip_span_tags(const QString &text)
{
    // Compiled once and reused by later calls. The \b keeps a longer tag name that merely begins
    // with "span" from matching.
    static const QRegularExpression span_tag(QStringLiteral("<span\\b[^>]*>|</span\\s*>"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString plain = text;
    plain.remove(span_tag);
    return plain;
}

QString build(const VerseResults &rows, const QString &version,
              const std::function<QString(int surah)> &chapter_name, const Translation *translation)
{
    const bool uthmani = version == u"uthmani";
    QVector<CopiedVerse> verses;
    verses.reserve(rows.size());
    for (const VerseResult &row : rows) {
        if (row.surah <= 0 || row.ayah <= 0)
            continue;
        verses.append({row.surah, row.ayah,
                       strip_span_tags(uthmani ? row.text_uthmani : row.text_simplified)});
    }
    // Verses 6, 5, 5 become 5, 5, 6: the second 5 is not 5 + 1, so it closes the first run, and
    // the lines cover 5 and then 5-6. Stability keeps equal verses in row order.
    std::stable_sort(verses.begin(), verses.end(), [](const CopiedVerse &a, const CopiedVerse &b) {
        return a.surah != b.surah ? a.surah < b.surah : a.ayah < b.ayah;
    });

    QStringList lines;
    QVector<CopiedVerse> group;
    const auto close_group = [&] {
        if (group.isEmpty())
            return;
        lines.append(group_line(group, chapter_name(group.first().surah)));
        if (translation) {
            const QString line = translation_line(*translation, group.first().surah,
                                                  group.first().ayah, group.last().ayah);
            // A run without a translation adds no blank line.
            if (!line.isEmpty())
                lines.append(line);
        }
        group.clear();
    };
    for (const CopiedVerse &verse : verses) {
        if (!group.isEmpty()
            && (verse.surah != group.last().surah || verse.ayah != group.last().ayah + 1))
            close_group();
        group.append(verse);
    }
    // The loop closes a run only when a later verse breaks it, so the last one is still open here;
    // with no usable rows this does nothing and the result is empty.
    close_group();
    return lines.join(QLatin1Char('\n'));
}

} // namespace copy_text
