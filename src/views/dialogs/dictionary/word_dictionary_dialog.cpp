// The word dictionary: its window, theme, keys and closing. The listing is in
// word_dictionary_dialog_list.cpp, editing and transfer in word_dictionary_dialog_edit.cpp.
#include "views/dialogs/dictionary/word_dictionary_dialog.h"

#include "models/database/disk_full.h"
#include "utils/dictionary_text.h"
#include "views/dialogs/dictionary/definition_highlighter.h"
#include "views/dialogs/dictionary/editor_text.h"
#include "views/dialogs/dictionary/word_dictionary_styles.h"
#include "views/dialogs/dictionary/word_item_delegate.h"
#include "views/deferred_theme.h"
#include "views/user_prompt.h"
#include "views/widgets/line_edit_paste.h"
#include "views/widgets/plain_text_editor.h"
#include "views/widgets/readable_placeholder.h"

#include "utils/theme.h"
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

// Builds the dictionary window and turns theme changes, keys and close requests into calls on the
// listing and editing methods. The constructor sets the style sheet, creates the panes, connects
// their signals and then loads the first page, an order that leaves no widget pointer null when it
// is used. A key is first given a command name by key_command and then run by keyPressEvent, which
// eventFilter also calls for keys the list or the search box would otherwise take. edit_mode,
// current_word_id and unsaved_changes decide which commands act and whether closing asks first.
QPushButton *make_button(const QString &text, QWidget *parent,
                         std::optional<QStyle::StandardPixmap> icon = std::nullopt)
{
    auto *button = new QPushButton(text, parent);
    // Enter belongs to the list (a word is activated) and to the fields, never to a button
    // that happens to be the dialog's default.
    button->setAutoDefault(false);
    // The icon is drawn from the parent's style, so a caller that asks for one must pass a parent;
    // without an icon the parent is not dereferenced here.
    if (icon)
        button->setIcon(parent->style()->standardIcon(*icon));
    return button;
}

} // namespace

WordDictionaryDialog::WordDictionaryDialog(DbManager &db, const Theme *theme, QWidget *parent)
    : QDialog(parent), m_db(db)
{
    is_dark_theme = theme && theme->dark();
    setWindowTitle(tr("قاموس كلمات القرآن"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(false);
    resize(1000, 600);

    m_search_timer = new QTimer(this);
    m_search_timer->setSingleShot(true);
    m_search_timer->setInterval(search_delay_ms);

    // The dialog's own style sheet is in place before its widgets are made: set afterwards,
    // it lost to the main window's dark sheet on widgets already polished with that one.
    setStyleSheet(word_dictionary_styles::dialog(is_dark_theme));
    build_ui();
    connect_widgets();
    if (theme)
        new DeferredTheme(this, theme, [this](bool dark) { handle_theme_change(dark); });

    apply_theme_styles();
    load_words();
    search_input->setFocus();
}

WordDictionaryDialog::~WordDictionaryDialog() = default;

void WordDictionaryDialog::build_ui()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    layout->addWidget(build_header());

    // The splitter inherits the dialog's right-to-left direction, which puts the widget added
    // first, the list pane, on the right.
    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(build_list_pane());
    splitter->addWidget(build_definition_pane());
    // The 1000-pixel window less its two 5-pixel margins leaves 990, which is 290 + 700. QSplitter
    // scales the two numbers in proportion when the room differs, so they act as shares rather
    // than fixed widths.
    splitter->setSizes({290, 700});
    layout->addWidget(splitter, 1);

    status_bar = new QStatusBar(this);
    status_bar->setMaximumHeight(20);
    status_bar->setLayoutDirection(Qt::RightToLeft);
    status_bar->setSizeGripEnabled(false);
    // QStatusBar draws its own messages on the left even when laid out right to left; a label
    // of its own keeps them on the right.
    status_message = new QLabel(status_bar);
    status_bar->addWidget(status_message, 1);
    // Clears the status label when a message has had its time. It is separate from the search
    // timer, so a message and a pending search do not cut each other short.
    m_message_timer = new QTimer(this);
    m_message_timer->setSingleShot(true);
    connect(m_message_timer, &QTimer::timeout, status_message, &QLabel::clear);
    layout->addWidget(status_bar);
}

QWidget *WordDictionaryDialog::build_header()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);

    row->addWidget(new QLabel(tr("بحث:"), header));
    search_input = new QLineEdit(header);
    search_input->setPlaceholderText(tr("ابحث عن كلمة أو تعريف..."));
    search_input->setMinimumWidth(250);
    search_input->setMaximumHeight(50);
    search_input->setClearButtonEnabled(true);
    search_input->installEventFilter(this);
    LineEditPaste::install(search_input);
    ReadablePlaceholder::keep(search_input);
    row->addWidget(search_input);
    row->addStretch();

    title_label = new QLabel(tr("قاموس كلمات القرآن"), header);
    title_label->setMaximumHeight(50);
    row->addWidget(title_label);
    return header;
}

