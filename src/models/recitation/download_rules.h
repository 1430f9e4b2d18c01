#pragma once

#include "models/verse_span.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVector>

#include <functional>
#include <optional>

class Divisions;

// The rules of downloading a reciter's verse files that are not input or output: which files,
// which addresses, how long to wait, what a finished file must look like.
namespace download_rules {

// The archive the reciters' folders come from, when the setting names no other.
QString default_base_address();
// The base address in force: the setting "Recitation/BaseAddress" when it holds one.
QUrl base_address();

// "SSSAAA.mp3": surah and ayah in three digits each; ayah 0 is the surah's basmalah.
QString file_name(int surah, int ayah);
// The verse a file name stands for (ayah 0 for a basmalah), none for any other name.
std::optional<VerseRef> verse_of(const QString &file_name);
// The address of a reciter's verse file under a base address.
QUrl file_url(const QUrl &base, const QString &folder, const VerseRef &verse);

// Whether a host is this machine (localhost, 127.0.0.0/8, ::1).
bool is_loopback(const QString &host);
// An address files may come from: HTTPS anywhere, plain HTTP only from this machine.
bool address_allowed(const QUrl &url);

// What a download asks for.
struct Scope
{
    enum class Kind { Surahs, Juz, All };
    Kind kind = Kind::All;
    int first = 1; // the surahs first to last, or the juz's number (first)
    int last = 114;
    static Scope surahs(int first, int last) { return {Kind::Surahs, first, last}; }
    static Scope juz(int number) { return {Kind::Juz, number, number}; }
    static Scope all() { return {}; }
};

struct Plan
{
    // The verse files to fetch, in the order of the text; 1:1 comes first when a basmalah is
    // wanted and it is not on disk yet, even for a scope without it.
    QVector<VerseRef> files;
    // The surahs of the scope whose basmalah file is made from 1:1 (every surah but 1 and 9).
    QVector<int> basmalah_surahs;
    // How many verse files the scope holds, on disk or not, and how many of them are not.
    int wanted = 0;
    int missing = 0;
    bool valid = false; // false for a surah or juz out of range
};

// The files of a scope that are not on disk yet (`on_disk` is asked about verse files only).
Plan plan(const Divisions &divisions, const Scope &scope,
          const std::function<bool(const VerseRef &)> &on_disk);

// How long to wait before try `attempt` (2 for the first retry) after an error that may pass:
// `first_wait_ms` doubled for each retry, three retries at most; -1 when no try is left.
int retry_wait_ms(int attempt, int first_wait_ms);

// Whether an HTTP status or a failure may pass on its own and is worth another try; a missing
// file (404, 410) is not.
bool is_missing_status(int http_status);
bool is_worth_retrying(int http_status);

// What a complete download must look like before it takes the file's name.
enum class FileCheck { Ok, Empty, WrongLength, NotMp3 };
// `size`: the bytes received; `expected`: what the server announced (none when it did not);
// `head`: the file's first bytes. An MP3 begins with an ID3 tag or a frame sync (eleven set
// bits).
FileCheck check_file(qint64 size, std::optional<qint64> expected, const QByteArray &head);

// A "Content-Range: bytes FIRST-LAST/TOTAL" header; TOTAL is -1 for "*".
struct ContentRange
{
    qint64 first = 0;
    qint64 last = 0;
    qint64 total = -1;
    bool operator==(const ContentRange &o) const
    {
        return first == o.first && last == o.last && total == o.total;
    }
};
std::optional<ContentRange> parse_content_range(const QByteArray &header);

// The seconds the bytes left take at a speed; -1 while that cannot be told.
int seconds_left(qint64 bytes_left_estimate, double bytes_per_second);

} // namespace download_rules
