#pragma once

#include "models/database/pinned_verses.h"
#include "utils/theme.h"
#include "views/user_data_host.h"

#include <QWidget>

#include <memory>

// A window stand-in that answers every question of the commands on user data with "nothing
// there" and ignores every request. Tests and benchmarks give it a store and a corpus
// (use_store), and override what they want to record.
class StubUserDataHost : public UserDataHost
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

    const AppServices &services() const override { return app; }
    std::optional<VerseResult> current_result() const override { return std::nullopt; }

    SearchMethod search_method() const override { return SearchMethod::Text; }
    QString search_field_text() const override { return {}; }
    int listed_row_count() const override { return 0; }
    QVector<std::optional<std::pair<int, int>>> selected_verses() const override { return {}; }
    void run_search(SearchMethod, const QString &) override { }
    void recite_verses(int, int, int) override { }

    void open_verse(int, int) override { }
    void put_in_search_field(const QString &) override { }
    DetailView *verse_detail_view() override { return nullptr; }
    bool show_verse_detail(int, int) override { return false; }
    void reload_pinned_verses() override { }

    // The translation the window shows.
    std::shared_ptr<const Translation> translation;

    QWidget window;
    Theme theme;
    StatusLine status;
    std::unique_ptr<PinnedVerses> pinned;
    AppServices app;
};
