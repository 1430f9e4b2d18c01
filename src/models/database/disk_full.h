#pragma once

#include <QString>

#include <exception>

// A store that cannot take a write: the failures to tell apart, and the plain words for them.

// Whether the failure is SQLite's "database or disk is full".
bool is_disk_full(const std::exception &error);
// "The disk is full: nothing of the {what} was stored."
QString disk_full_text(const QString &what);
// The same for the windows that speak Arabic: nothing was stored, and what the reader wrote is
// still on screen.
QString disk_full_text_arabic();
// What a failed write tells the reader: the given words for a full disk, the store's own text
// otherwise.
QString store_error_detail(const std::exception &error, const QString &disk_full_words);

// What a store action says when another program holds the file's lock for longer than the
// action waits: "another program holds the data file (database is locked)…".
QString store_held_text();
// Why nothing can be saved in a store that was opened read-only.
QString store_read_only_text();
