#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class CliSession;
class SearchEngine;
enum class TransferKind;

// `nurvelo-cli export KIND FILE` and `nurvelo-cli import KIND FILE`: the data transfer of the
// program for scripted backups. The progress lines go out as "• {message}" lines as they come;
// a closing "Export failed: ..." or "Import failed: ..." line goes to the error stream instead.
namespace cli_transfer {

using Sink = std::function<void(const QByteArray &text)>;

struct Request
{
    bool is_export = true;
    TransferKind kind;
    QString file;
    // The folder that holds quran_notes.db; empty for the program's own data folder.
    QString data_folder;
};

// Exit status 0 on success, 2 on failure.
int run(const Request &request, const SearchEngine &corpus, const Sink &out, const Sink &err);

// export/import KIND FILE with the command line of `session`; the lines go out as they come.
int run(CliSession &session, const Sink &out, const Sink &err);

} // namespace cli_transfer
