#pragma once

#include "models/database/pinned_verse_record.h"
#include "models/listing/status_line.h"
#include "models/resource_layout.h"
#include "models/script_version.h"
#include "models/search_method.h"
#include "models/verse_result.h"
#include "views/app_services.h"
#include "views/division_commands.h"
#include "views/reading/listing_rows.h"
#include "views/reading/reading_session.h"
#include "views/search_statistics_commands.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QVector>

#include <memory>
#include <optional>

class AppSettings;
class Appearance;
class AudioController;
class CopyCommands;
class DetailPane;
class RecitationCommands;
class StatusBarView;
class StoreStartup;
class TranslationDisplay;
class PinnedVerses;
class Theme;
class BackupWorker;
class DbManager;
class DetailView;
class DistributionStrip;
class QAction;
struct SearchPlan;
class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class QSplitter;
class QTimer;
class QuranDelegate;
class QuranListModel;
class SearchBar;
class SearchEngine;
class SearchLineEdit;
class SearchWorker;
class StatusLabel;
class TranslationCommands;
class DivisionCommands;
class ListingController;
class UserDataCommands;
class VerseListView;
class ReadingSurface;
class PageViewSwitch;
class VerseSurface;
class WindowHosts;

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

    // The widgets of the search bar, the same in the wide and the narrow layout.
    SearchLineEdit *search_input() const;
    QComboBox *version_combo() const;
    QComboBox *search_method_combo() const;
    QComboBox *surah_combo() const;
    QPushButton *clear_button() const;
    // The search bar on two rows, as the window has it below 800 pixels.
    bool is_vertical_layout() const;

    // Status line
    void showMessage(const QString &message, int timeout = 3000,
                     MessageKind kind = MessageKind::Success);
    // The rules of the line's middle: messages, their timeouts, the permanent text.
    StatusLine *status_line() const { return m_status_line; }
    QString status_msg() const { return m_status_msg; }
    void set_status_msg(const QString &text);
    void updatePermanentStatus();
    void revert_status_message();
    QLabel *result_count_label() const;

    void input_focus();
    void show_results_view();
    void show_detail_view(const QModelIndex &index);
    bool detail_view_shown() const;
    QString get_current_version() const;
    ScriptVersion current_script() const;

    // Search and the results list
    void search();
    SearchMethod get_current_search_method() const;
    // Lists rows handed in directly as a search of the field's query (a search the window ran
    // is listed as the query it searched).
    void handle_search_results(SearchMethod method, const VerseResults &results,
                               int total_occurrences);
    // Lists rows that are not a surah listing (the query is no longer read; kept for callers).
    void update_results(const VerseResults &results, const QString &query = {});
    void handle_version_change();
    void clear_search();

    // Surah browsing
    void handle_surah_selection(int index);
    void load_surah_from_current_ayah(std::optional<int> surah = std::nullopt,
                                      std::optional<int> selected_ayah = std::nullopt);
    void load_and_show_ayah(int surah, int ayah);
    void handle_ctrlj();
    void navigate_surah_left();
    void navigate_surah_right();
    void backto_current_surah();
    void load_first_surah();
    void handle_backspace();

    // The note of the verse in the detail view
    void focus_note_editor();
    void delete_note();

    // Insert: the current row joins the selection or leaves it (a row selected only as the
    // cursor stays), and the next row becomes current; with Ctrl+Up/Down (which move without
    // selecting) verses far apart are chosen from the keyboard.
    void toggle_row_selection();

    // Copying verses to the clipboard
    void copy_selected_results();
    void copy_all_results();
    void handle_pending_scroll();
    bool _scroll_to_ayah(int surah, int ayah);

    // Keyboard commands that switch the method or the version
    void handle_ctrlsf();
    void handle_ctrlw();
    void handle_ctrlsw();
    void toggle_version();

    // Themes, fonts, permanent highlight words
    void update_theme_style(bool dark);
    void increase_font_size();
    void decrease_font_size();
    void load_highlight_settings();
    void toggle_highlighting(bool enabled);
    void configure_highlight_words();

    void about_dialog();

    // Commands on user data; each forwards to user_data_commands.
    // ---- courses
    void add_search_to_course();
    void add_ayah_to_course();
    void show_course_manager();

    // ---- bookmarks and pinned verses
    void bookmark_current_ayah();
    void show_bookmarks();
    void pin_current_verse();
    void show_pinned_dialog();

    // ---- word dictionary and notes manager
    void show_word_dictionary();
    void show_notes_manager();
    // The notes manager with the notes of the verse in the detail view.
    void show_verse_notes();

    // ---- data transfer and automatic backups
    void show_data_transfer();
    void show_backup_restore();

    // ---- help
    void show_help_dialog();
    void show_compact_help();

    // A message ends with its action: a new list ends the one shown (a refresh of the same list
    // does not).
    void end_message();

    // Recitation commands
    void handle_space();
    void read_current_verse();
    void handle_ctrlp();
    void handle_repeat_all_results(bool with_limit = false);
    void handle_repeat_all_results_without_limit() { handle_repeat_all_results(false); }
    void handle_repeat_all_results_with_limit() { handle_repeat_all_results(true); }
    void handle_ctrls();
    void play_current_surah();
    void play_all_results();
    void load_surah_from_current_playback();
    void choose_audio_directory();
    // The verse recited becomes the session's; the list follows it, and a selection of several
    // verses stays the reader's.
    void reveal_recited_verse(const VerseRef &verse);

    // What the verse surface reads and asks of the list.
    bool results_visible() const;
    // The record of the list's current row, when there is a valid current row.
    std::optional<VerseResult> current_result() const;
    // Every record of the results list, also those not yet revealed.
    VerseResults all_results() const;
    // Lists a surah (1-based) and sets the surah picker to it.
    void list_surah(int surah);
    // Lists a surah and scrolls to one of its verses.
    void show_verse_in_surah(int surah, int ayah);

    // What the commands are handed.
    const AppServices &services() const { return m_services; }
    DbManager &store() { return *db; }
    const SearchEngine &corpus() const { return *search_engine; }
    Theme *theme() const { return m_theme; }
    PinnedVerses *pinned_verses() const { return m_pinned_verses; }
    // ---- courses
    // Sets the shown method and search field, then searches.
    void run_search(SearchMethod method, const QString &query);

    // ---- bookmarks and pinned verses
    // Lists the current surah again, or shows the current search's rows again, with the active
    // group's rows on top; the reader stays on the verse of the current row.
    void refresh_current_view();
    // Lists a verse's surah, selects the verse and shows the results list.
    void open_verse(int surah, int ayah);
    // The row is selected and scrolled to the middle of the list, or to its top.
    void keep_current_verse(int surah, int ayah, bool pinned_row, bool at_top = false);

    // ---- word dictionary and notes manager
    // Puts a text into the shown search field without running a search.
    void put_in_search_field(const QString &text);

    // ---- data transfer
    DetailView *verse_detail_view();
    // The verse in the detail view, its note in the notes panel; false for a verse the text
    // does not have.
    bool show_verse_detail(int surah, int ayah);
    // Reads the active group's verses again and lists again what the list shows; throws what
    // the store throws.
    void reload_pinned_verses();

    // What the rows show; the painter's presentation reads them.
    bool is_pinned_verse(int surah, int ayah) const;
    bool highlighting_enabled() const;
    QStringList permanent_highlight_words() const;
    bool dark_theme() const;
    std::shared_ptr<const Translation> shown_translation() const;

    // The divisions; each forwards to division_commands.
    void open_go_to();
    void toggle_page_view();
    void next_juz();
    void previous_juz();
    void next_page();
    void previous_page();
    // Lists a division as one list, its first verse current.
    void list_division(DivisionKind kind, int number);
    std::optional<std::pair<DivisionKind, int>> listed_division() const;
    // The verse the location line and the division keys follow: the current row's, except a
    // pinned row the reader did not choose.
    std::optional<VerseResult> reading_verse() const;

    // Ctrl+Shift+I: the statistics of the listed search; forwards to statistics_commands.
    void show_search_statistics();
    // Searches `query` in the Text method over the scope given (the whole text without one),
    // the query in the search field.
    void search_in_scope(const QString &query, std::optional<int> surah,
                         const std::optional<VerseSpan> &range, const QString &range_label);
    // Lists the results of `query` (searched by `method`) in one surah: the surah chosen in the
    // toolbar and the query searched there ("?").
    void list_surah_results(SearchMethod method, const QString &query, int surah);

    // Translations; each forwards to translation_commands.
    void toggle_translation();
    // The translation line was shown, hidden or changed language: rows are measured again.
    void translation_changed();
    // Whether the list shows the rows of a search in a translation.
    bool translation_search_listed() const;

    // State other parts of the program read; public like the fields of a record.
    std::unique_ptr<SearchEngine> search_engine;
    AudioController *audio_controller = nullptr;
    UserDataCommands *user_data_commands = nullptr;
    TranslationCommands *translation_commands = nullptr;
    DivisionCommands *division_commands = nullptr;
    SearchStatisticsCommands *statistics_commands = nullptr;
    std::unique_ptr<DbManager> db;
    // Makes the start's backup; none when the window was built without one.
    BackupWorker *backup_worker = nullptr;
    std::unique_ptr<AppSettings> settings;
    QuranListModel *model = nullptr;
    QListView *results_view = nullptr;
    QuranDelegate *delegate = nullptr;
    QSplitter *splitter = nullptr;
    // Above the list while a search's rows are listed: where in the text its matches fall.
    DistributionStrip *distribution_strip = nullptr;
    DetailView *detail_view = nullptr;
    std::optional<VerseResult> current_detail_result;
    QStringList highlight_words;
    QAction *highlight_action = nullptr;
    QAction *theme_action = nullptr;
    int results_count_int = 0;
    int total_occurrences = 0;
    // The verse a scroll waits for until its row is listed; none while no scroll waits.
    const std::optional<std::pair<int, int>> &pending_scroll() const;
    // The list: its model, its painter and its row placing.
    VerseListView *verse_list() const { return m_list; }
    PageViewSwitch *page_switch() const { return m_page_switch; }
    bool resizing = false;
    QLabel *maker_label = nullptr;
    StatusLabel *result_count = nullptr;
    QLabel *shortcuts_label = nullptr;
    // The juz, hizb, quarter and page of the current row, beside the messages.
    QLabel *location_label = nullptr;
    // "Read-only…" while the store cannot be written; absent otherwise.
    QLabel *read_only_label = nullptr;
    void update_location_label();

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
    quint64 search_generation() const;

    // Ends the program as a close that cannot ask (a logout, a shutdown, a termination signal,
    // the window destroyed from outside): the unsaved work goes to the recovery folder, the
    // window state is saved, and every event loop ends with status 0. Once only.
    void end_without_asking();
    bool ending_without_asking() const { return m_ending_without_asking; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void init_ui();
    void build_status_bar();
    void setup_widget_connections();
    void create_page_view_switch();
    DistributionStrip *create_distribution_strip(QWidget *parent);
    void connect_distribution_strip();
    void setup_menu();
    void setup_shortcuts();
    void load_settings();
    void save_settings();
    void refresh_layout_later();

    // The window's features; each is the window's for as long as it is open.
    StoreStartup *m_store_startup = nullptr;
    StatusBarView *m_status_bar_view = nullptr;
    std::unique_ptr<Appearance> m_appearance;
    std::unique_ptr<DetailPane> m_detail_pane;
    std::unique_ptr<CopyCommands> m_copy_commands;
    std::unique_ptr<RecitationCommands> m_recitation_commands;
    std::unique_ptr<TranslationDisplay> m_translation_display;

    // What the rows shown are, told by the caller: a surah listing counts no occurrences.
    void show_list(const VerseResults &results, ListedRows listed, bool take_focus);
    // The active pinned group's verses, then the results.
    VerseResults with_pinned_rows(const VerseResults &results) const;
    std::optional<std::pair<int, int>> current_row_reference(bool report);
    void wait_for_workers();
    // After the shown translation changed: the detail view and the course manager's preview
    // show the new translation's lines (or none).
    void follow_translation_beyond_rows();
    void create_listing_controller();
    // The rows listed again with the pinned rows of now, the reader kept on their verse.
    void show_listed_rows_again();
    // Both method combos to the method, without the search a method change starts.
    void select_search_method_quietly(SearchMethod method);

    ReadingSession *m_session = nullptr;
    std::unique_ptr<ReadingSurface> m_surface;
    PageViewSwitch *m_page_switch = nullptr;
    std::unique_ptr<WindowHosts> m_hosts;
    QString m_status_msg;
    StatusLine *m_status_line = nullptr;
    Theme *m_theme = nullptr;
    PinnedVerses *m_pinned_verses = nullptr;
    AppServices m_services;
    // A search started by a method key leaves the focus in the search field, where the user
    // is about to type; one started by Enter hands it to the results.
    bool m_switching_method_by_key = false;
    // The list's side of the listing controller: the window's list shows its rows.
    class ListedRowsOnList;
    std::unique_ptr<ListingRows> m_listed_rows;
    ListingController *m_listing = nullptr;
    SearchBar *m_search_bar = nullptr;
    VerseListView *m_list = nullptr;
    // The first row of the listed text (after the pinned rows) becomes the current row, and the
    // selection with `select`.
    void select_first_listed_row(bool select);
    bool m_ending_without_asking = false;
    // The work kept by the last end that could not ask is offered once, when the window
    // first shows.
    bool m_recovery_offered = false;
};
QString main_window_style_sheet(bool dark);
