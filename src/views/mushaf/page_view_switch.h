#pragma once

#include "views/reading/reading_session.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class AppSettings;
class DbManager;
class Divisions;
class MushafPageView;
class MushafPages;
class PinnedVerses;
class QAction;
class QMenu;
class QListView;
class QSplitter;
class QWidget;
class StatusLine;
class Theme;

// Puts the mushaf page view in the window beside the verse list and switches between them as
// the session's view mode says. The page view is made the first time it is chosen (nothing of
// it at start-up while the list is the chosen view); the choice, the page and the one-page
// setting are kept in the settings. Verse commands keep working through the list, which follows
// the session: a verse made current on a page of another surah lists that surah first.
class PageViewSwitch final : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        ReadingSession *session = nullptr;
        QListView *list = nullptr;
        QWidget *detail = nullptr; // the detail of a verse, shown instead of either view
        QSplitter *splitter = nullptr; // holds the list; the page view goes before it
        AppSettings *settings = nullptr;
        const Theme *theme = nullptr;
        DbManager *store = nullptr; // notes and bookmarks marked on the page; may be null
        PinnedVerses *pinned = nullptr; // may be null
        StatusLine *status = nullptr; // may be null
        QStringList surah_names;
        QString font_file;
        // Lists the verse's surah with the verse current (the list's own way of doing it).
        std::function<void(const VerseRef &)> list_verse;
    };

    explicit PageViewSwitch(const Parts &parts, QObject *parent = nullptr);

    // Switches between the list and the page.
    void toggle();
    // The menu's switch that keeps the page view at one page however wide the window is.
    void add_menu(QMenu *menu);
    // Chooses the view the settings kept (once the window is built).
    void restore();
    // Whether the page view is what the reader sees now.
    bool page_shown() const;
    // Null until the page view is first chosen.
    MushafPageView *page_view() const { return m_view; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply(ReadingSession::ViewMode mode);
    MushafPageView *make_view();
    void list_follows(const std::optional<VerseRef> &verse, ReadingSession::Origin origin);

    Parts m_parts;
    MushafPageView *m_view = nullptr;
    QAction *m_single_page = nullptr;
    bool m_applying = false;
    // The window takes the session down before the widgets whose events this filters.
    QPointer<ReadingSession> m_session;
};
