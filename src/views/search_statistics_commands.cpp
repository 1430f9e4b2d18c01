/*
 * Keeps one listed search and derives from it both the suggestions on the status line and the
 * content of the statistics window. search_listed stores the search, works out its suggestions,
 * refreshes the open window if one of its suggestions started the search, and announces the change
 * last. The suggestions must come before content(), which copies them. A suggestion chosen in the
 * label or in the window goes through try_suggestion, which hands the surface the scope of the
 * search listed at that moment.
 */
#include "views/search_statistics_commands.h"

#include "controllers/search_request.h"
#include "controllers/verse_surface.h"
#include "models/divisions/divisions.h"
#include "models/search_engine.h"
#include "models/statistics/query_meaning.h"
#include "models/statistics/statistics_table.h"
#include "utils/theme.h"
#include "views/dialogs/statistics/statistics_dialog.h"
#include "views/division_marks.h"

#include <QLabel>

#include <algorithm>
#include <exception>

namespace {

// The counts that need no division table, for a window whose table cannot be read: the juz and
// the revelation places stay empty.
SearchStatistics without_divisions(const QVector<FoundVerse> &found)
{
    SearchStatistics stats;
    for (const FoundVerse &verse : found) {
        ++stats.verses;
        stats.occurrences += verse.occurrences;
        // The entries stay sorted by surah, one for each, whatever the order of the found verses.
        // Verses found in surahs 2, 1, 2 give the entries 1 and 2, the second with two verses.
        auto at = std::lower_bound(
            stats.per_surah.begin(), stats.per_surah.end(), verse.surah,
            [](const SurahCount &entry, int surah) { return entry.surah < surah; });
        // lower_bound stops at the first surah not below the one sought, so the end or another
        // surah means there is no entry yet, and this is the place that keeps the order. The
        // iterator is taken again because insert invalidates the old one.
        if (at == stats.per_surah.end() || at->surah != verse.surah)
            at = stats.per_surah.insert(at, SurahCount{verse.surah, 0, 0});
        ++at->verses;
        at->occurrences += verse.occurrences;
    }
    stats.surahs = stats.per_surah.size();
    return stats;
}

QString link_colour(bool dark)
{
    return dark ? QStringLiteral("#8ab4f8") : QStringLiteral("#0b57d0");
}

} // namespace

SearchStatisticsCommands::SearchStatisticsCommands(VerseSurface &surface,
                                                   const AppServices &services, QObject *parent)
    : QObject(parent), m_surface(surface), m_services(services)
{
}

SearchStatisticsCommands::~SearchStatisticsCommands() = default;

StatisticsDialog *SearchStatisticsCommands::window() const
{
    // The dialog deletes itself on close; the QPointer then reads as null, so callers must check
    // the result.
    return m_dialog;
}

void SearchStatisticsCommands::search_listed(const ListedSearch &search)
{
    m_listed = search;
    update_suggestions();
    // Without the flag, an open window keeps the search it already shows. The flag is cleared here
    // so that one chosen suggestion refreshes the window once.
    if (m_refresh_window && m_dialog) {
        m_refresh_window = false;
        m_dialog->show_content(content());
    }
    emit listed_changed();
}

void SearchStatisticsCommands::other_list_shown()
{
    // With no search listed before, nothing changes, so listeners are not signalled.
    if (!m_listed)
        return;
    m_listed.reset();
    update_suggestions();
    emit listed_changed();
}