QWidget *WordDictionaryDialog::build_letter_buttons()
{
    // All the letters are always in view: the grid's height is part of the dialog's smallest
    // size, so no letter ever waits behind a scroll bar.
    letter_area = new QWidget(this);
    letter_area->setObjectName(QStringLiteral("letter_area"));
    letter_area->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *grid = new QGridLayout(letter_area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    grid->setAlignment(Qt::AlignTop | Qt::AlignLeading);

    // Every button keeps to the right edge of its cell, so that the letters under the wider
    // "الكل" line up with it.
    // Nine to a row: the 33 buttons fill four rows, and leave the word list its height.
    constexpr int kPerRow = 9;
    const Qt::Alignment cell = Qt::AlignLeading | Qt::AlignVCenter;
    all_button = make_button(tr("الكل"), letter_area);
    all_button->setFixedSize(50, 35);
    // A dynamic property is something a Qt style sheet can select on, which lets these small
    // buttons be styled apart from the dialog's other push buttons. It is set on the "all" button
    // and on the letters alike.
    all_button->setProperty("letter", true);
    grid->addWidget(all_button, 0, 0, cell);
    connect(all_button, &QPushButton::clicked, this, [this] { filter_by_letter({}); });

    const QString letters = dictionary_text::letters();
    // Cell 0 is taken by the "all" button, so the letters start at 1. With nine to a row, position
    // 8 is row 0, column 8; position 9 wraps to row 1, column 0; and the last of 33 buttons,
    // position 32, lands in row 3, column 5.
    int position = 1;
    for (const QChar letter : letters) {
        QPushButton *button = make_button(QString(letter), letter_area);
        button->setFixedSize(35, 35);
        button->setProperty("letter", true);
        button->setToolTip(tr("كلمات تبدأ بـ '%1'").arg(letter));
        grid->addWidget(button, position / kPerRow, position % kPerRow, cell);
        // The letter is captured by value because the loop variable is long gone when the button
        // is clicked.
        connect(button, &QPushButton::clicked, this,
                [this, letter] { filter_by_letter(QString(letter)); });
        letter_buttons.append(button);
        ++position;
    }
    return letter_area;
}

QWidget *WordDictionaryDialog::build_list_pane()
{
    auto *pane = new QWidget(this);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(5, 5, 5, 5);

    auto *filter_label = new QLabel(tr("تصفية سريعة:"), pane);
    QFont bold = filter_label->font();
    bold.setBold(true);
    filter_label->setFont(bold);
    filter_label->setFixedHeight(22);
    layout->addWidget(filter_label);
    layout->addWidget(build_letter_buttons());

    list_count_label = new QLabel(tr("0 كلمة"), pane);
    layout->addWidget(list_count_label);

    word_list = new QListWidget(pane);
    word_list->setLayoutDirection(Qt::RightToLeft);
    // Lets the view measure one row and reuse the result for the others. That holds only while the
    // delegate gives all rows the same height, so a row of varying height would need this turned
    // off.
    word_list->setUniformItemSizes(true);
    // A view does not take ownership of the delegate set on it. The member keeps the pointer so
    // that apply_theme_styles can switch its colours later.
    delegate = new WordItemDelegate(is_dark_theme, word_list);
    word_list->setItemDelegate(delegate);
    word_list->installEventFilter(this);
    // However small the dialog is made, two words still show under the letters.
    word_list->setMinimumHeight(2 * WordItemDelegate::row_height + 2 * word_list->frameWidth());
    layout->addWidget(word_list, 1);

    auto *edit_row = new QHBoxLayout;
    delete_button = make_button(tr("حذف"), pane, QStyle::SP_TrashIcon);
    // No word is shown yet, so there is nothing to delete. set_edit_mode turns the button on when
    // it finds a shown word outside edit mode.
    delete_button->setEnabled(false);
    edit_row->addWidget(delete_button);
    edit_row->addStretch();
    add_button = make_button(tr("إضافة كلمة"), pane, QStyle::SP_FileDialogNewFolder);
    edit_row->addWidget(add_button);
    layout->addLayout(edit_row);

    auto *paging_row = new QHBoxLayout;
    next_button = make_button(tr("التالي ▶"), pane);
    paging_row->addWidget(next_button);
    page_label = new QLabel(pane);
    page_label->setAlignment(Qt::AlignCenter);
    paging_row->addWidget(page_label, 1);
    prev_button = make_button(tr("◀ السابق"), pane);
    prev_button->setEnabled(false);
    paging_row->addWidget(prev_button);
    layout->addLayout(paging_row);

    auto *transfer_row = new QHBoxLayout;
    export_button = make_button(tr("تصدير CSV"), pane, QStyle::SP_ArrowUp);
    transfer_row->addWidget(export_button);
    import_button = make_button(tr("استيراد CSV"), pane, QStyle::SP_ArrowDown);
    transfer_row->addWidget(import_button);
    layout->addLayout(transfer_row);
    return pane;
}

QWidget *WordDictionaryDialog::build_definition_pane()
{
    auto *pane = new QWidget(this);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(5, 5, 5, 5);

    auto *word_row = new QHBoxLayout;
    word_label = new QLabel(pane);
    word_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    word_row->addWidget(word_label);
    word_row->addStretch();
    timestamp_label = new QLabel(pane);
    word_row->addWidget(timestamp_label);
    layout->addLayout(word_row);

    definition_edit = new PlainTextEditor(pane);
    definition_edit->setReadOnly(true);
    definition_edit->setPlaceholderText(tr("اختر كلمة لعرض تعريفها..."));
    definition_edit->setLayoutDirection(Qt::LeftToRight);
    ReadablePlaceholder::keep(definition_edit);
    definition_edit->installEventFilter(this);
    highlighter = new DefinitionHighlighter(definition_edit->document(), is_dark_theme);
    layout->addWidget(definition_edit, 1);

    auto *button_row = new QHBoxLayout;
    copy_button = make_button(tr("نسخ"), pane, QStyle::SP_FileDialogDetailedView);
    copy_button->setEnabled(false);
    button_row->addWidget(copy_button);
    close_button = make_button(tr("إغلاق"), pane, QStyle::SP_DialogCloseButton);
    close_button->setFixedSize(80, 30);
    close_button->setToolTip(tr("إغلاق النافذة"));
    button_row->addWidget(close_button);
    cancel_button = make_button(tr("إلغاء"), pane, QStyle::SP_DialogCancelButton);
    cancel_button->hide();
    button_row->addWidget(cancel_button);
    save_button = make_button(tr("حفظ"), pane, QStyle::SP_DialogSaveButton);
    save_button->hide();
    button_row->addWidget(save_button);
    edit_button = make_button(tr("تعديل التعريف"), pane, QStyle::SP_FileIcon);
    edit_button->setEnabled(false);
    button_row->addWidget(edit_button);
    button_row->addStretch();
    layout->addLayout(button_row);
    return pane;
}

void WordDictionaryDialog::connect_widgets()
{
    connect(search_input, &QLineEdit::textChanged, this, &WordDictionaryDialog::on_search_changed);
    connect(m_search_timer, &QTimer::timeout, this, &WordDictionaryDialog::load_words);
    connect(word_list, &QListWidget::itemClicked, this, &WordDictionaryDialog::on_word_selected);
    // The shown word follows the current row, however it moved (a click, the arrows, Home),
    // so that F2, Del and Ctrl+C act on the highlighted word. A list emptied for a new page
    // leaves the shown word as it was.
    connect(word_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item && !edit_mode)
            on_word_selected(item);
    });
    connect(word_list, &QListWidget::itemActivated, this, &WordDictionaryDialog::activate_row);
    connect(prev_button, &QPushButton::clicked, this, &WordDictionaryDialog::prev_page);
    connect(next_button, &QPushButton::clicked, this, &WordDictionaryDialog::next_page);
    connect(add_button, &QPushButton::clicked, this, &WordDictionaryDialog::add_new_word);
    connect(delete_button, &QPushButton::clicked, this, &WordDictionaryDialog::delete_word);
    connect(import_button, &QPushButton::clicked, this, &WordDictionaryDialog::import_words);
    connect(export_button, &QPushButton::clicked, this, &WordDictionaryDialog::export_words);
    connect(copy_button, &QPushButton::clicked, this, &WordDictionaryDialog::copy_definition);
    connect(close_button, &QPushButton::clicked, this, &QWidget::close);
    connect(cancel_button, &QPushButton::clicked, this, &WordDictionaryDialog::cancel_edit);
    connect(save_button, &QPushButton::clicked, this, &WordDictionaryDialog::save_word);
    connect(edit_button, &QPushButton::clicked, this, &WordDictionaryDialog::toggle_edit_mode);
    connect(definition_edit, &QPlainTextEdit::textChanged, this,
            &WordDictionaryDialog::on_definition_changed);
    // From the search box Tab reaches the words before the 33 letter buttons.
    setTabOrder(search_input, word_list);
}

