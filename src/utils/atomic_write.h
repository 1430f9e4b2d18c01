#pragma once

#include <QString>

#include <optional>

// Writes a text file as UTF-8 without byte-order mark through a temporary file beside the
// target, which is replaced only once the whole text is written: a failure leaves an existing
// file as it was. Returns the error text on failure.
std::optional<QString> write_text_file_atomically(const QString &path, const QString &text);
