#pragma once

#include "controllers/audio_host.h"
#include "views/user_data_host.h"

class MainWindow;

// The window's answers to what the recitation player and the commands on user data ask beyond
// the services and the verse surface, so that the window itself implements no interface.
class WindowHosts final : public AudioHost, public UserDataHost
{
public:
    // The window must outlive the adapter.
    explicit WindowHosts(MainWindow &window);

    // AudioHost
    void set_status_text(const QString &text) override;
    QString audio_directory() override;
    void store_audio_directory(const QString &path) override;
    std::optional<QString> choose_directory(const QString &title, const QString &start) override;
    bool audio_directory_chosen() override;
    bool file_coming(const QString &path) const override;
    bool wait_for_file(const QString &path, std::function<void(bool stored)> ready) override;

    // UserDataHost
    SearchMethod search_method() const override;
    QString search_field_text() const override;
    void recite_verses(int surah, int first, int count) override;
    void put_in_search_field(const QString &text) override;
    DetailView *verse_detail_view() override;
    bool show_verse_detail(int surah, int ayah) override;
    void reload_pinned_verses() override;

private:
    MainWindow &m_window;
};
