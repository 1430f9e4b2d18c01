// The menu, the window's keys and the small commands that exist only as keys.
#include "views/main_window.h"

#include "controllers/search_request.h"
#include "utils/settings.h"
#include "utils/theme.h"
#include "views/delegates.h"
#include "views/division_commands.h"
#include "views/modal_quit_key.h"
#include "views/mushaf/page_view_switch.h"
#include "views/translation_commands.h"
#include "views/widgets/search_input.h"

#include <QAction>
#include <QComboBox>
#include <QDebug>
#include <QItemSelectionModel>
#include <QListView>
#include <QMenuBar>
#include <QScopeGuard>
#include <QShortcut>

#include <exception>

// Connects the window's commands to its keys and its menu, and holds the switch of the search
// method by key. Two static tables pair key text and a command name with a member function;
// setup_menu and setup_shortcuts walk them and make an action or a shortcut from each entry that
// has a function. The method keys move the method combo, whose signal runs the search, while
// m_switching_method_by_key tells search() that the keyboard started it. The theme, the command
// objects, the page switch, the delegate, the settings and the results view are used without a
// null check, so they must exist before the two setup methods run.
const QVector<MainWindow::KeyBinding> &MainWindow::window_key_table()
{
    // In the order the keys are created. Courses, bookmarks, pins and the help windows bind
    // their keys here when they join the program; until then their keys stay free.
    static const QVector<KeyBinding> table{
        {QStringLiteral("Space"), QStringLiteral("handle_space"), &MainWindow::handle_space},
        {QStringLiteral("Ctrl+Space"), QStringLiteral("read_current_verse"),
         &MainWindow::read_current_verse},
        {QStringLiteral("Esc"), QStringLiteral("toggle_version"), &MainWindow::toggle_version},
        {QStringLiteral("Backspace"), QStringLiteral("handle_backspace"),
         &MainWindow::handle_backspace},
        {QStringLiteral("Ctrl+F"), QStringLiteral("input_focus"), &MainWindow::input_focus},
        {QStringLiteral("Ctrl+Shift+F"), QStringLiteral("handle_ctrlsf"),
         &MainWindow::handle_ctrlsf},
        {QStringLiteral("Ctrl+1"), QStringLiteral("load_first_surah"),
         &MainWindow::load_first_surah},
        {QStringLiteral("Ctrl+P"), QStringLiteral("handle_ctrlp"), &MainWindow::handle_ctrlp},
        {QStringLiteral("Ctrl+O"), QStringLiteral("pin_current_verse"),
         &MainWindow::pin_current_verse},
        {QStringLiteral("Ctrl+R"), QStringLiteral("repeat_all_results"),
         &MainWindow::handle_repeat_all_results_without_limit},
        {QStringLiteral("Ctrl+Shift+R"), QStringLiteral("repeat_all_results_counted"),
         &MainWindow::handle_repeat_all_results_with_limit},
        {QStringLiteral("Ctrl+S"), QStringLiteral("handle_ctrls"), &MainWindow::handle_ctrls},
        {QStringLiteral("Ctrl+W"), QStringLiteral("handle_ctrlw"), &MainWindow::handle_ctrlw},
        {QStringLiteral("Ctrl+Shift+W"), QStringLiteral("handle_ctrlsw"),
         &MainWindow::handle_ctrlsw},
        {QStringLiteral("Ctrl+A"), QStringLiteral("play_current_surah"),
         &MainWindow::play_current_surah, true},
        {QStringLiteral("Ctrl+M"), QStringLiteral("backto_current_surah"),
         &MainWindow::backto_current_surah},
        {QStringLiteral("Ctrl+J"), QStringLiteral("handle_ctrlj"), &MainWindow::handle_ctrlj},
        {QStringLiteral("Ctrl+K"), QStringLiteral("load_surah_from_current_playback"),
         &MainWindow::load_surah_from_current_playback},
        {QStringLiteral("Ctrl+N"), QStringLiteral("focus_note_editor"),
         &MainWindow::focus_note_editor},
        {QStringLiteral("Del"), QStringLiteral("delete_note"), &MainWindow::delete_note},
        {QStringLiteral("Ctrl+Shift+P"), QStringLiteral("play_all_results"),
         &MainWindow::play_all_results},
        {QStringLiteral("Left"), QStringLiteral("navigate_surah_left"),
         &MainWindow::navigate_surah_left},
        {QStringLiteral("Right"), QStringLiteral("navigate_surah_right"),
         &MainWindow::navigate_surah_right},
        {QStringLiteral("Ctrl+T"), QStringLiteral("add_ayah_to_course"),
         &MainWindow::add_ayah_to_course},
        {QStringLiteral("Ctrl+Y"), QStringLiteral("add_search_to_course"),
         &MainWindow::add_search_to_course},
        {QStringLiteral("Ctrl+B"), QStringLiteral("bookmark_current_ayah"),
         &MainWindow::bookmark_current_ayah},
        {QStringLiteral("Ctrl+="), QStringLiteral("increase_font_size"),
         &MainWindow::increase_font_size},
        {QStringLiteral("Ctrl++"), QStringLiteral("increase_font_size"),
         &MainWindow::increase_font_size},
        {QStringLiteral("Ctrl+-"), QStringLiteral("decrease_font_size"),
         &MainWindow::decrease_font_size},
        {QStringLiteral("Ctrl+Shift+C"), QStringLiteral("copy_all_results"),
         &MainWindow::copy_all_results},
        {QStringLiteral("Ctrl+C"), QStringLiteral("copy_selected_results"),
         &MainWindow::copy_selected_results},
        {QStringLiteral("Ins"), QStringLiteral("toggle_row_selection"),
         &MainWindow::toggle_row_selection, true},
        {QStringLiteral("Alt+PgDown"), QStringLiteral("next_juz"), &MainWindow::next_juz},
        {QStringLiteral("Alt+PgUp"), QStringLiteral("previous_juz"), &MainWindow::previous_juz},
        {QStringLiteral("Ctrl+PgDown"), QStringLiteral("next_page"), &MainWindow::next_page},
        {QStringLiteral("Ctrl+PgUp"), QStringLiteral("previous_page"), &MainWindow::previous_page},
    };
    // Built on the first call and kept until the program ends, so references to its entries stay
    // valid. "Ctrl+=" and "Ctrl++" are two entries with one command name, so that name finds two
    // shortcuts, not one.
    return table;
}

