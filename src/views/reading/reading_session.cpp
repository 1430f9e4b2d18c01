/*
 * Holds the values the reading views share and announces each change. A setter compares the new
 * value with the stored one, returns silently when they are equal, and otherwise stores first and
 * signals after, passing on the origin it was given. A slot that reads the session during the
 * signal therefore sees the new value, and one that sets the same value back ends the exchange
 * there.
 */
#include "views/reading/reading_session.h"

#include <QSet>

ReadingSession::ReadingSession(QObject *parent) : QObject(parent)
{
    // So that the changes can be queued to another thread and watched by name.
    qRegisterMetaType<ReadingSession::Origin>();
    qRegisterMetaType<ReadingSession::ViewMode>();
    qRegisterMetaType<std::optional<Listing>>();
    qRegisterMetaType<std::optional<VerseRef>>();
    qRegisterMetaType<QVector<VerseRef>>();
    qRegisterMetaType<ScriptVersion>();
}

void ReadingSession::set_listing(const std::optional<Listing> &listing, Origin origin)
{
    if (listing == m_listing)
        return;
    m_listing = listing;
    emit listing_changed(m_listing, origin);
}

void ReadingSession::set_current_verse(const std::optional<VerseRef> &verse, Origin origin)
{
    if (verse == m_current_verse)
        return;
    m_current_verse = verse;
    emit current_verse_changed(m_current_verse, origin);
}

void ReadingSession::set_selection(const QVector<VerseRef> &verses, Origin origin)
{
    // Repeats are dropped in the order given: 2:5, 2:7, 2:5 becomes 2:5, 2:7.
    QVector<VerseRef> once;
    once.reserve(verses.size());
    QSet<VerseRef> seen;
    for (const VerseRef &verse : verses) {
        if (!seen.contains(verse)) {
            seen.insert(verse);
            once.append(verse);
        }
    }
    // Compared once the repeats are gone, so adding a verse's second copy signals nothing.
    if (once == m_selection)
        return;
    m_selection = once;
    emit selection_changed(m_selection, origin);
}

void ReadingSession::set_recited_verse(const std::optional<VerseRef> &verse, Origin origin)
{
    if (verse == m_recited_verse)
        return;
    m_recited_verse = verse;
    emit recited_verse_changed(m_recited_verse, origin);
}

void ReadingSession::set_script(ScriptVersion script, Origin origin)
{
    if (script == m_script)
        return;
    m_script = script;
    emit script_changed(m_script, origin);
}

void ReadingSession::set_view_mode(ViewMode mode, Origin origin)
{
    if (mode == m_view_mode)
        return;
    m_view_mode = mode;
    emit view_mode_changed(m_view_mode, origin);
}
