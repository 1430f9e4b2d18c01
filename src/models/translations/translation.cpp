/*
 * Turns a "surah|ayah|text" file into one decoded string plus integer tables, then answers lookups
 * by slicing that string. Loading checks the order of surahs and verses line by line, and gives
 * each accepted verse the next position, a running index that the per-verse tables share. A second
 * pass folds the verses into one search string, cut by its own offset table. Lookups map surah and
 * ayah to a position first, and the marking functions work only on the text and spans handed to
 * them.
 */
#include "models/translations/translation.h"

#include "models/corpus_error.h"
#include "models/translations/text_folding.h"
#include "utils/utf8.h"

#include <QFile>

#include <string>

namespace {

// A decimal number of ASCII digits, -1 when the field is not one.
int parse_number(QStringView field)
{
    // Six digits at most, so the value stays within 999999 and the multiplication below cannot
    // overflow an int.
    if (field.isEmpty() || field.size() > 6)
        return -1;
    int value = 0;
    for (const QChar c : field) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

Translation Translation::load(const TranslationInfo &info, const QString &path, const QString &name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CorpusError(
            QStringLiteral("Cannot read the translation %1: %2").arg(name, file.errorString()));
    const QByteArray bytes = file.readAll();
    Translation t;
    t.m_info = info;
    const qsizetype bad = utf8::decode(bytes.constData(), bytes.size(), t.m_file);
    if (bad >= 0)
        throw CorpusError(
            QStringLiteral("The translation %1 is not UTF-8 text (byte %2)").arg(name).arg(bad));
    // The decoder reserves a unit per byte; text in other scripts than Latin needs far fewer.
    // Squeezed before any view into it is taken.
    t.m_file.squeeze();

    // Every call throws, so the code after a refused check can rely on what was checked.
    const auto refuse = [&](int line, const QString &why) {
        throw CorpusError(QStringLiteral("The translation %1 is damaged at line %2: %3")
                              .arg(name)
                              .arg(line)
                              .arg(why));
    };
    const QStringView all(t.m_file);
    int line_number = 0;
    int surah = 0;
    int expected_ayah = 1;
    for (qsizetype at = 0; at < all.size();) {
        qsizetype end = all.indexOf(QLatin1Char('\n'), at);
        if (end < 0)
            end = all.size();
        QStringView line = all.mid(at, end - at);
        const qsizetype line_start = at;
        // For a last line without a newline this lands one past the end, which ends the loop just
        // the same.
        at = end + 1;
        ++line_number;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const qsizetype bar1 = line.indexOf(QLatin1Char('|'));
        // Only the first two bars separate fields; any later bar stays part of the verse text.
        const qsizetype bar2 = bar1 < 0 ? -1 : line.indexOf(QLatin1Char('|'), bar1 + 1);
        if (bar2 < 0)
            refuse(line_number, QStringLiteral("not a \"surah|ayah|text\" line"));
        const int s = parse_number(line.left(bar1));
        const int ayah = parse_number(line.mid(bar1 + 1, bar2 - bar1 - 1));
        if (s < 1 || ayah < 1)
            refuse(line_number, QStringLiteral("bad surah or ayah number"));
        if (s != surah) {
            if (s < surah)
                refuse(line_number, QStringLiteral("surah %1 after surah %2").arg(s).arg(surah));
            surah = s;
            expected_ayah = 1;
            // The tables are indexed by surah number itself, so slot 0 and the surahs a file skips
            // are filled with -1 and a count of 0. A file that starts at surah 3 gets slots 0 to
            // 3, with only the last one in use.
            while (t.m_surah_first.size() <= surah) {
                t.m_surah_first.append(-1);
                t.m_surah_count.append(0);
            }
            t.m_surah_first[surah] = t.m_surahs.size();
        }
        if (ayah != expected_ayah)
            refuse(line_number,
                   QStringLiteral("verse %1:%2 where %1:%3 belongs")
                       .arg(s)
                       .arg(ayah)
                       .arg(expected_ayah));
        ++expected_ayah;
        ++t.m_surah_count[surah];
        t.m_surahs.append(surah);
        // Offsets are kept instead of views, so they stay valid when the object is moved or
        // copied. In "2|5|abc" the second bar is at 3, so the text starts 4 units into the line
        // and is 7 - 3 - 1 = 3 long.
        t.m_starts.append(int(line_start + bar2 + 1));
        t.m_lengths.append(int(line.size() - bar2 - 1));
    }
    if (t.m_surahs.isEmpty())
        throw CorpusError(QStringLiteral("The translation %1 holds no verses").arg(name));

    // The search form of every verse, made once: searches then only compare.
    std::u16string folded;
    folded.reserve(size_t(t.m_file.size()));
    t.m_folded_start.reserve(t.m_surahs.size() + 1);
    const text_folding::Letters letters = text_folding::letters_of(info.code);
    for (int p = 0; p < t.m_surahs.size(); ++p) {
        t.m_folded_start.append(int(folded.size()));
        text_folding::fold_into(all.mid(t.m_starts.at(p), t.m_lengths.at(p)), folded, nullptr,
                                letters);
    }
    // The closing offset lets the last verse find its end the way the others do, from the start of
    // the next.
    t.m_folded_start.append(int(folded.size()));
    t.m_folded = QString(reinterpret_cast<const QChar *>(folded.data()), int(folded.size()));
    return t;
}

int Translation::position(int surah, int ayah) const
{
    // A skipped surah has a count of 0, so any ayah fails here and its -1 is never used as a
    // position.
    if (surah < 1 || surah >= m_surah_first.size() || ayah < 1 || ayah > m_surah_count.at(surah))
        return -1;
    // Verses of a surah sit at consecutive positions because loading refuses gaps: with the first
    // at 7, ayah 3 is at 7 + 3 - 1 = 9.
    return m_surah_first.at(surah) + ayah - 1;
}

QStringView Translation::text_view(int surah, int ayah) const
{
    const int p = position(surah, ayah);
    if (p < 0)
        return {};
    return QStringView(m_file).mid(m_starts.at(p), m_lengths.at(p));
}

namespace {

template<typename Piece>
QString marked(QStringView text, const QVector<TranslationSpan> &spans, const QString &open,
               Piece piece)
{
    QString out;
    out.reserve(int(text.size()) + spans.size() * (open.size() + 7));
    int at = 0;
    // Spans must be in text order and not overlap, as each gap is measured from the previous end.
    // For "have mercy on" with the span 5 to 10, the pieces are "have ", "mercy" and " on".
    for (const TranslationSpan &span : spans) {
        out.append(piece(text.mid(at, span.start - at)));
        out.append(open);
        out.append(piece(text.mid(span.start, span.end - span.start)));
        out.append(QStringLiteral("</span>"));
        at = span.end;
    }
    out.append(piece(text.mid(at)));
    return out;
}

} // namespace

QString Translation::mark(QStringView text, const QVector<TranslationSpan> &spans,
                          const QString &open)
{
    return marked(text, spans, open, [](QStringView piece) { return piece.toString(); });
}

QString Translation::mark_html(QStringView text, const QVector<TranslationSpan> &spans,
                               const QString &open)
{
    // Escaping happens after the cut, since the spans count units of the unescaped text; `open`
    // goes in as given, so it must already be valid markup.
    return marked(text, spans, open,
                  [](QStringView piece) { return piece.toString().toHtmlEscaped(); });
}

qint64 Translation::memory_bytes() const
{
    const auto ints
        = [](const QVector<int> &v) { return qint64(v.capacity()) * qint64(sizeof(int)); };
    // Capacity is counted, not size, at two bytes per UTF-16 unit; the catalogue strings in m_info
    // are left out.
    return qint64(m_file.capacity()) * 2 + qint64(m_folded.capacity()) * 2 + ints(m_surahs)
        + ints(m_starts) + ints(m_lengths) + ints(m_surah_first) + ints(m_surah_count)
        + ints(m_folded_start);
}
