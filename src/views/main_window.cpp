// Construction, layout, the two toolbars, the status line and the window state.
#include "views/main_window.h"

#include "controllers/audio_controller.h"
#include "controllers/backup_worker.h"
#include "controllers/search_request.h"
#include "controllers/search_worker.h"
#include "models/database/db_manager.h"
#include "models/database/pinned_verses.h"
#include "models/divisions/division_texts.h"
#include "models/divisions/divisions.h"
#include "models/listing/reading_place.h"
#include "models/listing/status_line.h"
#include "models/listing/verse_rows.h"
#include "models/quran_model.h"
#include "models/resource_layout.h"
#include "models/search_engine.h"
#include "utils/settings.h"
#include "utils/theme.h"
#include "views/button_keys.h"
#include "views/delegates.h"
#include "views/detail_view.h"
#include "views/division_marks.h"
#include "views/reading_row.h"
#include "views/row_centring.h"
#include "views/search_statistics_commands.h"
#include "views/translation_commands.h"
#include "views/user_data_commands.h"
#include "views/widgets/distribution_strip.h"
#include "views/widgets/notes_widget.h"
#include "views/widgets/search_input.h"
#include "views/widgets/status_label.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kNarrowBelow = 800;
// A query of a few words stays readable in the wide toolbar's search field.
constexpr int kSearchFieldMinimum = 150;
const QString kGeometryKey = QStringLiteral("geometry");
const QString kWindowStateKey = QStringLiteral("windowState");
const QString kDarkModeKey = QStringLiteral("darkMode");
const QString kVersionIndexKey = QStringLiteral("versionIndex");
const QString kSurahIndexKey = QStringLiteral("surahIndex");
const QString kTopAyahKey = QStringLiteral("topAyah");
const QString kReadingDivisionKey = QStringLiteral("readingDivision");

void size_toolbar_widget(QWidget *widget)
{
    widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    widget->setMaximumHeight(30);
    // A combo as wide as its longest entry would keep the window from narrowing far enough
    // for the two-row toolbar.
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(6);
    }
}

