#pragma once

#include <QString>

#include <exception>

// A store on a full disk: the failure to tell apart, and the plain words for it.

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