// QT_TR_NOOP only marks a text for translation and leaves it as written; setup_menu looks it up
// with tr(). A key given here must not also stand in window_key_table or on the actions made by
// hand in setup_menu: Qt treats a key bound twice in the same window as ambiguous and runs neither
// command.
const QVector<MainWindow::MenuEntry> &MainWindow::menu_table()
{
    // In the menu's order. Each function sits on its own line so that windows joining the
    // program touch only their own entry.
    static const QVector<MenuEntry> table{
        {QT_TR_NOOP("Go to…"), QStringLiteral("Ctrl+G"), QStringLiteral("open_go_to"),
         &MainWindow::open_go_to},
        {QT_TR_NOOP("Mushaf Pages"), QStringLiteral("Ctrl+E"), QStringLiteral("toggle_page_view"),
         &MainWindow::toggle_page_view},
        {QT_TR_NOOP("Set Highlight Words…"), QStringLiteral("Ctrl+Shift+L"),
         QStringLiteral("configure_highlight_words"), &MainWindow::configure_highlight_words},
        {QT_TR_NOOP("Set Audio Directory"), QStringLiteral("Ctrl+Shift+A"),
         QStringLiteral("choose_audio_directory"), &MainWindow::choose_audio_directory},
        {QT_TR_NOOP("Reciters…"), QStringLiteral("Ctrl+Alt+R"), QStringLiteral("show_reciters"),
         &MainWindow::show_reciters},
        {QT_TR_NOOP("Bookmark Manager"), QStringLiteral("Ctrl+Shift+B"),
         QStringLiteral("show_bookmarks"), &MainWindow::show_bookmarks},
        {QT_TR_NOOP("Notes Manager"), QStringLiteral("Ctrl+Shift+N"),
         QStringLiteral("show_notes_manager"), &MainWindow::show_notes_manager},
        {QT_TR_NOOP("ملاحظات الآية المعروضة"), QStringLiteral("Ctrl+Alt+N"),
         QStringLiteral("show_verse_notes"), &MainWindow::show_verse_notes},
        {QT_TR_NOOP("Course Manager"), QStringLiteral("Ctrl+Shift+T"),
         QStringLiteral("show_course_manager"), &MainWindow::show_course_manager},
        {QT_TR_NOOP("Pinned Verses"), QStringLiteral("Ctrl+Shift+O"),
         QStringLiteral("show_pinned_dialog"), &MainWindow::show_pinned_dialog},
        {QT_TR_NOOP("قاموس الكلمات"), QStringLiteral("Ctrl+Shift+D"),
         QStringLiteral("show_word_dictionary"), &MainWindow::show_word_dictionary},
        {QT_TR_NOOP("Data Transfer"), QStringLiteral("Ctrl+Shift+E"),
         QStringLiteral("show_data_transfer"), &MainWindow::show_data_transfer},
        {QT_TR_NOOP("Restore from automatic backup…"), QStringLiteral("Ctrl+Shift+U"),
         QStringLiteral("show_backup_restore"), &MainWindow::show_backup_restore},
        {QT_TR_NOOP("إحصاءات البحث"), QStringLiteral("Ctrl+Shift+I"),
         QStringLiteral("show_search_statistics"), &MainWindow::show_search_statistics},
        {QT_TR_NOOP("Keyboard Shortcuts"), QStringLiteral("Ctrl+H"),
         QStringLiteral("show_compact_help"), &MainWindow::show_compact_help},
        // F1 is where readers look for help on every desktop.
        {QT_TR_NOOP("Help"), QStringLiteral("Ctrl+Shift+H; F1"), QStringLiteral("show_help_dialog"),
         &MainWindow::show_help_dialog},
        {QT_TR_NOOP("About"), QStringLiteral("Ctrl+I"), QStringLiteral("about_dialog"),
         &MainWindow::about_dialog},
    };
    return table;
}

