#pragma once

#include "controllers/app_services.h"
#include "controllers/audio_controller.h"
#include "models/database/pinned_verses.h"
#include "models/listing/status_line.h"
#include "models/listing/verse_rows.h"
#include "models/resource_layout.h"
#include "models/script_version.h"
#include "models/search_method.h"
#include "models/verse_result.h"
#include "utils/theme.h"
#include "views/appearance.h"
#include "views/copy_commands.h"
#include "views/detail_pane.h"
#include "views/division_commands.h"
#include "views/reading/listing_controller.h"
#include "views/reading/listing_rows.h"
#include "views/reading/reading_session.h"
#include "views/reading/verse_list_view.h"
#include "views/reading_row.h"
#include "views/recitation_commands.h"
#include "views/results_pane.h"
#include "views/search_statistics_commands.h"
#include "views/status_bar_view.h"
#include "views/translation_commands.h"
#include "views/translation_display.h"
#include "views/user_data_commands.h"
#include "views/widgets/search_bar.h"
#include "views/widgets/status_label.h"

#include <QAction>
#include <QComboBox>
#include <QMainWindow>
#include <QStringList>
#include <QVector>

#include <memory>
#include <optional>

class AppSettings;
class StoreStartup;
class BackupWorker;
class DbManager;
class DetailView;
class DistributionStrip;
class QLabel;
class QListView;
class QPushButton;
class QSplitter;
class QuranDelegate;
class QuranListModel;
class SearchEngine;
class SearchLineEdit;
class ReadingSurface;
class PageViewSwitch;
class VerseSurface;
class WindowHosts;
class ReciterCommands;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Where the window finds its corpus and its user database. The defaults are the running
    // program's files; tests and benchmarks point them at fixtures.
    struct Setup
    {
        std::optional<ResourceLayout> corpus;
        std::optional<QString> data_folder;
        // The start's automatic backup of the store, made once the first listing is on
        // screen. The program asks for it; tests and benchmarks that build many windows do not.
        bool automatic_backup = false;
    };

    // Throws when the corpus cannot be read or the database cannot be opened.
    MainWindow();
    explicit MainWindow(const Setup &setup, QWidget *parent = nullptr);
    ~MainWindow() override;

    // What is read: the listing, the current and selected verses, the recited verse, the script.
    ReadingSession *reading_session() const { return m_session; }
    // What the list shows; none before the first listing and after the search is cleared.
    std::optional<Listing> listing() const { return m_session->listing(); }
    // What the commands read and ask of the list (the active view).
    VerseSurface &verse_surface() const;
    // Runs the searches and lists the surahs and divisions; keeps the reading place.
    ListingController *listing_controller() const { return m_listing; }

    // The search bar, the same widgets in the wide and the narrow (two-row) layout.
    SearchLineEdit *search_input() const { return m_search_bar->search_input(); }
    QComboBox *version_combo() const { return m_search_bar->version_combo(); }
    QComboBox *search_method_combo() const { return m_search_bar->search_method_combo(); }
    QComboBox *surah_combo() const { return m_search_bar->surah_combo(); }
    QPushButton *clear_button() const { return m_search_bar->clear_button(); }
    bool is_vertical_layout() const { return m_search_bar->is_narrow(); }

    // The status line: messages, their timeouts, the permanent text.
    void showMessage(const QString &message, int timeout = 3000,
                     MessageKind kind = MessageKind::Success)
    {
        m_status_line->show_message(message, timeout, kind);
    }
    StatusLine *status_line() const { return m_status_line; }
    QString status_msg() const { return m_status_msg; }
    void set_status_msg(const QString &text);
    void updatePermanentStatus() { m_status_bar_view->show_permanent_text(m_status_msg); }
    void revert_status_message();
    // A message ends with its action: a new list ends the one shown (a refresh of the same list
    // does not).
    void end_message() { m_status_line->end_message(); }
    QLabel *result_count_label() const { return m_result_count; }
    void update_location_label() { m_status_bar_view->update_location_label(); }

    void input_focus();
    void show_results_view() { m_detail_pane->show_results(); }
    void show_detail_view(const QModelIndex &index) { m_detail_pane->show_row(index); }
    bool detail_view_shown() const { return m_detail_pane->shown(); }
    QString get_current_version() const { return script_version_key(current_script()); }
    ScriptVersion current_script() const;

    // Search and the results list
    void search() { m_listing->search(!m_switching_method_by_key); }
    SearchMethod get_current_search_method() const
    {
        return search_method_combo()->currentData().value<SearchMethod>();
    }
    // Lists rows handed in directly as a search of the field's query (a search the window ran
    // is listed as the query it searched).
    void handle_search_results(SearchMethod method, const VerseResults &results,
                               int total_occurrences);
    // Rows that are not a surah listing (the query is no longer read; kept for callers).
    void update_results(const VerseResults &results, const QString & = {})
    {
        m_listing->list_rows(results);
    }
    void handle_version_change() { m_results_pane->follow_script(); }
    void clear_search() { m_results_pane->clear(); }

    // Surah browsing
    void handle_surah_selection(int index)
    {
        m_listing->list_surah((index < 0 ? surah_combo()->currentIndex() : index) + 1);
    }
    void load_surah_from_current_ayah(std::optional<int> surah = std::nullopt,
                                      std::optional<int> selected_ayah = std::nullopt)
    {
        m_results_pane->list_surah_at(surah, selected_ayah);
    }
    void load_and_show_ayah(int surah, int ayah);
    void handle_ctrlj() { load_surah_from_current_ayah(); }
    void navigate_surah_left() { m_results_pane->step_surah(-1); }
    void navigate_surah_right() { m_results_pane->step_surah(+1); }
    void backto_current_surah() { handle_surah_selection(-1); }
    void load_first_surah() { m_results_pane->list_surah(1); }
    void handle_backspace() { m_results_pane->back_to_list(); }

    void focus_note_editor() { m_detail_pane->focus_note_editor(); }
    void delete_note() { m_detail_pane->delete_note(); }

    // Insert: the current row joins the selection or leaves it (a row selected only as the
    // cursor stays), and the next row becomes current; with Ctrl+Up/Down (which move without
    // selecting) verses far apart are chosen from the keyboard.
    void toggle_row_selection() { m_results_pane->toggle_row_selection(); }

    void copy_selected_results() { m_copy_commands->copy_selected(); }
    void copy_all_results() { m_copy_commands->copy_all(); }
    void handle_pending_scroll() { m_list->handle_pending_scroll(); }
    bool _scroll_to_ayah(int surah, int ayah) { return m_list->scroll_to_verse(surah, ayah); }

    // Keyboard commands that switch the method or the version
    void handle_ctrlsf() { switch_method_by_key(SearchMethod::Text, "handle_ctrlsf"); }
    void handle_ctrlw() { switch_method_by_key(SearchMethod::Surah, "handle_ctrlw"); }
    void handle_ctrlsw() { switch_method_by_key(SearchMethod::SurahRange, "handle_ctrlsw"); }
    void toggle_version();

    // Themes, fonts, permanent highlight words
    void update_theme_style(bool dark) { m_appearance->apply_theme(dark); }
    void increase_font_size() { m_appearance->step_font_size(+1); }
    void decrease_font_size() { m_appearance->step_font_size(-1); }
    void load_highlight_settings() { m_appearance->load_highlight_settings(); }
    void toggle_highlighting(bool enabled) { m_appearance->toggle_highlighting(enabled); }
    void configure_highlight_words() { m_appearance->configure_highlight_words(); }
    void about_dialog() { show_about_box(this); }
    void show_reciters();
    ReciterCommands *reciter_commands() const { return m_reciter_commands.get(); }

    // Commands on user data
    void add_search_to_course() { m_user_data_commands->add_search_to_course(); }
    void add_ayah_to_course() { m_user_data_commands->add_ayah_to_course(); }
    void show_course_manager() { m_user_data_commands->show_course_manager(); }
    void bookmark_current_ayah() { m_user_data_commands->bookmark_current_ayah(); }
    void show_bookmarks() { m_user_data_commands->show_bookmarks(); }
    void pin_current_verse() { m_user_data_commands->pin_current_verse(); }
    void show_pinned_dialog() { m_user_data_commands->show_pinned_dialog(); }
    void show_word_dictionary() { m_user_data_commands->show_word_dictionary(); }
    void show_notes_manager() { m_user_data_commands->show_notes_manager(); }
    void show_verse_notes() { m_detail_pane->show_verse_notes(); }
    void show_data_transfer() { m_user_data_commands->show_data_transfer(); }
    void show_backup_restore() { m_user_data_commands->show_backup_restore(); }
    void show_help_dialog() { m_user_data_commands->show_help_dialog(); }
    void show_compact_help() { m_user_data_commands->show_compact_help(); }

    // Recitation commands
    void handle_space() { m_recitation_commands->play_or_pause(); }
    void read_current_verse() { m_recitation_commands->read_current_verse(); }
    // The player takes the six-verse mode itself, and the status line names each verse.
    void handle_ctrlp() { m_audio_controller->play_current(std::nullopt, std::nullopt, 6); }
    void handle_repeat_all_results(bool with_limit = false)
    {
        m_recitation_commands->repeat_all_results(with_limit);
    }
    void handle_repeat_all_results_without_limit() { handle_repeat_all_results(false); }
    void handle_repeat_all_results_with_limit() { handle_repeat_all_results(true); }
    void handle_ctrls() { m_recitation_commands->save_note_or_stop(); }
    void play_current_surah() { m_recitation_commands->play_current_surah(); }
    void play_all_results() { m_recitation_commands->play_all_results(); }
    void load_surah_from_current_playback()
    {
        m_audio_controller->load_surah_from_current_playback();
    }
    void choose_audio_directory() { m_audio_controller->choose_audio_directory(); }
    // The verse recited becomes the session's; the list follows it, and a selection of several
    // verses stays the reader's.
    void reveal_recited_verse(const VerseRef &verse) { m_recitation_commands->reveal(verse); }

    // What the verse surface reads and asks of the list.
    // The list, or the page view, is on screen (not the detail of one verse).
    bool results_visible() const;
    std::optional<VerseResult> current_result() const
    {
        return verse_at(m_results_view->currentIndex());
    }
    // Every record of the results list, also those not yet revealed.
    VerseResults all_results() const { return m_results_pane->listed_rows(); }
    void list_surah(int surah) { m_results_pane->list_surah(surah); }
    void show_verse_in_surah(int surah, int ayah) { load_surah_from_current_ayah(surah, ayah); }

    // What the commands are handed.
    const AppServices &services() const { return m_services; }
    DbManager &store() { return *m_db; }
    const SearchEngine &corpus() const { return *m_search_engine; }
    Theme *theme() const { return m_theme; }
    PinnedVerses *pinned_verses() const { return m_pinned_verses; }
    void run_search(SearchMethod method, const QString &query);
    // Lists the current surah again, or shows the current search's rows again, with the active
    // group's rows on top; the reader stays on the verse of the current row.
    void refresh_current_view() { m_listing->list_again(); }
    void open_verse(int surah, int ayah) { load_and_show_ayah(surah, ayah); }
    void keep_current_verse(int surah, int ayah, bool pinned_row, bool at_top = false)
    {
        m_list->keep_current_verse(surah, ayah, pinned_row, at_top);
    }
    void put_in_search_field(const QString &text)
    {
        m_listing->put_query(SearchMethod::Text, text);
    }
    DetailView *verse_detail_view() { return m_detail_view; }
    // The verse in the detail view, its note in the notes panel; false for a verse the text
    // does not have.
    bool show_verse_detail(int surah, int ayah) { return m_detail_pane->show_verse(surah, ayah); }
    // Throws what the store throws.
    void reload_pinned_verses() { m_results_pane->reload_pinned_verses(); }

    // What the rows show; the painter's presentation reads them.
    bool is_pinned_verse(int surah, int ayah) const
    {
        return m_pinned_verses && m_pinned_verses->contains({surah, ayah});
    }
    bool highlighting_enabled() const
    {
        return m_highlight_action && m_highlight_action->isChecked();
    }
    QStringList permanent_highlight_words() const { return m_highlight_words; }
    bool dark_theme() const { return m_theme->dark(); }
    std::shared_ptr<const Translation> shown_translation() const
    {
        return m_translation_display ? m_translation_display->shown() : nullptr;
    }

    // The divisions
    void open_go_to() { m_division_commands->open_go_to(); }
    void toggle_page_view();
    void next_juz() { m_division_commands->step(DivisionKind::Juz, 1); }
    void previous_juz() { m_division_commands->step(DivisionKind::Juz, -1); }
    void next_page() { m_division_commands->step(DivisionKind::Page, 1); }
    void previous_page() { m_division_commands->step(DivisionKind::Page, -1); }
    void list_division(DivisionKind kind, int number) { m_listing->list_division(kind, number); }
    std::optional<std::pair<DivisionKind, int>> listed_division() const
    {
        return ::listed_division(listing());
    }
    // The verse the location line and the division keys follow: the current row's, except a
    // pinned row the reader did not choose.
    std::optional<VerseResult> reading_verse() const
    {
        return m_list ? m_list->reading_row()->verse() : std::nullopt;
    }

    // Ctrl+Shift+I: the statistics of the listed search.
    void show_search_statistics() { m_statistics_commands->open_window(); }
    void search_in_scope(const QString &query, std::optional<int> surah,
                         const std::optional<VerseSpan> &range, const QString &range_label)
    {
        m_listing->search_in_scope(query, surah, range, range_label, !m_switching_method_by_key);
    }
    void list_surah_results(SearchMethod method, const QString &query, int surah)
    {
        m_listing->list_surah_results(method, query, surah, !m_switching_method_by_key);
    }

    // Translations
    void toggle_translation() { m_translation_commands->toggle(); }
    // The translation line was shown, hidden or changed language: rows are measured again.
    void translation_changed() { m_translation_display->changed(*m_list); }
    bool translation_search_listed() const
    {
        return lists_search_in(listing(), SearchMethod::Translation);
    }

    // The parts of the window that other parts of the program and the tests reach.
    SearchEngine *search_engine() const { return m_search_engine.get(); }
    AudioController *audio_controller() const { return m_audio_controller; }
    UserDataCommands *user_data_commands() const { return m_user_data_commands; }
    TranslationCommands *translation_commands() const { return m_translation_commands; }
    DivisionCommands *division_commands() const { return m_division_commands; }
    SearchStatisticsCommands *statistics_commands() const { return m_statistics_commands; }
    DbManager *db() const { return m_db.get(); }
    // Makes the start's backup; none when the window was built without one.
    BackupWorker *backup_worker() const { return m_backup_worker; }
    AppSettings *settings() const { return m_settings.get(); }
    QuranListModel *model() const { return m_model; }
    QListView *results_view() const { return m_results_view; }
    QuranDelegate *delegate() const { return m_delegate; }
    QSplitter *splitter() const { return m_splitter; }
    // Above the list while a search's rows are listed: where in the text its matches fall.
    DistributionStrip *distribution_strip() const { return m_distribution_strip; }
    DetailView *detail_view() const { return m_detail_view; }
    const std::optional<VerseResult> &current_detail_result() const
    {
        return m_current_detail_result;
    }
    const QStringList &highlight_words() const { return m_highlight_words; }
    // The permanent highlight words for this run, not saved; the rows are painted again.
    void set_highlight_words(const QStringList &words);
    QAction *highlight_action() const { return m_highlight_action; }
    QAction *theme_action() const { return m_theme_action; }
    int results_count_int() const { return m_results_count_int; }
    int total_occurrences() const { return m_total_occurrences; }
    // The counts the lasting status text tells, set as a listing sets them.
    void set_result_counts(int results, int occurrences);
    const std::optional<std::pair<int, int>> &pending_scroll() const
    {
        return m_list->pending_scroll();
    }
    // The list: its model, its painter and its row placing.
    VerseListView *verse_list() const { return m_list; }
    PageViewSwitch *page_switch() const { return m_page_switch; }
    bool resizing() const { return m_resizing; }
    QLabel *maker_label() const { return m_maker_label; }
    StatusLabel *result_count() const { return m_result_count; }
    QLabel *shortcuts_label() const { return m_shortcuts_label; }
    // The juz, hizb, quarter and page of the current row, beside the messages.
    QLabel *location_label() const { return m_location_label; }
    // "Read-only…" while the store cannot be written; absent otherwise.
    QLabel *read_only_label() const { return m_read_only_label; }

    // One entry of the key table: the keys, the command's name and the command. Commands of
    // features that are not part of the program yet have no function and bind no key.
    struct KeyBinding
    {
        QString keys;
        QString command;
        void (MainWindow::*function)() = nullptr;
        // Bound to the results list instead of the window: active only while the list is shown.
        bool results_list_only = false;
    };
    static const QVector<KeyBinding> &window_key_table();

    // One plain entry of the menu, after "Dark Mode" and "Word Highlighting". Entries of
    // windows that are not part of the program yet have no function and are left out.
    struct MenuEntry
    {
        const char *text; // translated when the menu is built
        QString keys; // several keys separated by "; ", the first shown in the menu
        QString command; // the action's object name, as the key tables name it
        void (MainWindow::*function)() = nullptr;
    };
    static const QVector<MenuEntry> &menu_table();

    // The listing the list is waiting for; a search's rows that arrive after a later search or
    // listing was asked for are dropped.
    quint64 search_generation() const { return m_listing->generation(); }

    // Ends the program as a close that cannot ask (a logout, a shutdown, a termination signal,
    // the window destroyed from outside): the unsaved work goes to the recovery folder, the
    // window state is saved, and every event loop ends with status 0. Once only.
    void end_without_asking();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void init_ui();
    void setup_widget_connections();
    void create_page_view_switch();
    void setup_menu();
    void setup_shortcuts();
    void load_settings();
    void save_settings();
    void refresh_layout_later();
    // The method picker to `method` from its key; the focus stays in the search field.
    void switch_method_by_key(SearchMethod method, const char *command);
    void wait_for_workers();

    // The window's features; each is the window's for as long as it is open.
    StoreStartup *m_store_startup = nullptr;
    StatusBarView *m_status_bar_view = nullptr;
    std::unique_ptr<Appearance> m_appearance;
    std::unique_ptr<DetailPane> m_detail_pane;
    std::unique_ptr<CopyCommands> m_copy_commands;
    std::unique_ptr<RecitationCommands> m_recitation_commands;
    std::unique_ptr<TranslationDisplay> m_translation_display;
    // The list's side of the listing controller: the window's list shows its rows.
    std::unique_ptr<ResultsPane> m_results_pane;

    ReadingSession *m_session = nullptr;
    std::unique_ptr<ReadingSurface> m_surface;
    PageViewSwitch *m_page_switch = nullptr;
    std::unique_ptr<WindowHosts> m_hosts;
    std::unique_ptr<ReciterCommands> m_reciter_commands;
    QString m_status_msg;
    StatusLine *m_status_line = nullptr;
    Theme *m_theme = nullptr;
    PinnedVerses *m_pinned_verses = nullptr;
    AppServices m_services;
    // A search started by a method key leaves the focus in the search field, where the user
    // is about to type; one started by Enter hands it to the results.
    bool m_switching_method_by_key = false;
    ListingController *m_listing = nullptr;
    SearchBar *m_search_bar = nullptr;
    VerseListView *m_list = nullptr;
    bool m_ending_without_asking = false;
    // The work kept by the last end that could not ask is offered once, when the window
    // first shows.
    bool m_recovery_offered = false;
    // What the accessors above return. The window's parts that build these widgets and this
    // state (the status bar, the store's opening, the look, the detail pane, the list) set them.
    friend class Appearance;
    friend class DetailPane;
    friend class ResultsPane;
    friend class StatusBarView;
    friend class StoreStartup;
    std::unique_ptr<SearchEngine> m_search_engine;
    AudioController *m_audio_controller = nullptr;
    UserDataCommands *m_user_data_commands = nullptr;
    TranslationCommands *m_translation_commands = nullptr;
    DivisionCommands *m_division_commands = nullptr;
    SearchStatisticsCommands *m_statistics_commands = nullptr;
    std::unique_ptr<DbManager> m_db;
    BackupWorker *m_backup_worker = nullptr;
    std::unique_ptr<AppSettings> m_settings;
    QuranListModel *m_model = nullptr;
    QListView *m_results_view = nullptr;
    QuranDelegate *m_delegate = nullptr;
    QSplitter *m_splitter = nullptr;
    DistributionStrip *m_distribution_strip = nullptr;
    DetailView *m_detail_view = nullptr;
    std::optional<VerseResult> m_current_detail_result;
    QStringList m_highlight_words;
    QAction *m_highlight_action = nullptr;
    QAction *m_theme_action = nullptr;
    int m_results_count_int = 0;
    int m_total_occurrences = 0;
    bool m_resizing = false;
    QLabel *m_maker_label = nullptr;
    StatusLabel *m_result_count = nullptr;
    QLabel *m_shortcuts_label = nullptr;
    QLabel *m_location_label = nullptr;
    QLabel *m_read_only_label = nullptr;
};