// Both original_definition and the text compared with it come from here. Mixing in toPlainText()
// would make a definition with a no-break space look changed when nothing was typed.
QString WordDictionaryDialog::definition_text() const
{
    return exact_plain_text(definition_edit->document());
}

void WordDictionaryDialog::align_text_right()
{
    const auto labels = findChildren<QLabel *>();
    for (QLabel *label : labels) {
        // The page label keeps the centring it was given in build_list_pane. The search for labels
        // goes through all nested children, so the header, pane and status labels are all reached.
        if (label != page_label)
            label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    }
    search_input->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    // The option is copied, changed and set back, so that its other settings, such as wrapping,
    // survive. AlignAbsolute is needed here and above because Qt otherwise mirrors AlignRight to
    // the left in right-to-left layouts.
    QTextOption option = definition_edit->document()->defaultTextOption();
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    definition_edit->document()->setDefaultTextOption(option);
}

// Brings all themed parts in line with is_dark_theme and with the editor's read-only flag. Both
// must be up to date before the call, which is why save_word and drop_edit lock the editor first.
void WordDictionaryDialog::apply_theme_styles()
{
    align_text_right();
    setStyleSheet(word_dictionary_styles::dialog(is_dark_theme));
    definition_edit->setStyleSheet(
        word_dictionary_styles::definition_editor(is_dark_theme, definition_edit->isReadOnly()));
    title_label->setStyleSheet(word_dictionary_styles::title_label(is_dark_theme));
    word_label->setStyleSheet(word_dictionary_styles::word_label(is_dark_theme));
    timestamp_label->setStyleSheet(word_dictionary_styles::timestamp_label(is_dark_theme));
    delegate->set_dark_theme(is_dark_theme);
    // Item views paint on their viewport, so that is the widget to refresh for the rows to appear
    // in the delegate's new colours.
    word_list->viewport()->update();
    highlighter->set_dark_theme(is_dark_theme);
}

