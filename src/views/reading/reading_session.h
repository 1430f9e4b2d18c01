#pragma once

#include "models/listing/listing.h"
#include "models/script_version.h"
#include "models/verse_span.h"

#include <QMetaType>
#include <QObject>
#include <QVector>

#include <optional>

// What is being read, owned in one place: what is listed, the verse the reader is at, the verses
// they selected (in the order they chose them), the verse being recited, the script and the way
// the verses are laid out. Views and commands observe it and change it; each change carries who
// made it, so that a view moved by the session does not take its own change for another one.
class ReadingSession final : public QObject
{
    Q_OBJECT

public:
    // Who made a change.
    enum class Origin {
        Program, // a command or the window (a listing made, a place restored)
        List, // the results list (the reader's keys and clicks, or its rows changing)
        Recitation, // the player reaching a verse
        ScriptChooser, // the script picker of the toolbar
        Page, // the mushaf page view (the reader's keys and clicks on a page)
    };
    Q_ENUM(Origin)

    // How the verses are laid out.
    enum class ViewMode { List, Page };
    Q_ENUM(ViewMode)

    explicit ReadingSession(QObject *parent = nullptr);

    const std::optional<Listing> &listing() const { return m_listing; }
    const std::optional<VerseRef> &current_verse() const { return m_current_verse; }
    const QVector<VerseRef> &selection() const { return m_selection; }
    const std::optional<VerseRef> &recited_verse() const { return m_recited_verse; }
    ScriptVersion script() const { return m_script; }
    ViewMode view_mode() const { return m_view_mode; }

    // Each setter signals only when the value changes.
    void set_listing(const std::optional<Listing> &listing, Origin origin);
    void set_current_verse(const std::optional<VerseRef> &verse, Origin origin);
    // A verse chosen twice (say its pinned copy and its row in the list) is kept once, where it
    // was first chosen.
    void set_selection(const QVector<VerseRef> &verses, Origin origin);
    void set_recited_verse(const std::optional<VerseRef> &verse, Origin origin);
    void set_script(ScriptVersion script, Origin origin);
    void set_view_mode(ViewMode mode, Origin origin);

signals:
    void listing_changed(const std::optional<Listing> &listing, ReadingSession::Origin origin);
    void current_verse_changed(const std::optional<VerseRef> &verse, ReadingSession::Origin origin);
    void selection_changed(const QVector<VerseRef> &verses, ReadingSession::Origin origin);
    void recited_verse_changed(const std::optional<VerseRef> &verse, ReadingSession::Origin origin);
    void script_changed(ScriptVersion script, ReadingSession::Origin origin);
    void view_mode_changed(ReadingSession::ViewMode mode, ReadingSession::Origin origin);

private:
    std::optional<Listing> m_listing;
    std::optional<VerseRef> m_current_verse;
    QVector<VerseRef> m_selection;
    std::optional<VerseRef> m_recited_verse;
    ScriptVersion m_script = ScriptVersion::Uthmani;
    ViewMode m_view_mode = ViewMode::List;
};