// Only the shown page of the toolbar stack counts for the window's minimum size, and the width
// of the wide page (0) not even then: it is shown from 800 pixels on only, where its widgets
// fit, so it never holds the window wider than the narrow toolbar needs.
void show_toolbar_page(QStackedWidget *stack, int page)
{
    for (int i = 0; i < stack->count(); ++i) {
        const bool shown = i == page;
        stack->widget(i)->setSizePolicy(shown && i != 0 ? QSizePolicy::Preferred
                                                        : QSizePolicy::Ignored,
                                        shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    stack->setCurrentIndex(page);
}

QLabel *toolbar_label(const QString &text)
{
    auto *label = new QLabel(text);
    size_toolbar_widget(label);
    return label;
}

} // namespace

MainWindow::MainWindow() : MainWindow(Setup{}) { }

MainWindow::MainWindow(const Setup &setup, QWidget *parent) : QMainWindow(parent)
{
    const QString icon = resource_path(QStringLiteral("icon.png"));
    if (QFileInfo::exists(icon))
        setWindowIcon(QIcon(icon));

    search_engine = setup.corpus ? std::make_unique<SearchEngine>(*setup.corpus)
                                 : std::make_unique<SearchEngine>();
    m_status_line = new StatusLine(this);
    // The verse being recited comes back with the line when a message ends: a short message
    // during a recitation must not leave the status line without it.
    connect(m_status_line, &StatusLine::message_ended, this,
            [this] { set_status_msg(audio_controller ? audio_controller->status() : QString()); });
    m_theme = new Theme(this);
    // The store, the pinned verses and the settings join the services once they are open.
    m_services.engine = search_engine.get();
    m_services.theme = m_theme;
    m_services.status_line = m_status_line;
    m_services.dialog_parent = this;

    audio_controller = new AudioController(m_services, *this, this);
    connect(audio_controller, &AudioController::verse_started, this,
            &MainWindow::reveal_recited_verse);
    user_data_commands = new UserDataCommands(*this, this);
    translation_commands = new TranslationCommands(search_engine->layout(), this);
    m_services.translation = [this] { return shown_translation(); };
    division_commands = new DivisionCommands(*this, m_services, this);
    statistics_commands = new SearchStatisticsCommands(*this, m_services, this);

    highlight_words = QStringList{QStringLiteral("الله")};

    open_store(setup.data_folder);
    m_services.store = db.get();
    m_pinned_verses = new PinnedVerses(*db, this);
    m_services.pinned_verses = m_pinned_verses;
    m_pinned_verses->reload();
    settings = std::make_unique<AppSettings>();
    m_services.settings = settings.get();

    init_ui();
    setup_widget_connections();
    setup_menu();
    setup_shortcuts();
    report_settings_failures();
    load_settings();
    show_read_only_notice();

    QTimer::singleShot(0, this, &MainWindow::prepare_first_listing);
    QTimer::singleShot(100, this, [this, backup = setup.automatic_backup] {
        // Listing the surah makes its first verse the place; the one kept is taken first.
        const std::pair<int, int> place = m_reading_place;
        if (m_reading_division)
            list_division(m_reading_division->first, m_reading_division->second);
        else
            handle_surah_selection(surah_combo()->currentIndex());
        open_reading_place(place);
        if (backup)
            start_automatic_backup();
    });

    qApp->installEventFilter(this);
    new ButtonKeys(this);
}

MainWindow::~MainWindow()
{
    wait_for_workers();
}

void MainWindow::wait_for_workers()
{
    // A backup being written finishes (it takes well under a second); its copy is checked and
    // named by the code that made it.
    if (backup_worker)
        backup_worker->wait();
    // A worker reads the corpus this window owns; it must be done before the corpus goes.
    // Measuring rows for a list that is closing is not worth waiting for.
    for (const QPointer<SearchWorker> &worker : qAsConst(m_workers)) {
        if (worker)
            worker->requestInterruption();
    }
    for (const QPointer<SearchWorker> &worker : qAsConst(m_workers)) {
        if (worker)
            worker->wait();
    }
    m_workers.clear();
}

// ---------------------------------------------------------------------------------------------
// Layout

void MainWindow::init_ui()
{
    auto *central = new QWidget(this);
    auto *main_layout = new QVBoxLayout(central);
    main_layout->setContentsMargins(5, 2, 5, 2);
    main_layout->setSpacing(2);

    search_bar_container = new QWidget(central);
    auto *bar_layout = new QVBoxLayout(search_bar_container);
    bar_layout->setContentsMargins(5, 2, 5, 2);
    bar_layout->setSpacing(2);
    search_bar_container->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    toolbar_stack = new QStackedWidget(search_bar_container);
    toolbar_stack->addWidget(build_wide_toolbar());
    toolbar_stack->addWidget(build_narrow_toolbar());
    show_toolbar_page(toolbar_stack, 0);
    toolbar_stack->setMaximumHeight(40);
    bar_layout->addWidget(toolbar_stack);
    main_layout->addWidget(search_bar_container);
    main_layout->addWidget(create_distribution_strip(central));

    splitter = new QSplitter(Qt::Horizontal, central);
    model = new QuranListModel(this);
    results_view = new QListView(splitter);
    results_view->setModel(model);
    results_view->setUniformItemSizes(false);
    results_view->setWordWrap(true);
    results_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    results_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    results_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    results_view->verticalScrollBar()->setSingleStep(20);
    results_view->setLayoutDirection(Qt::RightToLeft);
    m_row_centring = new RowCentring(results_view, this);
    m_reading_row = new ReadingRow(results_view, this);
    splitter->addWidget(results_view);
    detail_view = new DetailView(db.get(), search_engine.get(), splitter);
    detail_view->set_translation_source([this] { return shown_translation(); });
    splitter->addWidget(detail_view);
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    detail_view->hide();
    main_layout->addWidget(splitter);

    setCentralWidget(central);
    build_status_bar();
}

// The widgets of one toolbar set; both sets hold the same entries.
void MainWindow::create_toolbar_widgets(QComboBox *&surah, QComboBox *&version, QComboBox *&method,
                                        SearchLineEdit *&input, QPushButton *&clear)
{
    surah = new QComboBox;
    version = new QComboBox;
    method = new QComboBox;
    input = new SearchLineEdit(*search_engine);
    clear = new QPushButton(tr("Clear"));
    surah->addItems(search_engine->get_chapters_names());
    for (const ScriptVersion script : {ScriptVersion::Uthmani, ScriptVersion::Simplified})
        version->addItem(tr(script_version_label(script)), QVariant::fromValue(script));
    for (const SearchMethod *m = search_methods_begin(); m != search_methods_end(); ++m)
        method->addItem(search_method_label(*m), QVariant::fromValue(*m));
    for (QWidget *w : std::initializer_list<QWidget *>{surah, version, method, clear})
        size_toolbar_widget(w);
}

QWidget *MainWindow::build_wide_toolbar()
{
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    page->setMinimumHeight(40);

    create_toolbar_widgets(surah_combo_h, version_combo_h, search_method_combo_h, search_input_h,
                           clear_button_h);
    size_toolbar_widget(search_input_h);
    // The combos of the wide toolbar ask for the width of their longest entry ("Surah
    // FirstAyah LastAyah") and get it where the window has room; the search field takes the
    // rest. They still give way down to a few characters rather than hold the window wide.
    for (QComboBox *combo : {surah_combo_h, version_combo_h, search_method_combo_h})
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    search_input_h->setMinimumWidth(kSearchFieldMinimum);

    row->addWidget(toolbar_label(tr("Surah:")), 0);
    row->addWidget(surah_combo_h, 0);
    row->addWidget(toolbar_label(tr("Version:")), 0);
    row->addWidget(version_combo_h, 0);
    row->addWidget(toolbar_label(tr("Method:")), 0);
    row->addWidget(search_method_combo_h, 0);
    row->addWidget(search_input_h, 1);
    row->addWidget(clear_button_h, 0);
    return page;
}

QWidget *MainWindow::build_narrow_toolbar()
{
    auto *page = new QWidget;
    auto *rows = new QVBoxLayout(page);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    page->setMinimumHeight(80);

    create_toolbar_widgets(surah_combo_v, version_combo_v, search_method_combo_v, search_input_v,
                           clear_button_v);
    search_input_v->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    search_input_v->setMinimumHeight(40);

    auto *first = new QHBoxLayout;
    first->setSpacing(5);
    first->addWidget(toolbar_label(tr("Surah:")), 0);
    first->addWidget(surah_combo_v, 1);
    first->addWidget(toolbar_label(tr("Version:")), 0);
    first->addWidget(version_combo_v, 1);
    first->addWidget(toolbar_label(tr("Method:")), 0);
    first->addWidget(search_method_combo_v, 1);
    auto *second = new QHBoxLayout;
    second->setSpacing(5);
    second->addWidget(search_input_v, 1);
    second->addWidget(clear_button_v, 0);
    rows->addLayout(first);
    rows->addLayout(second);
    return page;
}

void MainWindow::build_status_bar()
{
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    // The notice and the help hint keep the width of their texts; the messages in the middle
    // take all the rest, so a long message is shown whole wherever the window has room for it.
    maker_label = new QLabel;
    maker_label->setTextFormat(Qt::RichText);
    maker_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    set_maker_notice(false);
    // The link opens the program's own About box: it credits the text's source and licence.
    connect(maker_label, &QLabel::linkActivated, this, &MainWindow::about_dialog);

    result_count = new StatusLabel;
    result_count->setAlignment(Qt::AlignCenter);
    result_count->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    shortcuts_label = new QLabel(tr("Keys: Ctrl+H · Guide: F1"));
    shortcuts_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // A label of its own, so the messages and counts keep their texts as they are.
    location_label = new QLabel;
    location_label->setObjectName(QStringLiteral("location_label"));
    location_label->setAlignment(Qt::AlignCenter);

    for (QLabel *label : {maker_label, location_label, shortcuts_label})
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(maker_label, 0);
    row->addWidget(result_count, 1);
    row->addWidget(statistics_commands->status_suggestions(), 0);
    row->addWidget(location_label, 0);
    row->addWidget(shortcuts_label, 0);
    connect(m_status_line, &StatusLine::changed, this, &MainWindow::show_status_line);
    statusBar()->addPermanentWidget(bar, 1);
}

void MainWindow::set_maker_notice(bool dark)
{
    // The default link blue is unreadable on the dark theme's grey.
    const QString link_style = dark ? QStringLiteral(" style=\"color:#8ab4f8;\"") : QString();
    maker_label->setText(tr("<a href=\"#about\"%1>Nurvelo</a> by KAVRON").arg(link_style));
}

void MainWindow::setup_widget_connections()
{
    // The twin of a toolbar widget follows it without running its own handler, so each change
    // runs its command once, whichever set the user touched.
    const auto twin_combos = [this](QComboBox *a, QComboBox *b) {
        for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
            connect(from, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                    [to = to](int index) {
                        if (to->currentIndex() != index) {
                            const QSignalBlocker blocker(to);
                            to->setCurrentIndex(index);
                        }
                    });
        }
    };
    twin_combos(surah_combo_h, surah_combo_v);
    twin_combos(version_combo_h, version_combo_v);
    twin_combos(search_method_combo_h, search_method_combo_v);
    for (auto [from, to] :
         {std::pair{search_input_h, search_input_v}, std::pair{search_input_v, search_input_h}}) {
        connect(from, &QLineEdit::textChanged, this, [to = to](const QString &text) {
            if (to->text() != text) {
                const QSignalBlocker blocker(to);
                to->setText(text);
            }
        });
    }

    for (SearchLineEdit *field : {search_input_h, search_input_v})
        connect(field, &QLineEdit::returnPressed, this, &MainWindow::search);
    connect(results_view, &QAbstractItemView::activated, this, &MainWindow::show_detail_view);
    connect(m_reading_row, &ReadingRow::changed, this, &MainWindow::update_location_label);
    connect(results_view->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &MainWindow::remember_reading_place);
    connect(detail_view, &DetailView::backRequested, this, &MainWindow::handle_backspace);
    connect(detail_view->notes_widget, &NotesWidget::note_changed, this,
            &MainWindow::refresh_note_marker);
    for (QPushButton *button : {clear_button_h, clear_button_v})
        connect(button, &QPushButton::clicked, this, &MainWindow::clear_search);
    for (QComboBox *combo : {version_combo_h, version_combo_v})
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &MainWindow::handle_version_change);
    for (QComboBox *combo : {surah_combo_h, surah_combo_v})
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &MainWindow::handle_surah_selection);
    for (QComboBox *combo : {search_method_combo_h, search_method_combo_v})
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &MainWindow::search);
    connect_distribution_strip();
}