// Touches the editor's sheet alone. It replaces the one apply_theme_styles gave, and stays until
// that method runs again at the end of the edit.
void WordDictionaryDialog::apply_editing_look()
{
    definition_edit->setStyleSheet(word_dictionary_styles::definition_editing(is_dark_theme));
}

// The flag is stored first because apply_theme_styles reads the member and takes no argument.
void WordDictionaryDialog::handle_theme_change(bool dark)
{
    is_dark_theme = dark;
    apply_theme_styles();
}

void WordDictionaryDialog::show_message(const QString &text, int timeout_ms)
{
    status_message->setText(text);
    // Restarting gives the newest message its full time: if one arrives 2 seconds into a 3-second
    // message, it stays for 3 seconds of its own and is not cleared after the remaining one.
    m_message_timer->start(timeout_ms);
}

// The log receives the exception's own text, while the reader sees the detail from
// store_error_detail, which is handed the Arabic wording for a full disk.
void WordDictionaryDialog::report_store_error(const QString &what, const std::exception &error)
{
    const QString detail = store_error_detail(error, disk_full_text_arabic());
    qWarning().noquote() << what << error.what();
    UserPrompt::warning(this, tr("خطأ"), what + QLatin1Char('\n') + detail);
}

// Names a command without running it, judging by focus, modifiers and edit_mode. A name does not
// promise an action: Ctrl+F gives "focus_search" during an edit too, and keyPressEvent then does
// nothing with it. Ctrl letters are tried first, then Enter and Escape with or without Ctrl, and
// last the plain keys.
QString WordDictionaryDialog::key_command(QObject *focus, const QKeyEvent &key) const
{
    const bool ctrl = key.modifiers().testFlag(Qt::ControlModifier);
    if (ctrl) {
        switch (key.key()) {
        case Qt::Key_F:
            return QStringLiteral("focus_search");
        case Qt::Key_N:
            return QStringLiteral("add_new_word");
        case Qt::Key_S:
            return QStringLiteral("save_word");
        case Qt::Key_C:
            return QStringLiteral("copy_definition");
        default:
            break;
        }
    }
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter in the search box activates the list's current row, as Enter on the row does.
        return !edit_mode && (focus == word_list || focus == search_input)
            ? QStringLiteral("activate_row")
            : QString();
    case Qt::Key_Escape:
        return QStringLiteral("cancel_edit_or_close");
    default:
        break;
    }
    // During an edit Delete, F2 and the arrows belong to the text. With Ctrl held they are left
    // alone as well, so Ctrl+Delete does not delete a word.
    if (edit_mode || ctrl)
        return {};
    switch (key.key()) {
    case Qt::Key_Delete:
        return QStringLiteral("delete_word");
    case Qt::Key_F2:
        return QStringLiteral("edit_definition");
    case Qt::Key_Up:
    case Qt::Key_Down:
        return QStringLiteral("move_in_list");
    default:
        return {};
    }
}