void SearchStatisticsCommands::update_suggestions()
{
    // Cleared first, so a search that found something, or one of another method, ends with no
    // suggestions.
    m_suggestions.clear();
    try {
        if (m_listed && m_listed->found.isEmpty() && m_listed->method == SearchMethod::Text) {
            const SearchEngine &engine = *m_services.engine;
            if (!m_word_indexes)
                m_word_indexes = std::make_unique<WordIndexes>(engine);
            const ListedSearch &listed = *m_listed;
            // Counted in the scope that was searched, as the search would list them.
            const auto verses_of = [&engine, &listed](const QString &query) {
                // A verse range takes precedence; otherwise the surah decides, and an unset one
                // stands for the whole text.
                if (listed.range)
                    return engine.search_rows(query, *listed.range).size();
                return engine.search_rows(query, listed.surah).size();
            };
            m_suggestions = search_suggestions(*m_word_indexes, listed.query, verses_of, 5);
        }
    } catch (const std::exception &e) {
        // A failure leaves no suggestions behind, and the label is still redrawn below to match.
        m_suggestions.clear();
        m_services.status_line->show_message(QString::fromUtf8(e.what()), 4000, MessageKind::Error);
    }
    show_status_suggestions();
}

void SearchStatisticsCommands::show_status_suggestions()
{
    // The label is made on demand by status_suggestions(); until then the suggestions are only
    // kept.
    if (!m_status_suggestions)
        return;
    const Theme *theme = m_services.theme;
    // This method runs after every update, so the flag keeps the connection single. The link
    // colour is written into the text, which is why a theme change has to build it again.
    if (theme && !m_follows_theme) {
        m_follows_theme = true;
        connect(theme, &Theme::changed, this, &SearchStatisticsCommands::show_status_suggestions);
    }
    if (m_suggestions.isEmpty()) {
        m_status_suggestions->clear();
        m_status_suggestions->hide();
        return;
    }
    const bool dark = theme && theme->dark();
    QStringList links;
    // Each link carries the suggestion's index, not its query, so the click handler can look it up
    // in m_suggestions. The colour and the text go in with one arg call, so a percent sign in a
    // suggestion is not taken for a placeholder.
    for (int i = 0; i < m_suggestions.size(); ++i)
        links << QStringLiteral("<a href=\"%1\" style=\"color:%2;\">%3</a>")
                     .arg(i)
                     .arg(link_colour(dark),
                          statistics_table::suggestion_text(m_suggestions.at(i)).toHtmlEscaped());
    m_status_suggestions->setText(tr("جرّب:") + u' ' + links.join(QStringLiteral("، ")));
    QStringList plain;
    for (const SearchSuggestion &suggestion : qAsConst(m_suggestions))
        plain << statistics_table::suggestion_text(suggestion);
    m_status_suggestions->setToolTip(tr("جرّب:") + u' ' + plain.join(QStringLiteral("، ")));
    m_status_suggestions->show();
}

QLabel *SearchStatisticsCommands::status_suggestions()
{
    // Made without a parent, so the layout it is added to takes it over; later calls return the
    // same label.
    if (!m_status_suggestions) {
        m_status_suggestions = new QLabel;
        m_status_suggestions->setObjectName(QStringLiteral("status_suggestions"));
        m_status_suggestions->setTextFormat(Qt::RichText);
        // Links reached by the mouse and by Tab; the entry gives way to a narrow window (the
        // whole of it is its tooltip) rather than hold the window wide.
        m_status_suggestions->setTextInteractionFlags(Qt::LinksAccessibleByMouse
                                                      | Qt::LinksAccessibleByKeyboard);
        m_status_suggestions->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        m_status_suggestions->setMinimumWidth(60);
        m_status_suggestions->hide();
        connect(m_status_suggestions, &QLabel::linkActivated, this, [this](const QString &link) {
            const int index = link.toInt();
            if (index >= 0 && index < m_suggestions.size())
                try_suggestion(m_suggestions.at(index).query);
        });
    }
    return m_status_suggestions;
}

void SearchStatisticsCommands::try_suggestion(const QString &query)
{
    try {
        if (!m_listed)
            return;
        // A copy, so the scope passed on stays valid even if the surface reports the new search
        // through search_listed before it returns.
        const ListedSearch searched = *m_listed;
        m_surface.search_in_scope(query, searched.surah, searched.range, searched.range_label);
    } catch (const std::exception &e) {
        m_services.status_line->show_message(QString::fromUtf8(e.what()), 4000, MessageKind::Error);
    }
}

