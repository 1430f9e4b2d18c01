/*
 * Turns byte counts, speeds and seconds into the short strings shown while a download runs. The
 * progress line is put together from the size and duration formatters, so its parts follow the
 * same rounding and zero-padding rules; nothing here keeps state.
 */
#include "models/recitation/download_texts.h"

#include <QCoreApplication>

namespace download_texts {

QString size_text(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(qMax<qint64>(bytes, 0));
    static const char *const units[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes) / 1024.0;
    int unit = 0;
    // The bound of 3 keeps the index inside the four units, so sizes past 1024 TB stay in TB. For
    // 3,565,158 bytes the value goes from 3481.6 to 3.4 and the unit to MB.
    while (value >= 1024.0 && unit < 3) {
        value /= 1024.0;
        ++unit;
    }
    // Whole numbers from 100 up: "980 KB" reads better than "980.0 KB".
    const int decimals = value >= 100.0 ? 0 : 1;
    return QStringLiteral("%1 %2").arg(value, 0, 'f', decimals).arg(QLatin1String(units[unit]));
}

QString duration_text(int seconds)
{
    if (seconds < 0)
        return QStringLiteral("…");
    const int hours = seconds / 3600;
    // 3723 seconds give 1 hour, 62 % 60 = 2 minutes and 3 seconds: "1:02:03".
    const int minutes = (seconds / 60) % 60;
    const int secs = seconds % 60;
    if (hours > 0)
        return QStringLiteral("%1:%2:%3")
            .arg(hours)
            .arg(minutes, 2, 10, QLatin1Char('0'))
            .arg(secs, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(minutes).arg(secs, 2, 10, QLatin1Char('0'));
}

QString progress_text(int files_done, int files_total, qint64 bytes_done, double bytes_per_second,
                      int seconds_left)
{
    QString text = QCoreApplication::translate("download_texts", "%1/%2 files · %3")
                       .arg(files_done)
                       .arg(files_total)
                       .arg(size_text(bytes_done));
    if (bytes_per_second > 0)
        text += QStringLiteral(" · %1/s").arg(size_text(qint64(bytes_per_second)));
    if (seconds_left >= 0)
        text += QCoreApplication::translate("download_texts", " · %1 left")
                    .arg(duration_text(seconds_left));
    return text;
}

} // namespace download_texts
