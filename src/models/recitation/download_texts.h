#pragma once

#include <QString>

// The words the reciters' window and the status line use for a download under way.
namespace download_texts {

// "0 B", "980 KB", "3.4 MB", "1.2 GB" (powers of 1024).
QString size_text(qint64 bytes);
// "0:42", "12:05", "1:02:03"; "…" when it cannot be told (negative).
QString duration_text(int seconds);
// "12/114 files · 3.4 MB · 250 KB/s · 0:42 left"; the speed and the time are left out
// while they cannot be told (no speed yet, or seconds_left < 0).
QString progress_text(int files_done, int files_total, qint64 bytes_done, double bytes_per_second,
                      int seconds_left);

} // namespace download_texts
