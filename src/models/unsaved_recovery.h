#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QVector>

#include <optional>

// Unsaved work kept when the program ends without being able to ask (a logout, a shutdown, a
// window destroyed from outside): one JSON file per piece of work in the recovery folder
// beside the store, "unsaved_{kind}_{key}.json", offered at the next start.
struct RecoveredWork
{
    // Which window holds it ("notes_panel", "course", "dictionary", "notes_manager",
    // "pinned") and what it belongs to there (a verse "2-5", a course, word or note id).
    QString kind;
    QString key;
    // How the offer names it: "Notes panel: note on 2:5".
    QString label;
    // The text as it was typed; empty for work that is no text (moves of pinned verses).
    QString text;
    // What the window needs to put the work back on screen.
    QJsonObject data;
    // Filled in when read: the time it was written, as written, and its file.
    QString saved_at;
    QString path;
};

QString recovered_work_file_name(const QString &kind, const QString &key);

// Writes the work to its file in the folder (made when missing), through a temporary file;
// the error text on failure.
std::optional<QString> write_recovered_work(const QString &folder, const RecoveredWork &work,
                                            const QDateTime &when);

// Every readable piece of work in the folder, oldest first. Files that cannot be read as work
// are left where they are and out of the list.
QVector<RecoveredWork> read_recovered_work(const QString &folder);
