// Construction and wiring, the layout, the window state and the members that forward.
#include "views/main_window.h"

#include "controllers/backup_worker.h"
#include "models/database/db_manager.h"
#include "models/search_engine.h"
#include "utils/settings.h"
#include "views/button_keys.h"
#include "views/detail_view.h"
#include "views/distribution_strip_wiring.h"
#include "views/mushaf/page_view_switch.h"
#include "views/reading/listing_controller.h"
#include "views/reading/reading_surface.h"
#include "views/reading/script_chooser_sync.h"
#include "views/reciter_commands.h"
#include "views/store_startup.h"
#include "views/widgets/distribution_strip.h"
#include "views/widgets/notes_widget.h"
#include "views/widgets/search_input.h"
#include "views/window_hosts.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kNarrowBelow = 800;
const QString kGeometryKey = QStringLiteral("geometry");
const QString kWindowStateKey = QStringLiteral("windowState");
const QString kDarkModeKey = QStringLiteral("darkMode");
const QString kVersionIndexKey = QStringLiteral("versionIndex");

} // namespace

MainWindow::MainWindow() : MainWindow(Setup{}) { }

MainWindow::MainWindow(const Setup &setup, QWidget *parent) : QMainWindow(parent)
{
    m_session = new ReadingSession(this);
    m_store_startup = new StoreStartup(*this);
    m_status_bar_view = new StatusBarView(*this);
    m_appearance = std::make_unique<Appearance>(*this, *m_status_bar_view);
    m_detail_pane = std::make_unique<DetailPane>(*this);
    m_copy_commands = std::make_unique<CopyCommands>(*this);
    m_recitation_commands = std::make_unique<RecitationCommands>(*this, *m_detail_pane);
    m_translation_display = std::make_unique<TranslationDisplay>(*this, *m_detail_pane);
    m_results_pane = std::make_unique<ResultsPane>(*this);
    const QString icon = resource_path(QStringLiteral("icon.png"));
    if (QFileInfo::exists(icon))
        setWindowIcon(QIcon(icon));

    m_search_engine = setup.corpus ? std::make_unique<SearchEngine>(*setup.corpus)
                                   : std::make_unique<SearchEngine>();
    m_status_line = new StatusLine(this);
    // The verse being recited comes back with the line when a message ends: a short message
    // during a recitation must not leave the status line without it.
    connect(m_status_line, &StatusLine::message_ended, this, [this] {
        set_status_msg(m_audio_controller ? m_audio_controller->status() : QString());
    });
    m_theme = new Theme(this);
    // The store, the pinned verses and the m_settings join the services once they are open.
    m_services.engine = m_search_engine.get();
    m_services.theme = m_theme;
    m_services.status_line = m_status_line;
    m_services.dialog_parent = this;

    m_surface = std::make_unique<ReadingSurface>(*this, *m_session);
    m_hosts = std::make_unique<WindowHosts>(*this);
    // The player reveals each verse it starts through the surface.
    m_audio_controller = new AudioController(m_services, *m_surface, *m_hosts, this);
    m_user_data_commands = new UserDataCommands(m_services, *m_surface, *m_hosts, this);
    m_translation_commands = new TranslationCommands(m_search_engine->layout(), this);
    m_services.translation = [this] { return shown_translation(); };
    m_division_commands = new DivisionCommands(*m_surface, m_services, this);
    m_statistics_commands = new SearchStatisticsCommands(*m_surface, m_services, this);

    m_highlight_words = QStringList{QStringLiteral("الله")};

    m_store_startup->open_store(setup.data_folder);
    m_services.store = m_db.get();
    m_pinned_verses = new PinnedVerses(*m_db, this);
    m_services.pinned_verses = m_pinned_verses;
    m_pinned_verses->reload();
    m_settings = std::make_unique<AppSettings>();
    m_services.settings = m_settings.get();
    m_reciter_commands = std::make_unique<ReciterCommands>(*this);

    init_ui();
    m_listing
        = new ListingController(m_services, *m_session, *m_search_bar, *m_translation_commands,
                                m_highlight_words, *m_results_pane, this);
    connect(m_listing, &ListingController::search_listed, m_statistics_commands,
            &SearchStatisticsCommands::search_listed);
    connect(m_listing, &ListingController::translation_search_listed, this,
            [this] { m_detail_pane->follow_translation(); });
    setup_widget_connections();
    create_page_view_switch();
    setup_menu();
    setup_shortcuts();
    m_store_startup->report_settings_failures();
    load_settings();
    m_store_startup->show_read_only_notice();

    QTimer::singleShot(0, m_listing, &ListingController::prepare_first_listing);
    QTimer::singleShot(100, this, [this, backup = setup.automatic_backup] {
        m_listing->open_reading_place();
        m_page_switch->restore();
        if (backup)
            m_store_startup->start_automatic_backup();
    });

    qApp->installEventFilter(this);
    new ButtonKeys(this);
}