// The order of the addAction and add_menu calls is the order of the menu. Both checkable actions
// are stored in members because other methods read them later, such as highlighting_enabled().
void MainWindow::setup_menu()
{
    QMenu *menu = menuBar()->addMenu(tr("&Menu"));

    m_theme_action = menu->addAction(tr("Dark Mode"));
    m_theme_action->setObjectName(QStringLiteral("update_theme_style"));
    m_theme_action->setCheckable(true);
    m_theme_action->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    // The entry is the theme's switch: each follows the other, and the window restyles first,
    // before the dialogs that follow the theme.
    m_theme_action->setChecked(m_theme->dark());
    // Connected after the first setChecked, so showing the starting state does not write back to
    // the theme. The two-way link cannot run in circles: QAction emits toggled only when its check
    // really changes, so the setChecked that answers a theme change ends there.
    connect(m_theme_action, &QAction::toggled, m_theme, &Theme::set_dark);
    connect(m_theme, &Theme::changed, m_theme_action, &QAction::setChecked);
    // Qt calls slots in the order they were connected, so a receiver that connects to the theme
    // later is told after the window.
    connect(m_theme, &Theme::changed, this, &MainWindow::update_theme_style);

    m_highlight_action = menu->addAction(tr("Word Highlighting"));
    m_highlight_action->setObjectName(QStringLiteral("toggle_highlighting"));
    m_highlight_action->setCheckable(true);
    // Connected before load_highlight_settings runs below, so a check changed from there would
    // also reach toggle_highlighting.
    connect(m_highlight_action, &QAction::toggled, this, &MainWindow::toggle_highlighting);

    // These calls come before the loop over the table, so what they add to the menu stands above
    // the plain entries.
    m_translation_commands->add_menu(menu);
    m_division_commands->add_juz_menu(menu);
    m_page_switch->add_menu(menu);
    connect(m_translation_commands, &TranslationCommands::shown_changed, this,
            &MainWindow::translation_changed);
    // Shown for 5 seconds instead of the default 3. Passing the window as context ends the
    // connection when the window is destroyed, so the captured pointer is not used after that.
    connect(m_translation_commands, &TranslationCommands::failed, this,
            [this](const QString &message) { showMessage(message, 5000, MessageKind::Error); });

    for (const MenuEntry &entry : menu_table()) {
        if (!entry.function)
            continue;
        QAction *action = menu->addAction(tr(entry.text));
        action->setObjectName(entry.command);
        // The text is split at the semicolons: "Ctrl+Shift+H; F1" gives two separate shortcuts for
        // one action. A comma would instead make one sequence of keys pressed one after the other.
        if (!entry.keys.isEmpty())
            action->setShortcuts(QKeySequence::listFromString(entry.keys));
        // The table's functions take no argument, so Qt drops the checked flag that triggered
        // carries.
        connect(action, &QAction::triggered, this, entry.function);
    }

    QAction *exit = menu->addAction(tr("Exit"));
    exit->setObjectName(QStringLiteral("close"));
    exit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    // The program quits from any of its windows, through the one question about unsaved work;
    // from a modal dialog too, which Qt's shortcuts do not reach.
    exit->setShortcutContext(Qt::ApplicationShortcut);
    auto *quit_key = new ModalQuitKey(exit, this);
    // The menu entry and its key both end in ModalQuitKey::quit; the action is named "close" but
    // is not connected to the window's close().
    connect(exit, &QAction::triggered, quit_key, &ModalQuitKey::quit);

    // Stays after the creation of m_highlight_action, which is null until then.
    load_highlight_settings();
    m_delegate->update_version(get_current_version());
    m_delegate->update_font_size(
        m_settings->get_int(QStringLiteral("resultFontSize"), QuranDelegate::kDefaultFontSize));
    RowPresentation &presentation = m_delegate->presentation();
    // Functions are handed over rather than values, so each call reads the window's state of that
    // moment. They capture the window and must not be called once its members are gone.
    presentation.set_highlight_words([this] { return permanent_highlight_words(); });
    presentation.set_highlighting_on([this] { return highlighting_enabled(); });
    presentation.set_translation_source([this] { return shown_translation(); });
}