// Receives the keys the focused widget did not take, along with those eventFilter forwards. A key
// that has a command ends here even when the current state forbids the action; only unnamed keys
// go on to QDialog.
void WordDictionaryDialog::keyPressEvent(QKeyEvent *event)
{
    const QString command = key_command(focusWidget(), *event);
    if (command.isEmpty()) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (command == u"focus_search") {
        if (!edit_mode) {
            search_input->setFocus(Qt::ShortcutFocusReason);
            search_input->selectAll();
        }
    } else if (command == u"add_new_word") {
        if (!edit_mode)
            add_new_word();
    } else if (command == u"save_word") {
        if (edit_mode)
            save_word();
    } else if (command == u"copy_definition") {
        if (!edit_mode && current_word_id)
            copy_definition();
    } else if (command == u"activate_row") {
        activate_row(word_list->currentItem());
    } else if (command == u"cancel_edit_or_close") {
        // Escape works in two steps: the first press ends the edit, asking if the text has
        // changed, and a second one closes the dialog.
        if (edit_mode)
            cancel_edit();
        else
            close();
    } else if (command == u"delete_word") {
        if (current_word_id)
            delete_word();
    } else if (command == u"edit_definition") {
        if (current_word_id)
            toggle_edit_mode();
    } else if (command == u"move_in_list") {
        // Row numbers grow downwards, so Up is -1 and Down is +1.
        move_current_row(event->key() == Qt::Key_Up ? -1 : +1);
    }
}

