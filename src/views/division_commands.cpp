/*
 * Turns a typed target, a step or a menu choice into a request to the verse surface, as a listing
 * or as a single verse to show. The divisions come from shown_divisions() at each use and may be
 * null: the dialog then gives way to an error message, a step does nothing, and the submenu is
 * disabled. Entries typed in the dialog pass through the settings, read before it opens and
 * written back when it is accepted.
 */
#include "views/division_commands.h"

#include "models/divisions/division_step.h"
#include "models/divisions/division_texts.h"
#include "models/divisions/divisions.h"
#include "models/search_engine.h"
#include "utils/settings.h"
#include "views/dialogs/go_to/go_to_dialog.h"
#include "views/division_marks.h"

#include <QAction>
#include <QMenu>

#include <exception>

namespace {

QString no_further(DivisionKind kind, int step)
{
    // Only the sign of the step picks the end that is named, and every kind other than Page gets
    // the juz wording.
    if (kind == DivisionKind::Page)
        return step > 0 ? QObject::tr("هذه آخر صفحة") : QObject::tr("هذه أول صفحة");
    return step > 0 ? QObject::tr("هذا آخر جزء") : QObject::tr("هذا أول جزء");
}

// The listing of a division, with the surah it begins in when the divisions are known.
Listing division_listing(DivisionKind kind, int number)
{
    const Divisions *divisions = shown_divisions();
    // Without the table, or for a number it has no range for, the listing is still made, with 0 as
    // its surah.
    const std::optional<VerseSpan> span = divisions ? divisions->range(kind, number) : std::nullopt;
    return Listing::division_listing(kind, number, span ? span->first.surah : 0);
}

} // namespace

DivisionCommands::DivisionCommands(VerseSurface &surface, const AppServices &services,
                                   QObject *parent)
    : QObject(parent), m_surface(surface), m_services(services)
{
}

void DivisionCommands::open_go_to()
{
    try {
        const Divisions *divisions = shown_divisions();
        if (!divisions) {
            m_services.status_line->show_message(tr("The divisions of the text cannot be read"),
                                                 4000, MessageKind::Error);
            return;
        }
        // The pointer is a QPointer and the dialog deletes itself on close, so non-null means it
        // still exists: a second call brings it forward instead of opening another.
        if (m_dialog) {
            m_dialog->raise();
            m_dialog->activateWindow();
            return;
        }
        // A missing setting gives an empty list, and mid() accepts a list shorter than the limit.
        const QStringList history
            = AppSettings().get(history_key()).toStringList().mid(0, GoToDialog::kHistorySize);
        m_dialog = new GoToDialog((*m_services.engine).get_chapters_names(), *divisions, history,
                                  m_services.dialog_parent);
        m_dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_dialog, &QDialog::accepted, this, [this, dialog = m_dialog] {
            // This runs after open_go_to() has returned, so the outer try cannot catch what it
            // throws. The history is stored before the move, so an entry is kept even when going
            // there fails.
            try {
                AppSettings().set(history_key(), dialog->history());
                if (const std::optional<GoToTarget> target = dialog->target())
                    go_to(*target);
            } catch (const std::exception &e) {
                m_services.status_line->show_message(QString::fromUtf8(e.what()), 4000,
                                                     MessageKind::Error);
            }
        });
        // open() does not wait for the reader; the answer arrives through the accepted signal.
        m_dialog->open();
    } catch (const std::exception &e) {
        m_services.status_line->show_message(QString::fromUtf8(e.what()), 4000, MessageKind::Error);
    }
}

void DivisionCommands::go_to(const GoToTarget &target)
{
    if (const std::optional<DivisionKind> kind = target.division_kind()) {
        m_surface.request_listing(division_listing(*kind, target.number));
        return;
    }
    if (target.kind == GoToTarget::Kind::Surah)
        m_surface.request_listing(Listing::surah_listing(target.surah));
    else
        m_surface.show_verse(VerseRef{target.surah, target.ayah}, false);
}

void DivisionCommands::step(DivisionKind kind, int step)
{
    const Divisions *divisions = shown_divisions();
    if (!divisions)
        return;
    // A listed division counts only when it is of the kind being stepped: with juz 3 listed, a
    // step by page leaves this empty and passes on the reading verse instead.
    std::optional<int> listed;
    if (const auto shown = listed_division(m_surface.listing()); shown && shown->first == kind)
        listed = shown->second;
    std::optional<int> verse;
    if (const std::optional<VerseRef> row = m_surface.reading_verse()) {
        // A negative index means the table does not know the verse, which then counts as no verse
        // at all.
        const int index = divisions->index_of(row->surah, row->ayah);
        if (index >= 0)
            verse = index;
    }
    const std::optional<int> number = division_step::from(*divisions, kind, listed, verse, step);
    if (!number) {
        m_services.status_line->show_message(no_further(kind, step), 2000, MessageKind::Error);
        return;
    }
    m_surface.request_listing(division_listing(kind, *number));
}

QMenu *DivisionCommands::add_juz_menu(QMenu *menu)
{
    QMenu *juz_menu = menu->addMenu(tr("Juz"));
    juz_menu->setObjectName(QStringLiteral("juz_menu"));
    const Divisions *divisions = shown_divisions();
    if (!divisions) {
        // The disabled submenu stays in the menu and is still returned, so the caller gets a valid
        // pointer either way.
        juz_menu->setEnabled(false);
        return juz_menu;
    }
    const SearchEngine &corpus = (*m_services.engine);
    for (int juz = 1; juz <= divisions->count(DivisionKind::Juz); ++juz) {
        const std::optional<VerseSpan> span = divisions->range(DivisionKind::Juz, juz);
        QString words;
        if (span) {
            // The title takes at most three words. Empty parts are skipped, so a doubled space
            // does not use up one of them, and a verse without text leaves the title alone.
            const std::optional<QString> text = corpus.get_verse(
                span->first.surah, span->first.ayah, QStringLiteral("simplified"));
            if (text)
                words = text->split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(0, 3).join(u' ');
        }
        const QString title = division_texts::title(DivisionKind::Juz, juz);
        QAction *action = juz_menu->addAction(words.isEmpty() ? title : title % u" — " % words);
        action->setObjectName(QStringLiteral("juz_%1").arg(juz));
        // Captures the number rather than a finished listing, so the beginning surah is looked up
        // when the entry is chosen.
        connect(action, &QAction::triggered, this, [this, juz] {
            m_surface.request_listing(division_listing(DivisionKind::Juz, juz));
        });
    }
    return juz_menu;
}
