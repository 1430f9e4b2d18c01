#pragma once

#include <QString>

#include <functional>

// The help page as read from disk, in its light form and with the dark style block. It reads
// the page when it is made and again on a request, unless the page's modification time lies
// no more than 300 seconds before the current time: a page changed within the last five
// minutes before it was read is served from memory until those five minutes have passed.
class HelpCacheManager
{
public:
    // Seconds since the epoch; tests pass a clock of their own.
    using Clock = std::function<qint64()>;

    static constexpr qint64 kRefreshSeconds = 300;

    explicit HelpCacheManager(const QString &file_path, Clock clock = {});

    // The dark or the light page, read again first when the rule above says so.
    QString get_content(bool dark_mode);

    QString file_path() const { return m_file_path; }
    // The page's modification time (seconds since the epoch) at the last successful read;
    // 0 before any read.
    qint64 recorded_modification_time() const { return m_modified; }

private:
    void read_file();

    QString m_file_path;
    Clock m_clock;
    QString m_light;
    QString m_dark;
    qint64 m_modified = 0;
};
