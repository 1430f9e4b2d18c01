#pragma once

#include "models/verse_result.h"
#include "models/verse_span.h"

#include <QListView>
#include <QMetaObject>

#include <optional>
#include <utility>

class PinnedVerses;
class QuranDelegate;
class QuranListModel;
class ReadingRow;
class ReadingSession;
class RowCentring;
class SearchEngine;
class Theme;

// The results list as a widget of its own: the rows it is handed with the active pinned group's
// verses on top, painted by its delegate, with the row placing the reader expects (the first
// listed row current, a verse centred, kept at the top or in the middle, a scroll that waits for
// a verse's row to be revealed). It follows the reading session both ways (current verse,
// selection; the recited verse is shown without touching the selection) and the theme; it knows
// nothing of the window that holds it.
class VerseListView final : public QListView
{
    Q_OBJECT

public:
    static constexpr int kMaxScrollRetries = 5;

    // The text, the pinned verses and the theme outlive the list.
    VerseListView(ReadingSession *session, const SearchEngine &corpus, PinnedVerses *pinned,
                  const Theme *theme, QWidget *parent = nullptr);

    QuranListModel *list_model() const { return m_model; }
    QuranDelegate *row_delegate() const { return m_delegate; }
    ReadingRow *reading_row() const { return m_reading_row; }

    // The active pinned group's verses, then the rows.
    VerseResults with_pinned_rows(const VerseResults &rows) const;
    // Shows the rows under the pinned ones; a scroll waiting for its verse tries again soon.
    void show_rows(const VerseResults &rows);
    // The rows shown, without the pinned copies on top.
    VerseResults listed_rows() const;

    // The first row of the listed text (after the pinned rows) becomes the current row, and the
    // selection with `select`.
    void select_first_listed_row(bool select);

    // Once the rows just shown are all laid out, the verse's row becomes current and is centred;
    // rows not revealed yet are revealed for it, a few times over, before the wait ends.
    void scroll_when_listed(const VerseRef &verse);
    const std::optional<std::pair<int, int>> &pending_scroll() const { return m_pending_scroll; }
    void handle_pending_scroll();
    // Selects the verse's row and centres it; false when no row holds it yet (the hidden rows
    // are revealed then). Pinned copies count only in a listing that is not a surah or division.
    bool scroll_to_verse(int surah, int ayah);
    // The verse's row (a pinned copy too) becomes current and is centred.
    void center_row_of(int surah, int ayah);
    // The row is selected and scrolled to the middle of the list, or to its top; the same kind
    // of row (the pinned copy or the verse in the list) when it is still there, else the other.
    // A row not revealed yet is waited for.
    void keep_current_verse(int surah, int ayah, bool pinned_row, bool at_top = false);
    // The verse's row in the listed text becomes current and is kept at the top, unless it is
    // the first listed verse (the listing opens there anyway).
    void open_at_top(int surah, int ayah);

    // The reader's place in the list to take across a rebuild of the same rows: the current
    // verse (and which of its rows) and the pinned verse the reader chose.
    struct Place
    {
        std::optional<VerseResult> current;
        std::optional<VerseRef> chosen_pinned;
    };
    Place place() const;
    void restore(const Place &place);

    // The row at the top of the view; none while the list is empty.
    std::optional<int> top_row() const;

    // Every row is measured again (the translation line shown, hidden or in another language);
    // the current verse is kept in view through the new layout and the corrections of
    // estimated heights that follow it.
    void measure_rows_again();

    // A note saved or deleted: the verse's row gains or loses its bullet. Only surah listings
    // mark the verses with notes, and never their pinned copies.
    void refresh_note_marker(int surah, int ayah, bool has_note);

signals:
    // The wait for a verse's row is over, found or not; the list may have moved.
    void pending_scroll_ended();

private:
    void show_recited_verse(const std::optional<VerseRef> &recited);

    ReadingSession *m_session;
    const SearchEngine &m_corpus;
    PinnedVerses *m_pinned;
    QuranListModel *m_model;
    QuranDelegate *m_delegate;
    RowCentring *m_row_centring;
    ReadingRow *m_reading_row;
    std::optional<std::pair<int, int>> m_pending_scroll;
    int m_scroll_retries = 0;
    QMetaObject::Connection m_pending_scroll_connection;
};