void MainWindow::show_reciters()
{
    m_reciter_commands->show_window();
}

MainWindow::~MainWindow()
{
    wait_for_workers();
}

VerseSurface &MainWindow::verse_surface() const
{
    return *m_surface;
}

void MainWindow::wait_for_workers()
{
    // A backup being written finishes (it takes well under a second); its copy is checked and
    // named by the code that made it.
    if (m_backup_worker)
        m_backup_worker->wait();
    // A worker reads the corpus this window owns; it must be done before the corpus goes.
    if (m_listing)
        m_listing->wait_for_searches();
}

// ---------------------------------------------------------------------------------------------
// Layout

void MainWindow::init_ui()
{
    auto *central = new QWidget(this);
    auto *main_layout = new QVBoxLayout(central);
    main_layout->setContentsMargins(5, 2, 5, 2);
    main_layout->setSpacing(2);
    m_search_bar = new SearchBar(*m_search_engine, central);
    main_layout->addWidget(m_search_bar);
    m_distribution_strip = make_distribution_strip(*m_search_engine, central);
    main_layout->addWidget(m_distribution_strip);
    main_layout->addWidget(m_results_pane->build(central));
    setCentralWidget(central);
    m_status_bar_view->build();
}

void MainWindow::setup_widget_connections()
{
    connect(search_input(), &QLineEdit::returnPressed, this, &MainWindow::search);
    connect(m_results_view, &QAbstractItemView::activated, this, &MainWindow::show_detail_view);
    connect(m_list->reading_row(), &ReadingRow::changed, this, &MainWindow::update_location_label);
    connect(m_list, &VerseListView::pending_scroll_ended, m_listing,
            &ListingController::remember_reading_place);
    connect(m_results_view->verticalScrollBar(), &QScrollBar::valueChanged, m_listing,
            &ListingController::remember_reading_place);
    connect(m_detail_view, &DetailView::backRequested, this, &MainWindow::handle_backspace);
    // A save or delete in the notes panel: the verse's row gains or loses its bullet at once.
    connect(m_detail_view->notes_widget, &NotesWidget::note_changed, m_list,
            &VerseListView::refresh_note_marker);
    connect(clear_button(), &QPushButton::clicked, this, &MainWindow::clear_search);
    new ScriptChooserSync({version_combo()}, m_session, this);
    connect(m_session, &ReadingSession::script_changed, this, &MainWindow::handle_version_change);
    connect(surah_combo(), QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MainWindow::handle_surah_selection);
    connect(search_method_combo(), QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MainWindow::search);
    wire_distribution_strip(*m_distribution_strip, *this);
}

ScriptVersion MainWindow::current_script() const
{
    return version_combo()->currentData().value<ScriptVersion>();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    if (m_resizing) {
        QMainWindow::resizeEvent(event);
        return;
    }
    m_resizing = true;
    QMainWindow::resizeEvent(event);
    const bool narrow = width() < kNarrowBelow;
    if (narrow != is_vertical_layout()) {
        m_search_bar->set_narrow(narrow);
        refresh_layout_later();
    }
    // A size that arrives while the guard holds is not lost: when the guard lapses, the toolbar
    // is made to fit the size the window has then.
    QTimer::singleShot(50, this, [this] {
        m_resizing = false;
        if ((width() < kNarrowBelow) != is_vertical_layout()) {
            QResizeEvent again(size(), size());
            resizeEvent(&again);
        }
    });
}