StatisticsContent SearchStatisticsCommands::content()
{
    // Callers must make sure a search is listed: dereferencing an empty optional is undefined.
    // search_listed has just set it, and open_window returns early without one.
    const ListedSearch &listed = *m_listed;
    const SearchEngine &engine = *m_services.engine;
    // The counts depend on the text and not on the search, so they are made on first use and
    // reused.
    if (m_word_counts.isEmpty())
        m_word_counts = surah_word_counts(engine);
    StatisticsContent content;
    content.query = listed.query;
    content.method = listed.method;
    content.translation = listed.translation;
    const std::optional<QString> surah_name = listed.surah
        ? std::make_optional(engine.get_chapter_name(*listed.surah))
        : std::nullopt;
    const QString scope = statistics_table::scope_text(surah_name, listed.range_label);
    if (listed.method == SearchMethod::Text)
        content.meaning = query_meaning::lines(query_meaning::of(listed.query), scope);
    else
        content.meaning = statistics_table::other_method_lines(
            search_method_label(listed.method), listed.query, scope, listed.translation);
    // Without a division table the verse, occurrence and surah counts are still filled in.
    if (const Divisions *divisions = shown_divisions())
        content.stats = statistics_of(listed.found, *divisions);
    else
        content.stats = without_divisions(listed.found);
    // The totals and the rows below are built from the stats, which must be complete by now.
    content.totals = statistics_table::totals_lines(content.stats);
    content.surah_names = engine.get_chapters_names();
    content.rows = statistics_table::surah_rows(content.stats, content.surah_names, m_word_counts);
    content.nothing_found = listed.found.isEmpty();
    content.suggestions = m_suggestions;
    return content;
}

void SearchStatisticsCommands::open_window()
{
    try {
        // The surah and verse-range methods list verses by number: nothing to count there.
        if (!m_listed || !searches_words(m_listed->method)) {
            m_services.status_line->show_message(tr("لا بحث معروض: ابحث أولاً ثم اطلب إحصاءاته"),
                                                 4000, MessageKind::Error);
            return;
        }
        // A window already open is filled anew and brought to the front, so there is one at most
        // and its signals are connected once.
        if (m_dialog) {
            m_dialog->show_content(content());
            m_dialog->show();
            m_dialog->raise();
            m_dialog->activateWindow();
            return;
        }
        const Theme *theme = m_services.theme;
        m_dialog
            = new StatisticsDialog(content(), theme && theme->dark(), m_services.dialog_parent);
        // Closing destroys the dialog and its connections, and m_dialog turns null, so the next
        // call builds a new one.
        m_dialog->setAttribute(Qt::WA_DeleteOnClose);
        if (theme)
            connect(theme, &Theme::changed, m_dialog, &StatisticsDialog::set_dark);
        // The method and query come from the dialog, not from m_listed: the window can stay open
        // while the list moves on to something else. Exceptions are caught inside the handler
        // because they must not pass through Qt's signal delivery.
        connect(m_dialog, &StatisticsDialog::surah_chosen, this, [this](int surah) {
            try {
                if (m_dialog)
                    m_surface.list_search_in_surah(m_dialog->shown().method,
                                                   m_dialog->shown().query, surah);
            } catch (const std::exception &e) {
                m_services.status_line->show_message(QString::fromUtf8(e.what()), 4000,
                                                     MessageKind::Error);
            }
        });
        connect(m_dialog, &StatisticsDialog::suggestion_chosen, this,
                [this](const QString &query) {
                    // The window follows the search it started.
                    m_refresh_window = true;
                    // The flag has to be set before this call, since search_listed may run inside
                    // it.
                    try_suggestion(query);
                });
        m_dialog->show();
    } catch (const std::exception &e) {
        m_services.status_line->show_message(QString::fromUtf8(e.what()), 4000, MessageKind::Error);
    }
}
