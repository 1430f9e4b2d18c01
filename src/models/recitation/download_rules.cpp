/*
 * Holds the decisions of a recitation download, apart from the transfer itself: which files a
 * scope needs, where they are, which addresses may be used, and how to judge a reply. plan lists
 * the verses to fetch, file_url turns each into an address, and the status, range and file checks
 * apply to what comes back. Only base_address reads outside state, the settings; the disk is asked
 * through the callback given to plan.
 */
#include "models/recitation/download_rules.h"

#include "models/divisions/divisions.h"
#include "utils/settings.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace download_rules {

QString default_base_address()
{
    return QStringLiteral("https://everyayah.com/data");
}

QUrl base_address()
{
    AppSettings settings;
    const QString stored = settings.get(QStringLiteral("Recitation/BaseAddress")).toString();
    return QUrl(stored.trimmed().isEmpty() ? default_base_address() : stored.trimmed());
}

QString file_name(int surah, int ayah)
{
    return QStringLiteral("%1%2.mp3")
        .arg(surah, 3, 10, QLatin1Char('0'))
        .arg(ayah, 3, 10, QLatin1Char('0'));
}

std::optional<VerseRef> verse_of(const QString &file_name)
{
    // Six digits and the extension make 10 characters. The digits are checked one by one because
    // toInt() would also accept a sign or leading spaces; whether the verse exists is not checked,
    // so "999999.mp3" gives 999:999.
    if (file_name.size() != 10 || !file_name.endsWith(QStringLiteral(".mp3")))
        return std::nullopt;
    for (int i = 0; i < 6; ++i) {
        if (file_name.at(i) < QLatin1Char('0') || file_name.at(i) > QLatin1Char('9'))
            return std::nullopt;
    }
    return VerseRef{file_name.left(3).toInt(), file_name.mid(3, 3).toInt()};
}

QUrl file_url(const QUrl &base, const QString &folder, const VerseRef &verse)
{
    QUrl url = base;
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + folder + QLatin1Char('/') + file_name(verse.surah, verse.ayah));
    return url;
}

bool is_loopback(const QString &host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // Only a literal address parses here; no name is looked up, so any host name other than
    // localhost is refused.
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

bool address_allowed(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QStringLiteral("https")
        || (scheme == QStringLiteral("http") && is_loopback(url.host()));
}

// An unknown juz or a bad surah range returns early with `valid` not set, which tells it apart
// from a scope whose files are all on disk.
Plan plan(const Divisions &divisions, const Scope &scope,
          const std::function<bool(const VerseRef &)> &on_disk)
{
    Plan result;
    int first = 0;
    int last = -1;
    switch (scope.kind) {
    case Scope::Kind::All:
        first = 0;
        last = divisions.verse_count() - 1;
        break;
    case Scope::Kind::Juz: {
        const auto range = divisions.index_range(DivisionKind::Juz, scope.first);
        if (!range)
            return result;
        first = range->first;
        last = range->second;
        break;
    }
    case Scope::Kind::Surahs:
        if (scope.first < 1 || scope.last < scope.first || scope.last > divisions.surah_count())
            return result;
        first = divisions.index_of(scope.first, 1);
        last = divisions.index_of(scope.last, divisions.verse_count(scope.last));
        break;
    }
    result.valid = true;
    for (int i = first; i <= last; ++i) {
        const VerseRef verse = divisions.verse_at(i);
        ++result.wanted;
        // The basmalah is recited before a surah's first verse, except in surah 1, where it is
        // that verse, and surah 9, which has none. A scope that starts inside a surah adds nothing
        // for it.
        if (verse.ayah == 1 && verse.surah != 1 && verse.surah != 9)
            result.basmalah_surahs << verse.surah;
        if (!on_disk(verse)) {
            result.files << verse;
            ++result.missing;
        }
    }
    // Verse 1:1 serves as the basmalah's recording. Verses are visited in text order, so if it is
    // already listed it is the first file. It is left out of both counts: surah 112 alone, with
    // nothing on disk, has 4 wanted, 4 missing and 5 files.
    const VerseRef opening{1, 1};
    if (!result.basmalah_surahs.isEmpty() && !on_disk(opening)
        && (result.files.isEmpty() || result.files.first() != opening))
        result.files.prepend(opening);
    return result;
}

int retry_wait_ms(int attempt, int first_wait_ms)
{
    if (attempt < 2 || attempt > 4)
        return -1;
    // Doubles each time: a first wait of 500 gives 500, 1000 and 2000 for attempts 2, 3 and 4.
    return first_wait_ms << (attempt - 2);
}

bool is_missing_status(int http_status)
{
    return http_status == 404 || http_status == 410;
}

bool is_worth_retrying(int http_status)
{
    // No status: the connection failed or broke. 408, 429 and the server's own errors pass.
    return http_status == 0 || http_status == 408 || http_status == 429 || http_status >= 500;
}

FileCheck check_file(qint64 size, std::optional<qint64> expected, const QByteArray &head)
{
    if (expected && size != *expected)
        return FileCheck::WrongLength;
    if (size <= 0)
        return FileCheck::Empty;
    if (head.startsWith("ID3"))
        return FileCheck::Ok;
    // An MP3 without a tag starts with a frame header, whose first 11 bits are set: 0xFF 0xFB
    // passes. The casts matter because char may be signed and would then never equal 0xFF.
    if (head.size() >= 2 && quint8(head.at(0)) == 0xFF && (quint8(head.at(1)) & 0xE0) == 0xE0)
        return FileCheck::Ok;
    return FileCheck::NotMp3;
}

std::optional<ContentRange> parse_content_range(const QByteArray &header)
{
    // At most 18 digits a number, so toLongLong() cannot overflow.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*bytes\\s+(\\d{1,18})-(\\d{1,18})/(\\d{1,18}|\\*)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(header));
    if (!match.hasMatch())
        return std::nullopt;
    ContentRange range;
    range.first = match.captured(1).toLongLong();
    range.last = match.captured(2).toLongLong();
    range.total = match.captured(3) == QStringLiteral("*") ? -1 : match.captured(3).toLongLong();
    // The last byte is inclusive: "bytes 100-199/200" is accepted, "bytes 100-200/200" is not.
    if (range.last < range.first || (range.total >= 0 && range.last >= range.total))
        return std::nullopt;
    return range;
}

int seconds_left(qint64 bytes_left_estimate, double bytes_per_second)
{
    if (bytes_per_second <= 0 || bytes_left_estimate < 0)
        return -1;
    // Adding 0.5 rounds to the nearest second: 1100 bytes at 300 a second give 4.
    return int(double(bytes_left_estimate) / bytes_per_second + 0.5);
}

} // namespace download_rules
