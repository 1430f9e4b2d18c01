#pragma once

#include "controllers/app_services.h"
#include "controllers/verse_surface.h"
#include "models/database/pinned_verses.h"
#include "utils/theme.h"
#include "views/user_data_host.h"

#include <QWidget>

#include <memory>

// A window stand-in that answers every question of the commands on user data with "nothing
// there" and ignores every request, as their host and as the verse surface they read. Tests and
// benchmarks give it a store and a corpus (use_store), and override what they want to record.
class StubUserDataHost : public UserDataHost, public VerseSurface
{
public:
    StubUserDataHost()
    {
        app.theme = &theme;
        app.status_line = &status;
        app.dialog_parent = &window;
        app.translation = [this] { return translation; };
    }

    void use_store(DbManager &store, const SearchEngine &engine)
    {
        app.store = &store;
        app.engine = &engine;
        pinned = std::make_unique<PinnedVerses>(store);
        app.pinned_verses = pinned.get();
    }

    const AppServices &services() const { return app; }

    // UserDataHost
    SearchMethod search_method() const override { return SearchMethod::Text; }
    QString search_field_text() const override { return {}; }
    void recite_verses(int, int, int) override { }
    void put_in_search_field(const QString &) override { }
    DetailView *verse_detail_view() override { return nullptr; }
    bool show_verse_detail(int, int) override { return false; }
    void reload_pinned_verses() override { }

    // VerseSurface
    bool shown() const override { return true; }
    std::optional<VerseResult> current_row() const override { return std::nullopt; }
    std::optional<VerseRef> reading_verse() const override { return std::nullopt; }
    QVector<VerseRef> selected_verses() const override { return {}; }
    std::optional<Listing> listing() const override { return std::nullopt; }
    VerseResults listed_rows() const override { return {}; }
    void request_listing(const Listing &) override { }
    void show_verse(const VerseRef &, bool) override { }
    void reveal_recited_verse(const VerseRef &) override { }
    void step(Step, int) override { }
    void search_in_scope(const QString &, std::optional<int>, const std::optional<VerseSpan> &,
                         const QString &) override
    {
    }
    void list_search_in_surah(SearchMethod, const QString &, int) override { }

    // The translation the window shows.
    std::shared_ptr<const Translation> translation;

    QWidget window;
    Theme theme;
    StatusLine status;
    std::unique_ptr<PinnedVerses> pinned;
    AppServices app;
};
