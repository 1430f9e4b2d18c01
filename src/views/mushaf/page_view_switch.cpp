/*
 * Switches the reading area between the verse list and the mushaf pages, and remembers the choice
 * in the settings. toggle() and restore() just set the session's view mode; its signal runs
 * apply(), which builds the page view on first need and lets one widget take the other's place in
 * the splitter. While pages are chosen, the event filter keeps the list hidden and brings the page
 * back when the verse detail closes. m_applying holds the filter off while apply() shows and hides
 * widgets itself.
 */
#include "views/mushaf/page_view_switch.h"

#include "models/database/db_manager.h"
#include "models/database/pinned_verses.h"
#include "models/divisions/divisions.h"
#include "models/listing/status_line.h"
#include "models/listing/verse_rows.h"
#include "models/mushaf/mushaf_pages.h"
#include "utils/settings.h"
#include "views/mushaf/mushaf_page_view.h"

#include <QAction>
#include <QDebug>
#include <QEvent>
#include <QListView>
#include <QMenu>
#include <QSplitter>

#include <exception>

namespace {

const QString kViewKey = QStringLiteral("readingView");
const QString kPageKey = QStringLiteral("mushafPage");
const QString kSinglePageKey = QStringLiteral("mushafSinglePage");
const QString kPageValue = QStringLiteral("page");

} // namespace

PageViewSwitch::PageViewSwitch(const Parts &parts, QObject *parent)
    : QObject(parent), m_parts(parts), m_session(parts.session)
{
    connect(parts.session, &ReadingSession::view_mode_changed, this,
            [this](ReadingSession::ViewMode mode) { apply(mode); });
    connect(parts.session, &ReadingSession::current_verse_changed, this,
            &PageViewSwitch::list_follows);
    parts.list->installEventFilter(this);
    if (parts.detail)
        parts.detail->installEventFilter(this);
}

void PageViewSwitch::toggle()
{
    const bool page = m_parts.session->view_mode() == ReadingSession::ViewMode::Page;
    m_parts.session->set_view_mode(page ? ReadingSession::ViewMode::List
                                        : ReadingSession::ViewMode::Page,
                                   ReadingSession::Origin::Program);
}

void PageViewSwitch::add_menu(QMenu *menu)
{
    m_single_page = menu->addAction(tr("One Mushaf Page"));
    m_single_page->setObjectName(QStringLiteral("mushaf_single_page"));
    m_single_page->setCheckable(true);
    // Set before toggled() is connected, so restoring the stored state does not write it back.
    m_single_page->setChecked(m_parts.settings
                              && m_parts.settings->get_bool(kSinglePageKey, false));
    connect(m_single_page, &QAction::toggled, this, [this](bool single) {
        if (m_parts.settings)
            m_parts.settings->set_soon(kSinglePageKey, single);
        // The view may not exist yet; make_view() then reads the stored value when it builds one.
        if (m_view)
            m_view->set_single_page(single);
    });
}

void PageViewSwitch::restore()
{
    // A missing or different value leaves the session's mode as it is.
    if (m_parts.settings && m_parts.settings->get(kViewKey).toString() == kPageValue)
        m_parts.session->set_view_mode(ReadingSession::ViewMode::Page,
                                       ReadingSession::Origin::Program);
}

bool PageViewSwitch::page_shown() const
{
    return m_view && m_view->isVisible();
}

MushafPageView *PageViewSwitch::make_view()
{
    // Built once and then reused, so the laid-out pages survive a change to the list and back.
    if (m_view)
        return m_view;
    const MushafPages &pages = MushafPages::of_running_program();
    const Divisions &divisions = Divisions::of_running_program();
    m_view = new MushafPageView(m_parts.session, pages, divisions, m_parts.surah_names,
                                m_parts.theme, m_parts.font_file);
    // The view goes in at the list's index, directly before it, and the splitter becomes its
    // parent.
    m_parts.splitter->insertWidget(m_parts.splitter->indexOf(m_parts.list), m_view);
    m_parts.splitter->setStretchFactor(m_parts.splitter->indexOf(m_view), 4);
    // Kept hidden until apply() decides, as the detail may be open and then neither view is shown.
    m_view->hide();
    if (m_parts.settings) {
        m_view->set_single_page(m_parts.settings->get_bool(kSinglePageKey, false));
        // The stored page counts only without a current verse, whose page the view's constructor
        // has already taken. It is shown before page_changed() is connected, so it is not saved
        // again.
        if (!m_parts.session->current_verse())
            m_view->show_page(m_parts.settings->get_int(kPageKey, 1));
        connect(m_view, &MushafPageView::page_changed, this,
                [this](int page) { m_parts.settings->set_soon(kPageKey, page); });
    }
    // The mark source copies these two pointers. Either may be null, which leaves its marks off;
    // otherwise they have to outlive the view.
    DbManager *store = m_parts.store;
    PinnedVerses *pinned = m_parts.pinned;
    m_view->set_mark_source([store, pinned](const VerseRef &verse) {
        MushafPageView::Marks marks;
        // Asked while painting: a store that cannot be read leaves the marks off.
        try {
            // If this throws, note and bookmark both stay off; if the bookmark query throws, the
            // note already read is kept.
            marks.note = store && store->has_note(verse.surah, verse.ayah);
            marks.bookmark = store && store->has_bookmark(verse.surah, verse.ayah);
        } catch (const std::exception &e) {
            qWarning().noquote() << "The page's marks cannot be read:" << e.what();
        }
        // Outside the try block, so a pinned verse is still marked when the store cannot be read.
        marks.pinned = pinned && pinned->contains(verse);
        return marks;
    });
    if (StatusLine *status = m_parts.status) {
        connect(m_view, &MushafPageView::font_missing, status, [status](const QString &message) {
            status->show_message(message, 8000, MessageKind::Error);
        });
    }
    QListView *list = m_parts.list;
    // Enter on the page activates the list's current row, so it depends on the list having
    // followed the verse through list_follows().
    connect(m_view, &MushafPageView::verse_activated, list,
            [list] { emit list->activated(list->currentIndex()); });
    return m_view;
}

