#pragma once

#include "views/user_data_host.h"

#include <QAction>
#include <QWidget>

// A window stand-in that answers every question of the commands on user data with "nothing
// there" and ignores every request. Tests and benchmarks give it a store and a corpus, and
// override what they want to record.
class StubUserDataHost : public UserDataHost
{
public:
    StubUserDataHost() { theme.setCheckable(true); }

    QWidget *dialog_parent() override { return &window; }
    void show_message(const QString &, int, const QString &) override { }
    std::optional<VerseResult> current_result() const override { return std::nullopt; }

    SearchMethod search_method() const override { return SearchMethod::Text; }
    QString search_field_text() const override { return {}; }
    int listed_row_count() const override { return 0; }
    QVector<std::optional<std::pair<int, int>>> selected_verses() const override { return {}; }
    void run_search(SearchMethod, const QString &) override { }
    QAction *theme_switch() const override { return const_cast<QAction *>(&theme); }
    void recite_verses(int, int, int) override { }

    bool pinned_copy_contains(int, int) const override { return false; }
    void add_to_pinned_copy(int, int, const QString &) override { }
    void drop_from_pinned_copy(int, int) override { }
    void reload_pinned_copy() override { }
    void refresh_current_view() override { }
    void open_verse(int, int) override { }
    void put_in_search_field(const QString &) override { }
    DetailView *verse_detail_view() override { return nullptr; }
    bool show_verse_detail(int, int) override { return false; }
    void reload_pinned_verses() override { }
    bool dark_theme_on() const override { return false; }
    std::shared_ptr<const Translation> shown_translation() const override { return translation; }

    std::shared_ptr<const Translation> translation;

    QWidget window;
    QAction theme{nullptr};
};
