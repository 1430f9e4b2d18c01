#pragma once

#include "controllers/verse_surface.h"

class MainWindow;
class ReadingSession;

// The verse surface of the results list: its reads come from the reading session where the
// session has them (the listing) and from the list for the rest (the rows and their records,
// the selected rows, a pinned copy apart from its verse); its requests go to the window's
// listing functions, whoever now owns them behind those names.
class ReadingSurface final : public VerseSurface
{
public:
    // Both must outlive the surface.
    ReadingSurface(MainWindow &window, ReadingSession &session);

    bool shown() const override;
    std::optional<VerseResult> current_row() const override;
    std::optional<VerseRef> reading_verse() const override;
    QVector<VerseRef> selected_verses() const override;
    std::optional<Listing> listing() const override;
    VerseResults listed_rows() const override;

    void request_listing(const Listing &listing) override;
    void show_verse(const VerseRef &verse, bool bring_forward) override;
    void reveal_recited_verse(const VerseRef &verse) override;
    void step(Step kind, int direction) override;
    void search_in_scope(const QString &query, std::optional<int> surah,
                         const std::optional<VerseSpan> &range,
                         const QString &range_label) override;
    void list_search_in_surah(SearchMethod method, const QString &query, int surah) override;

private:
    MainWindow &m_window;
    ReadingSession &m_session;
};
