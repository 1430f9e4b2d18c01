#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Moving the reciters' folders from one root to another without losing a file.
namespace root_move {

// Why the reciters cannot move from `from` to `to`; nothing when they can. Both are absolute.
std::optional<QString> refusal(const QString &from, const QString &to);

// What becomes of one verse file. A file already at the target that is not empty is kept and
// the source stays where it is; an empty one (what a crash leaves) is replaced.
enum class Action { Move, Replace, KeepBoth, Skip };
// `target_size` is negative when there is no file at the target.
Action action(qint64 source_size, qint64 target_size);

// The recitation folder after the move: under the new root when it lay under the old one,
// else as it was.
QString followed(const QString &audio_directory, const QString &from, const QString &to);

struct Result
{
    int moved = 0;
    QStringList kept; // files left at the source because the target holds its own
    QStringList failed; // files that could not be moved (still at the source)
};
// Moves the files of one reciter's folder: a rename of the whole folder when the target has
// none, else file by file (a rename, or a copy then removal across disks).
Result move_folder(const QString &source, const QString &target);

} // namespace root_move