// ---------------------------------------------------------------------------------------------
// The shown toolbar set

SearchLineEdit *MainWindow::search_input() const
{
    return is_vertical_layout ? search_input_v : search_input_h;
}

QComboBox *MainWindow::version_combo() const
{
    return is_vertical_layout ? version_combo_v : version_combo_h;
}

QComboBox *MainWindow::search_method_combo() const
{
    return is_vertical_layout ? search_method_combo_v : search_method_combo_h;
}

QComboBox *MainWindow::surah_combo() const
{
    return is_vertical_layout ? surah_combo_v : surah_combo_h;
}

QPushButton *MainWindow::clear_button() const
{
    return is_vertical_layout ? clear_button_v : clear_button_h;
}

ScriptVersion MainWindow::current_script() const
{
    return version_combo()->currentData().value<ScriptVersion>();
}

QString MainWindow::get_current_version() const
{
    return script_version_key(current_script());
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    if (resizing) {
        QMainWindow::resizeEvent(event);
        return;
    }
    resizing = true;
    QMainWindow::resizeEvent(event);
    const int width = this->width();
    if (width < kNarrowBelow && !is_vertical_layout) {
        show_toolbar_page(toolbar_stack, 1);
        is_vertical_layout = true;
        toolbar_stack->setMaximumHeight(80);
        search_bar_container->setMaximumHeight(100);
        refresh_layout_later();
    } else if (width >= kNarrowBelow && is_vertical_layout) {
        show_toolbar_page(toolbar_stack, 0);
        is_vertical_layout = false;
        toolbar_stack->setMaximumHeight(40);
        search_bar_container->setMaximumHeight(40);
        refresh_layout_later();
    }
    // A size that arrives while the guard holds is not lost: when the guard lapses, the toolbar
    // is made to fit the size the window has then.
    QTimer::singleShot(50, this, [this] {
        resizing = false;
        if ((this->width() < kNarrowBelow) != is_vertical_layout) {
            QResizeEvent again(size(), size());
            resizeEvent(&again);
        }
    });
}

