#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class CliSession;
class Divisions;

// The recitation side of nurvelo-cli: the reciters with what of them is on disk, and the
// download of a reciter's verse files.
namespace cli_recitation {

using Sink = std::function<void(const QByteArray &text)>;

// One "FOLDER<TAB>ENGLISH<TAB>ARABIC<TAB>STYLE<TAB>KBPS<TAB>VERSES<TAB>BYTES" line a reciter
// (VERSES of the 6,236 on disk under `root`), or a JSON array of objects with those fields.
QByteArray list(const Divisions &divisions, const QString &root, bool json);

struct Request
{
    QString reciter; // the folder name of a reciter of the table
    // What to fetch: a surah, a juz, or everything.
    std::optional<int> surah;
    std::optional<int> juz;
    QString root; // the reciters' root; the reciter's files go to ROOT/FOLDER
    QString from; // the base address; empty for the setting's
    bool terminal = false; // a progress line that rewrites itself, else one final line
};

// Fetches what of the request is not on disk. Exit status 0 when everything asked for is on
// disk, 1 when the server lacks some files, 2 when the network or the disk failed. Wrong usage
// throws UsageError.
int download(const Divisions &divisions, const Request &request, const Sink &out, const Sink &err);

// reciters [--dir DIR] and download RECITER [--surah N | --juz N | --all] with the command
// line of `session`; the download's progress goes out as it comes.
QByteArray list(CliSession &session);
int download(CliSession &session, const Sink &out, const Sink &err, bool terminal);

} // namespace cli_recitation
