/*
 * Derives both themes from one read, so the light and dark pages match and a request merely picks
 * one. A failed read replaces both with the unavailable page.
 */
#include "utils/help_cache_manager.h"

#include "utils/help_page_style.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

#include <stdexcept>

// An empty clock is replaced by the system time, so m_clock can be called without a check.
HelpCacheManager::HelpCacheManager(const QString &file_path, Clock clock)
    : m_file_path(file_path)
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentSecsSinceEpoch(); }))
{
    read_file();
}

QString HelpCacheManager::get_content(bool dark_mode)
{
    // The age is counted from the file's modification time, not from the last read, so a page
    // unchanged for an hour is read again on every request.
    if (m_clock() - m_modified > kRefreshSeconds)
        read_file();
    return dark_mode ? m_dark : m_light;
}

void HelpCacheManager::read_file()
{
    const QFileInfo info(m_file_path);
    // A missing page keeps what was read before (nothing at first: an empty window).
    if (!info.exists())
        return;
    try {
        QFile file(m_file_path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(file.errorString().toStdString());
        const QByteArray data = file.readAll();
        // readAll cannot report a failure through its result, so the error state is asked
        // afterwards.
        if (file.error() != QFileDevice::NoError)
            throw std::runtime_error(file.errorString().toStdString());
        QTextCodec::ConverterState state;
        const QString text
            = QTextCodec::codecForMib(106)->toUnicode(data.constData(), data.size(), &state);
        if (state.invalidChars > 0)
            throw std::runtime_error("the page is not valid UTF-8 text");
        // Set only once the text has passed every check; a failed read keeps the earlier time.
        m_modified = info.lastModified().toSecsSinceEpoch();
        m_light = text;
        m_dark = help_with_dark_style(text);
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("Help content error: ")
                + QString::fromLocal8Bit(e.what());
        m_light = help_unavailable_page();
        m_dark = help_unavailable_page();
    }
}