void MainWindow::refresh_layout_later()
{
    QTimer::singleShot(10, this, [this] {
        search_bar_container->updateGeometry();
        update();
    });
}

// ---------------------------------------------------------------------------------------------
// Status line

QLabel *MainWindow::result_count_label() const
{
    return result_count;
}

void MainWindow::update_location_label()
{
    const std::optional<VerseResult> verse = reading_verse();
    const QString text = verse ? verse_location(verse->surah, verse->ayah) : QString();
    if (location_label->text() != text)
        location_label->setText(text);
}

void MainWindow::set_status_msg(const QString &text)
{
    m_status_msg = text;
    updatePermanentStatus();
}

void MainWindow::updatePermanentStatus()
{
    // A listed division says what it is and how many verses it has.
    const QString base = current_view && current_view->is_division()
        ? division_texts::listing_status(current_view->division, current_view->number,
                                         results_count_int)
        : status_line::results_count(results_count_int);
    m_status_line->set_permanent_text(
        status_line::permanent_text(base, total_occurrences, m_status_msg));
}

void MainWindow::show_status_line()
{
    // A message has the whole middle of the line, as long as it is shown.
    location_label->setVisible(!m_status_line->message_active());
    result_count->setText(m_status_line->text());
    result_count->setStyleSheet(m_status_line->style_sheet());
}