// A focused widget may claim a key before these shortcuts by accepting Qt's ShortcutOverride
// event, as Qt's text fields do for typed characters; this matters for plain keys such as Space,
// Backspace and Del.
void MainWindow::setup_shortcuts()
{
    for (const KeyBinding &binding : window_key_table()) {
        if (!binding.function)
            continue;
        // The cast gives both branches of the conditional one type. The owner is also the
        // shortcut's parent and deletes it.
        QWidget *owner = binding.results_list_only ? static_cast<QWidget *>(m_results_view) : this;
        auto *shortcut = new QShortcut(QKeySequence(binding.keys), owner);
        // The key tables name each key's command by this name.
        shortcut->setObjectName(binding.command);
        // The shortcut works wherever the focus is in the owner's window, but Qt skips it while
        // the owner is hidden. So Ctrl+A and Ins, owned by the list, need no focus on the list,
        // yet stop when it is not shown.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, binding.function);
    }
}

namespace {

// Makes the entry of the wanted method current; a change of the method runs the search
// through the combo's own signal.
void choose_method(QComboBox *combo, SearchMethod wanted, bool &switching)
{
    // Set before the index moves, because the combo emits its signal inside setCurrentIndex. A
    // search started there calls search(), which passes on the negated flag, here false, at once;
    // resetting the flag afterwards does not affect it.
    switching = true;
    // Resets the flag on every way out, also when the search throws. Left true, it would make
    // later searches started by Enter count as started by a key.
    const auto done = qScopeGuard([&] { switching = false; });
    const int index = combo->findData(QVariant::fromValue(wanted));
    // findData gives -1 for a method the combo does not list, and setCurrentIndex(-1) would empty
    // the picker. If the method is already current, the index does not change and no search runs.
    if (index >= 0)
        combo->setCurrentIndex(index);
}

} // namespace

// The command name serves only the log line.
void MainWindow::switch_method_by_key(SearchMethod method, const char *command)
{
    // Called from a shortcut's slot, and exceptions must not pass through Qt's event loop, so
    // standard ones end here.
    try {
        choose_method(search_method_combo(), method, m_switching_method_by_key);
        // Runs also when the method was already current, so the key then simply moves the focus to
        // the search field. After an exception it is skipped.
        input_focus();
    } catch (const std::exception &e) {
        // With noquote the line reads like "Error in handle_ctrlw: " followed by the exception's
        // text.
        qWarning().noquote() << "Error in" << QString::fromLatin1(command) + QLatin1Char(':')
                             << e.what();
        // The user sees a general translated message; the cause goes only to the log.
        showMessage(tr("Error changing search mode"), 3000, MessageKind::Error);
    }
}