bool WordDictionaryDialog::eventFilter(QObject *watched, QEvent *event)
{
    // In the definition view (where the focus lands after saving) Ctrl+C copies the shown word
    // with its definition too, unless part of the text is selected there to be copied alone.
    if (event->type() == QEvent::KeyPress && watched == definition_edit && !edit_mode) {
        auto *key_event = static_cast<QKeyEvent *>(event);
        if (key_command(watched, *key_event) == u"copy_definition"
            && !definition_edit->textCursor().hasSelection()) {
            keyPressEvent(key_event);
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && (watched == word_list || watched == search_input)) {
        auto *key_event = static_cast<QKeyEvent *>(event);
        const QString command = key_command(watched, *key_event);
        // The list would copy its current row's word on Ctrl+C, and the search box nothing
        // when nothing is selected in it; in this dialog the key copies the shown word with
        // its definition. The search box keeps the key while it has selected text to copy.
        const bool copy = command == u"copy_definition"
            && (watched == word_list || !search_input->hasSelectedText());
        // Enter on a row puts its word into the main window's search field.
        const bool activate = command == u"activate_row" && watched == word_list;
        if (copy || activate) {
            keyPressEvent(key_event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog's own reject() hides the dialog without a close event, so may_close would not be asked.
// In turn closeEvent must not call QDialog's version, which calls reject() and would lead back
// here.
void WordDictionaryDialog::reject()
{
    // Escape and the window's close button go through the questions of closing.
    close();
}

void WordDictionaryDialog::closeEvent(QCloseEvent *event)
{
    if (may_close())
        event->accept();
    else
        event->ignore();
}

// Outside edit mode there is nothing to ask. With changed text the choices are save, discard or
// stay; with an open but unchanged edit a plain yes or no, where No is the default so that a hasty
// Enter keeps the dialog open.
bool WordDictionaryDialog::may_close()
{
    if (!edit_mode)
        return true;
    if (unsaved_changes) {
        const QMessageBox::StandardButton answer = UserPrompt::question(
            this, tr("تعديل غير محفوظ"), tr("لديك تعديلات غير محفوظة. هل تريد حفظها قبل المغادرة؟"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        if (answer == QMessageBox::Cancel)
            return false;
        if (answer == QMessageBox::Save) {
            // save_word returns false both for an empty definition and for a store failure. The
            // text read here tells them apart: blank text means a refusal, anything else a
            // failure. It is read before pending events are processed, so they cannot change the
            // answer.
            const QString before = definition_text();
            const bool saved = save_word();
            QApplication::processEvents();
            // A refused empty definition closes all the same, still in edit mode; a store
            // failure keeps the dialog open so that the edited text is not hidden unsaved.
            if (!saved && !before.trimmed().isEmpty())
                return false;
        }
        return true;
    }
    return UserPrompt::question(this, tr("خروج من وضع التعديل"),
                                tr("أنت في وضع التعديل. هل تريد الخروج دون حفظ؟"),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}