void MainWindow::showMessage(const QString &message, int timeout, MessageKind kind)
{
    m_status_line->show_message(message, timeout, kind);
}

void MainWindow::revert_status_message()
{
    m_status_line->end_message();
    set_status_msg(audio_controller ? audio_controller->status() : QString());
}

void MainWindow::end_message()
{
    m_status_line->end_message();
}

void MainWindow::input_focus()
{
    search_input()->setFocus();
    search_input()->selectAll();
}

void MainWindow::show_results_view()
{
    detail_view->hide();
    results_view->show();
    results_view->setFocus();
}

void MainWindow::show_detail_view(const QModelIndex &index)
{
    if (const std::optional<VerseResult> row = verse_at(index))
        show_detail_of(*row);
}

bool MainWindow::show_verse_detail(int surah, int ayah)
{
    const VerseResults rows = search_engine->search_by_surah_ayah(surah, ayah);
    if (rows.isEmpty() || rows.first().surah != surah || rows.first().ayah != ayah)
        return false;
    show_detail_of(rows.first());
    return true;
}

void MainWindow::show_detail_of(const VerseResult &result)
{
    current_detail_result = result;
    const QString version = get_current_version();
    const bool dark = m_theme->dark();
    update_theme_style(dark);
    detail_view->display_ayah(*current_detail_result, *search_engine, version, dark);
    detail_view->show();
    results_view->hide();
    // The keys then scroll the verses rather than the note under them.
    detail_view->text_browser->setFocus(Qt::OtherFocusReason);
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
    const QVariant geometry = settings->get(kGeometryKey);
    if (geometry.isValid())
        restoreGeometry(geometry.toByteArray());
    const QVariant state = settings->get(kWindowStateKey);
    if (state.isValid())
        restoreState(state.toByteArray());

    m_theme->set_dark(settings->get_bool(kDarkModeKey, false));

    // An index the combo does not have (a store edited by hand) leaves the default.
    const int version = settings->get_int(kVersionIndexKey, 0);
    if (version >= 0 && version < version_combo()->count())
        version_combo()->setCurrentIndex(version);
    const int surah = settings->get_int(kSurahIndexKey, 0);
    if (surah >= 0 && surah < surah_combo()->count()) {
        surah_combo()->setCurrentIndex(surah);
        m_reading_place = {surah + 1, qMax(1, settings->get_int(kTopAyahKey, 1))};
        // A division the table does not have (a settings file edited by hand) leaves the surah.
        const auto division
            = reading_place::division_of(settings->get(kReadingDivisionKey).toString());
        const Divisions *divisions = shown_divisions();
        if (division && divisions && divisions->range(division->first, division->second))
            m_reading_division = division;
    }

    m_pinned_verses->reload();
    // From here on the list follows the pinned verses by itself.
    connect(m_pinned_verses, &PinnedVerses::changed, this, &MainWindow::refresh_current_view,
            Qt::UniqueConnection);
}

void MainWindow::save_settings()
{
    // One write of the store: each write replaces the settings file and waits for the disk,
    // and five of them made closing the window slow.
    // The place is the surah last listed (however it was listed) and the verse at the top of
    // its list, not the surah picker's entry: a surah reached by Ctrl+J or a search leaves the
    // picker where it was.
    remember_reading_place();
    settings->set_values({{kGeometryKey, saveGeometry()},
                          {kWindowStateKey, saveState()},
                          {kDarkModeKey, m_theme->dark()},
                          {kVersionIndexKey, version_combo()->currentIndex()},
                          {kSurahIndexKey, m_reading_place.first - 1},
                          {kTopAyahKey, m_reading_place.second},
                          {kReadingDivisionKey, reading_place::division_text(m_reading_division)}});
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // An end that cannot ask has kept the work and the window state already.
    if (m_ending_without_asking) {
        event->accept();
        return;
    }
    // Unsaved work is settled before anything closes; Cancel keeps the program as it was.
    if (user_data_commands && !user_data_commands->settle_unsaved_work_before_quit()) {
        event->ignore();
        return;
    }
    save_settings();
    event->accept();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        if ((wheel->modifiers() & Qt::ControlModifier) && widget && widget->window() == this) {
            // One font step per notch; a fine-grained wheel adds up to a notch first.
            m_wheel_remainder += wheel->angleDelta().y();
            while (m_wheel_remainder >= 120) {
                m_wheel_remainder -= 120;
                increase_font_size();
            }
            while (m_wheel_remainder <= -120) {
                m_wheel_remainder += 120;
                decrease_font_size();
            }
            // Taken: otherwise Qt offers the same wheel event to every parent widget in turn.
            wheel->accept();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
