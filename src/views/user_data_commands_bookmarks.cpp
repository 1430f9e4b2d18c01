// The main window's commands on bookmarks and pinned verses, and the two dialogs they open.
#include "views/user_data_commands.h"

#include "controllers/app_services.h"
#include "controllers/verse_surface.h"
#include "models/bookmark_model.h"
#include "models/database/db_manager.h"
#include "models/database/disk_full.h"
#include "models/database/pinned_verses.h"
#include "utils/theme.h"
#include "utils/theme_colours.h"
#include "views/dialogs/bookmarks/bookmark_dialog.h"
#include "views/dialogs/pinned/pinned_verses_dialog.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QListView>

#include <exception>

void UserDataCommands::bookmark_current_ayah()
{
    const std::optional<VerseResult> row = m_surface.current_row();
    if (!row)
        return;
    try {
        m_services.store->add_bookmark(row->surah, row->ayah);
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error adding bookmark:" << e.what();
        // A store that cannot be written says why, since no later try can succeed.
        if (m_services.store->read_only())
            m_services.status_line->show_message(
                tr("تعذر حفظ الآية في المرجعية") + QStringLiteral(": ") + store_read_only_text(),
                5000, MessageKind::Error);
        else
            m_services.status_line->show_message(tr("تعذر حفظ الآية في المرجعية"), 3000,
                                                 MessageKind::Error);
        return;
    }
    m_services.status_line->show_message(tr("تم حفظ الآية في المرجعية"), 2000,
                                         MessageKind::Success);
    if (bookmark_dialog)
        bookmark_dialog->load_bookmarks();
}

void UserDataCommands::show_bookmarks()
{
    if (!bookmark_dialog) {
        bookmark_dialog = new BookmarkDialog(
            *m_services.store, *m_services.engine, [this] { load_selected_bookmark(); },
            m_services.dialog_parent);
        connect(bookmark_dialog->list_view, &QAbstractItemView::doubleClicked, this,
                &UserDataCommands::open_bookmark_and_hide);
    }
    // The time line's grey is too dark to read on the dark theme's list, and on the selected
    // row's blue in either theme; there it moves as little as reading needs.
    const QString given = QStringLiteral("#666");
    const QString time_colour = m_services.theme->dark()
        ? theme_colours::readable_text(given, theme_colours::dark().list)
        : given;
    // The light theme selects rows in the style's own blue.
    const QString selection = m_services.theme->dark()
        ? theme_colours::dark().selection
        : QApplication::palette().color(QPalette::Highlight).name();
    bookmark_dialog->set_selection_colour(selection);
    bookmark_dialog->model->set_time_colours(time_colour,
                                             theme_colours::readable_text(time_colour, selection));
    // Showing a hidden dialog reloads it by itself; one that is up is reloaded here.
    if (bookmark_dialog->isVisible())
        bookmark_dialog->load_bookmarks();
    bookmark_dialog->show();
    bookmark_dialog->raise();
    bookmark_dialog->activateWindow();
}

void UserDataCommands::load_selected_bookmark()
{
    if (!bookmark_dialog)
        return;
    const std::optional<BookmarkRecord> bookmark = bookmark_dialog->current_bookmark();
    if (bookmark)
        m_surface.show_verse(VerseRef{bookmark->surah, bookmark->ayah}, true);
}

void UserDataCommands::open_bookmark_and_hide()
{
    // The dialog is hidden even when no bookmark is current and no verse was opened.
    load_selected_bookmark();
    if (bookmark_dialog)
        bookmark_dialog->hide();
}

void UserDataCommands::pin_current_verse()
{
    const std::optional<VerseResult> row = m_surface.current_row();
    if (!row || row->surah <= 0 || row->ayah <= 0)
        return;
    const int surah = row->surah;
    const int ayah = row->ayah;
    const bool unpin = m_services.pinned_verses->contains({surah, ayah});
    const QString failed = unpin ? tr("تعذر إزالة التثبيت") : tr("تعذر تثبيت الآية");
    // Known beforehand, and no later try can succeed.
    if (m_services.store->read_only()) {
        m_services.status_line->show_message(failed + QStringLiteral(": ") + store_read_only_text(),
                                             5000, MessageKind::Error);
        return;
    }
    try {
        // Start-up seeding can leave two groups active; the older one is the active group.
        std::optional<PinnedGroupRecord> active;
        for (const PinnedGroupRecord &group : m_services.store->get_pinned_groups()) {
            if (group.active && (!active || group.id < active->id))
                active = group;
        }
        if (!active) {
            m_services.status_line->show_message(tr("No active group"), 2000, MessageKind::Error);
            return;
        }
        if (unpin) {
            if (!m_services.store->remove_pinned_verse(surah, ayah)) {
                m_services.status_line->show_message(failed, 3000, MessageKind::Error);
                return;
            }
            // The window lists its rows again as the pinned verses change.
            m_services.pinned_verses->drop({surah, ayah});
            m_services.status_line->show_message(tr("تم إزالة التثبيت"), 2000,
                                                 MessageKind::Success);
        } else if (m_services.store->add_pinned_verse(surah, ayah, active->id)) {
            m_services.pinned_verses->add(
                {surah, ayah},
                QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            m_services.status_line->show_message(tr("تم تثبيت الآية"), 2000, MessageKind::Success);
        } else {
            m_services.status_line->show_message(failed, 3000, MessageKind::Error);
            return;
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error pinning verse:" << e.what();
        // The store's reason (another program holding the file, a full disk ...) follows, as
        // for a read-only store.
        m_services.status_line->show_message(failed + QStringLiteral(": ")
                                                 + store_error_detail(e, disk_full_text_arabic()),
                                             5000, MessageKind::Error);
        return;
    }
    if (pinned_dialog)
        pinned_dialog->refresh_verses();
}

void UserDataCommands::show_pinned_dialog()
{
    if (!pinned_dialog) {
        pinned_dialog = new PinnedVersesDialog(*m_services.store, *m_services.engine,
                                               m_services.dialog_parent);
        connect(pinned_dialog, &PinnedVersesDialog::verseSelected, this,
                [this](int surah, int ayah) {
                    m_surface.show_verse(VerseRef{surah, ayah}, true);
                });
        connect(pinned_dialog, &PinnedVersesDialog::activeGroupChanged, this,
                &UserDataCommands::active_group_changed);
        connect(pinned_dialog, &PinnedVersesDialog::pinnedVersesChanged, this,
                &UserDataCommands::pinned_verses_changed);
    } else {
        // Verses pinned from the window since the last time show in the group's list.
        pinned_dialog->refresh_verses();
    }
    pinned_dialog->show();
    pinned_dialog->raise();
    pinned_dialog->activateWindow();
}

bool UserDataCommands::reread_pinned_verses()
{
    try {
        m_services.pinned_verses->reload();
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error reading the pinned verses:" << e.what();
        m_services.status_line->show_message(tr("تعذر قراءة الآيات المثبتة"), 3000,
                                             MessageKind::Error);
        return false;
    }
    // A change of the verses lists the window's rows again.
    return true;
}

void UserDataCommands::active_group_changed()
{
    if (reread_pinned_verses())
        m_services.status_line->show_message(tr("تم تحديث المجموعة النشطة"), 2000,
                                             MessageKind::Success);
}

void UserDataCommands::pinned_verses_changed()
{
    // The result can be ignored: there is no success message to hold back, and a failure has
    // already been reported.
    reread_pinned_verses();
}