void MainWindow::refresh_layout_later()
{
    QTimer::singleShot(10, this, [this] {
        m_search_bar->updateGeometry();
        update();
    });
}

// ---------------------------------------------------------------------------------------------
// Members that forward

void MainWindow::set_status_msg(const QString &text)
{
    m_status_msg = text;
    updatePermanentStatus();
}

void MainWindow::set_result_counts(int results, int occurrences)
{
    m_results_count_int = results;
    m_total_occurrences = occurrences;
}

void MainWindow::revert_status_message()
{
    m_status_line->end_message();
    set_status_msg(m_audio_controller ? m_audio_controller->status() : QString());
}

void MainWindow::input_focus()
{
    search_input()->setFocus();
    search_input()->selectAll();
}

void MainWindow::handle_search_results(SearchMethod method, const VerseResults &results, int total)
{
    m_listing->list_search_results(
        Listing::search_listing(method, search_input()->text().trimmed()), results, total, true);
}

void MainWindow::toggle_version()
{
    QComboBox *combo = version_combo();
    combo->setCurrentIndex(combo->currentIndex() == 0 ? 1 : 0);
    handle_version_change();
}

void MainWindow::load_and_show_ayah(int surah, int ayah)
{
    load_surah_from_current_ayah(surah, ayah);
    show_results_view();
}

void MainWindow::run_search(SearchMethod method, const QString &query)
{
    m_listing->put_query(method, query);
    search();
}

void MainWindow::set_highlight_words(const QStringList &words)
{
    m_highlight_words = words;
    if (m_results_view)
        m_results_view->viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Window state

void MainWindow::load_settings()
{
    // A first start has no stored geometry; open at a size that shows the wide toolbar and
    // several verses rather than at the widgets' bare minimum.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableSize();
        resize(qMin(1100, room.width() * 9 / 10), qMin(760, room.height() * 9 / 10));
    }
    const QVariant geometry = m_settings->get(kGeometryKey);
    if (geometry.isValid())
        restoreGeometry(geometry.toByteArray());
    const QVariant state = m_settings->get(kWindowStateKey);
    if (state.isValid())
        restoreState(state.toByteArray());

    m_theme->set_dark(m_settings->get_bool(kDarkModeKey, false));

    // An index the combo does not have (a store edited by hand) leaves the default.
    const int version = m_settings->get_int(kVersionIndexKey, 0);
    if (version >= 0 && version < version_combo()->count())
        version_combo()->setCurrentIndex(version);
    m_listing->restore_reading_place(*m_settings);

    m_pinned_verses->reload();
    // From here on the list follows the pinned verses by itself.
    connect(m_pinned_verses, &PinnedVerses::changed, this, &MainWindow::refresh_current_view,
            Qt::UniqueConnection);
}

void MainWindow::save_settings()
{
    // One write of the store: each write replaces the m_settings file and waits for the disk,
    // and five of them made closing the window slow.
    m_settings->set_values(
        QVector<QPair<QString, QVariant>>{{kGeometryKey, saveGeometry()},
                                          {kWindowStateKey, saveState()},
                                          {kDarkModeKey, m_theme->dark()},
                                          {kVersionIndexKey, version_combo()->currentIndex()}}
        + m_listing->reading_place_values());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // An end that cannot ask has kept the work and the window state already.
    if (m_ending_without_asking) {
        event->accept();
        return;
    }
    // Unsaved work is settled before anything closes; Cancel keeps the program as it was.
    if (m_user_data_commands && !m_user_data_commands->settle_unsaved_work_before_quit()) {
        event->ignore();
        return;
    }
    save_settings();
    event->accept();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    return m_appearance->take_font_wheel(watched, event)
        || QMainWindow::eventFilter(watched, event);
}
