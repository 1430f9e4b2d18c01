/*
 * Forwards requests from the recitation player and the user-data commands to the main window, its
 * settings, its audio controller or its reciter commands. No state is kept here beyond the window
 * reference, so each call reads what the window holds at that moment. The reciter commands may be
 * null, and the three methods that use them each choose an answer for that case.
 */
#include "views/window_hosts.h"

#include "controllers/audio_controller.h"
#include "utils/settings.h"
#include "views/dialogs/reciters/reciter_downloads.h"
#include "views/main_window.h"
#include "views/reciter_commands.h"
#include "views/user_prompt.h"
#include "views/widgets/search_input.h"

WindowHosts::WindowHosts(MainWindow &window) : m_window(window) { }

void WindowHosts::set_status_text(const QString &text)
{
    m_window.set_status_msg(text);
}

QString WindowHosts::audio_directory()
{
    return m_window.settings()->get_audio_directory();
}

void WindowHosts::store_audio_directory(const QString &path)
{
    m_window.settings()->set_audio_directory(path);
}

std::optional<QString> WindowHosts::choose_directory(const QString &title, const QString &start)
{
    return UserPrompt::get_directory(&m_window, title, start);
}

bool WindowHosts::audio_directory_chosen()
{
    // Without reciter commands there is nobody to ask, so the answer is true and the caller goes
    // on with the folder it has.
    ReciterCommands *reciters = m_window.reciter_commands();
    return !reciters || reciters->folder_chosen_or_choose();
}

bool WindowHosts::file_coming(const QString &path) const
{
    // Null reciter commands mean no downloads, hence no file to expect.
    ReciterCommands *reciters = m_window.reciter_commands();
    return reciters && reciters->downloads().file_coming(path);
}

bool WindowHosts::wait_for_file(const QString &path, std::function<void(bool)> ready)
{
    // On null the result is false and `ready` is dropped without being called, so a caller must
    // not count on the callback after false.
    ReciterCommands *reciters = m_window.reciter_commands();
    return reciters && reciters->downloads().wait_for_file(path, std::move(ready));
}

SearchMethod WindowHosts::search_method() const
{
    return m_window.get_current_search_method();
}

QString WindowHosts::search_field_text() const
{
    return m_window.search_input()->text();
}

void WindowHosts::recite_verses(int surah, int first, int count)
{
    m_window.audio_controller()->play_current(surah, first, count);
}

void WindowHosts::put_in_search_field(const QString &text)
{
    m_window.put_in_search_field(text);
}

DetailView *WindowHosts::verse_detail_view()
{
    return m_window.verse_detail_view();
}

bool WindowHosts::show_verse_detail(int surah, int ayah)
{
    return m_window.show_verse_detail(surah, ayah);
}

void WindowHosts::reload_pinned_verses()
{
    m_window.reload_pinned_verses();
}