void PageViewSwitch::apply(ReadingSession::ViewMode mode)
{
    try {
        const bool page = mode == ReadingSession::ViewMode::Page;
        if (m_parts.settings)
            m_parts.settings->set_soon(kViewKey, page ? kPageValue : QStringLiteral("list"));
        if (page)
            make_view();
        // List mode with no page view built yet has nothing to undo.
        if (!m_view)
            return;
        // The show and hide calls below send events to the filter, which would otherwise act on
        // them halfway through the change.
        m_applying = true;
        // With the detail open neither view is shown here; in page mode the filter shows the page
        // once the detail hides.
        const bool detail = m_parts.detail && m_parts.detail->isVisible();
        if (page) {
            if (const std::optional<VerseRef> &current = m_parts.session->current_verse())
                m_view->show_page(MushafPages::of_running_program().page_of(*current));
            // The page takes the list's place in the splitter, not a share of it.
            QList<int> sizes = m_parts.splitter->sizes();
            const int list_at = m_parts.splitter->indexOf(m_parts.list);
            const int view_at = m_parts.splitter->indexOf(m_view);
            // The sizes are taken before hide(), because a hidden widget reports 0. With the view
            // before the list, 0 and 600 become 600 and 0. A list that has no width now is not
            // copied, so the view does not get a width of 0 from it.
            if (list_at >= 0 && view_at >= 0 && sizes.value(list_at) > 0) {
                sizes[view_at] = sizes[list_at];
                sizes[list_at] = 0;
            }
            m_parts.list->hide();
            if (!detail) {
                m_view->show();
                m_parts.splitter->setSizes(sizes);
                m_view->ensure_font();
                m_view->setFocus(Qt::OtherFocusReason);
            }
        } else {
            QList<int> sizes = m_parts.splitter->sizes();
            const int list_at = m_parts.splitter->indexOf(m_parts.list);
            const int view_at = m_parts.splitter->indexOf(m_view);
            // The same exchange the other way: the list gets the page's width back, unless the
            // page has none to give.
            if (list_at >= 0 && view_at >= 0 && sizes.value(view_at) > 0) {
                sizes[list_at] = sizes[view_at];
                sizes[view_at] = 0;
            }
            m_view->hide();
            if (!detail) {
                m_parts.list->show();
                m_parts.splitter->setSizes(sizes);
                m_parts.list->setFocus(Qt::OtherFocusReason);
            }
        }
        m_applying = false;
    } catch (const std::exception &e) {
        // Reset here as well, or the event filter would stay off after a failure. It has to happen
        // before the mode is set back to the list, since that can lead into apply() again.
        m_applying = false;
        qWarning().noquote() << "The page view cannot be shown:" << e.what();
        if (m_parts.status)
            m_parts.status->show_message(
                tr("The mushaf pages cannot be shown: %1").arg(QString::fromUtf8(e.what())), 5000,
                MessageKind::Error);
        m_parts.session->set_view_mode(ReadingSession::ViewMode::List,
                                       ReadingSession::Origin::Program);
    }
}

void PageViewSwitch::list_follows(const std::optional<VerseRef> &verse,
                                  ReadingSession::Origin origin)
{
    // Changes from elsewhere are left alone; this handles verses picked on the page, and only when
    // a list_verse callback was given.
    if (origin != ReadingSession::Origin::Page || !verse || !m_parts.list_verse)
        return;
    // The list took the verse when one of its rows holds it; else its surah is listed.
    const std::optional<VerseResult> row = verse_at(m_parts.list->currentIndex());
    if (row && row->surah == verse->surah && row->ayah == verse->ayah)
        return;
    m_parts.list_verse(*verse);
}

bool PageViewSwitch::eventFilter(QObject *watched, QEvent *event)
{
    // The filter acts in page mode alone, and in every case the event goes on to its widget.
    if (m_applying || !m_view || !m_session
        || m_session->view_mode() != ReadingSession::ViewMode::Page)
        return QObject::eventFilter(watched, event);
    // The detail of a verse comes and goes over whichever view is chosen: going back from it
    // shows the page, not the list.
    if (watched == m_parts.list && event->type() == QEvent::Show) {
        // Guards against the events that the calls below send while this one is still being
        // handled.
        m_applying = true;
        m_parts.list->hide();
        // An open detail stays in front; its own Hide event brings the page back later.
        if (!(m_parts.detail && m_parts.detail->isVisible()))
            m_view->show();
        m_applying = false;
    } else if (watched == m_parts.detail && event->type() == QEvent::Show) {
        m_view->hide();
    } else if (watched == m_parts.detail && event->type() == QEvent::Hide) {
        m_view->show();
        // Focus returns to the page so that its keys work at once after the detail closes.
        m_view->setFocus(Qt::OtherFocusReason);
    }
    return QObject::eventFilter(watched, event);
}
