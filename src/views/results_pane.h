#pragma once

#include "models/verse_result.h"
#include "views/reading/listing_rows.h"

#include <QCoreApplication>

#include <optional>
#include <utility>

class MainWindow;

// The window's list side: the list shows the rows the listing controller lists, with the active
// pinned group's verses on top, and tells the counts the status line shows; the window's list
// commands (back from the detail view, Insert, the surah keys) act on it. The widgets and the
// counts are the window's members.
class ResultsPane final : public ListingRows
{
    Q_DECLARE_TR_FUNCTIONS(ResultsPane)

public:
    explicit ResultsPane(MainWindow &window);

    // The splitter with the list and the detail view beside it.
    QWidget *build(QWidget *parent);

    void show_rows(const VerseResults &rows, ListedRows kind, bool take_focus,
                   int occurrences) override;
    void show_rows_again() override;
    void make_first_listed_row_current(bool select) override;
    void scroll_to_verse(const VerseRef &verse, bool wait) override;
    void open_at_verse(const VerseRef &verse) override;
    void show_list() override;
    void prepare_rows(const VerseResults &rows) override;
    void measure_rows_ahead(SearchWorker &worker,
                            const std::shared_ptr<const Translation> &translation,
                            std::function<bool()> wanted) override;
    const VerseResults &listed_rows() const override;
    int shown_row_count() const override;
    std::optional<int> top_row() const override;

    // The list empties and counts nothing.
    void clear();
    // The rows and the detail view in the script chosen now.
    void follow_script();
    // The current row's verse; with `report`, the status line says why there is none.
    std::optional<std::pair<int, int>> current_row_reference(bool report);
    // Back from the detail view (unless a note is being edited), the current row centred.
    void back_to_list();
    // The current row joins the selection or leaves it; the next row becomes current.
    void toggle_row_selection();
    // Lists a surah (1-based) through the surah picker.
    void list_surah(int surah);
    void step_surah(int step);
    // The surah of the verse given, opened there; without one, the current row's.
    void list_surah_at(std::optional<int> surah, std::optional<int> ayah);
    // Reads the active group's verses again and lists again what the list shows.
    void reload_pinned_verses();

private:
    // What the rows shown are, told by the caller: a surah listing counts no occurrences.
    void show(const VerseResults &rows, ListedRows listed, bool take_focus);

    MainWindow &m_window;
};
