// The course manager's layout: the navigation row, the entry list beside the preview pane, the
// two wrapping button rows and the status bar, and the connections between them.
#include "views/dialogs/courses/course_manager_dialog.h"

#include "controllers/app_services.h"
#include "models/courses/course_entry_model.h"
#include "utils/theme.h"
#include "views/dialogs/courses/course_item_delegate.h"
#include "views/dialogs/courses/flow_layout.h"
#include "views/widgets/line_edit_paste.h"
#include "views/widgets/plain_text_editor.h"
#include "views/widgets/readable_placeholder.h"
#include "views/widgets/sliced_text_fill.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

namespace {

// Set on the row widget, this sheet reaches the buttons and check boxes inside it, so both button
// rows look alike without styling each control.
const QString kButtonRowStyle = QStringLiteral(
    "QPushButton { padding: 2px 5px; margin: 1px; font-size: 12px; min-height: 22px; }"
    "QCheckBox { spacing: 4px; font-size: 12px; }");

// Creates the button without a parent; adding it to the layout hands it to the widget that layout
// is installed on. The layout must therefore already belong to its row, as it does in both
// callers.
QPushButton *row_button(const QString &text, QLayout *layout)
{
    auto *button = new QPushButton(text);
    // No button of this dialog may take Enter from the title field or the lists.
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

} // namespace

// Creates the widgets that connect_signals later dereferences, so it has to run first. Nothing
// built here is connected yet, which lets initial states be set without running the dialog's
// handlers.
void CourseManagerDialog::build_layout()
{
    auto *layout = new QVBoxLayout(this);

    auto *navigation = new QHBoxLayout;
    prev_button = new QPushButton(QStringLiteral("←"), this);
    prev_button->setFixedSize(25, 25);
    prev_button->setAutoDefault(false);
    course_combo = new QComboBox(this);
    course_combo->setEditable(false);
    course_combo->setMinimumWidth(200);
    course_combo->setMaxVisibleItems(10);
    // A plain list rather than a menu, so that the visible count and the height hold.
    course_combo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    // The popup is bounded twice, by ten items and by 300 pixels, and the tighter bound wins when
    // rows are tall.
    course_combo->view()->setMaximumHeight(300);
    next_button = new QPushButton(QStringLiteral("→"), this);
    next_button->setFixedSize(25, 25);
    next_button->setAutoDefault(false);
    navigation->addWidget(prev_button);
    navigation->addWidget(course_combo, 1);
    navigation->addWidget(next_button);
    layout->addLayout(navigation);

    splitter = new QSplitter(Qt::Horizontal, this);
    auto *left = new QWidget(splitter);
    auto *left_layout = new QVBoxLayout(left);
    left_layout->setContentsMargins(0, 0, 0, 0);
    title_edit = new QLineEdit(left);
    title_edit->setPlaceholderText(tr("Course Title"));
    LineEditPaste::install(title_edit);
    left_layout->addWidget(title_edit);

    model = new CourseEntryModel(this);
    course_list = new QListView(left);
    // The view gets its selection model from this call. connect_signals attaches to that object,
    // so setting another model later would silently drop the current-row connection.
    course_list->setModel(model);
    course_list->setSelectionMode(QAbstractItemView::SingleSelection);
    course_list->setDragDropMode(QAbstractItemView::InternalMove);
    course_list->setDefaultDropAction(Qt::MoveAction);
    course_list->setDropIndicatorShown(true);
    // With inline editing off, a double click is left to activate_entry, and note text changes
    // through the preview pane.
    course_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    course_list->setLayoutDirection(Qt::RightToLeft);
    // Rows are measured in the list's width, so a narrower list gives taller rows.
    course_list->setResizeMode(QListView::Adjust);
    course_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    course_list->setFont(QFont(QStringLiteral("Amiri"), 14));
    course_list->setStyleSheet(
        QStringLiteral("QListView { padding-right: 10px; }"
                       "QListView::item { padding: 4px; border-bottom: 1px solid #DDD; }"));
    // The view does not take ownership of a delegate, so the dialog is its parent. The theme
    // passed on may be null, as the check in connect_signals allows for.
    delegate = new CourseItemDelegate(this, search_engine, services.theme);
    course_list->setItemDelegate(delegate);
    left_layout->addWidget(course_list);

    preview = new PlainTextEditor(splitter);
    // Read-only is the resting state: start_note_edit lifts it and leave_edit puts it back. It
    // stops typing only; code can still fill the pane.
    preview->setReadOnly(true);
    ReadablePlaceholder::keep(preview);
    m_preview_fill = new SlicedTextFill(preview);
    preview->setFont(QFont(QStringLiteral("Amiri"), 14));
    preview->document()->setDocumentMargin(10);
    // Verses and notes are Arabic: their lines start at the right edge. (A plain text pane set
    // right to left as a widget aligns its lines to the left; the text option does it right.)
    QTextOption lines = preview->document()->defaultTextOption();
    lines.setTextDirection(Qt::RightToLeft);
    lines.setAlignment(Qt::AlignRight);
    // The option was changed in a copy, so it must be handed back. It belongs to the document and
    // thus holds for every text set later, unless the document itself is replaced.
    preview->document()->setDefaultTextOption(lines);

    // Both panes are already children of the splitter, and adding them again moves each to the
    // end. The order of these two calls fixes the list side as index 0 and the preview as index 1,
    // which the stretch factors and sizes below rely on.
    splitter->addWidget(left);
    splitter->addWidget(preview);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);
    // Uses the dialog's width at this moment, so a size given to the dialog beforehand counts:
    // 1000 pixels give 250 for the list and 750 for the preview. The stretch factors matter when
    // the splitter is resized afterwards.
    splitter->setSizes({width() / 4, width() * 3 / 4});
    layout->addWidget(splitter, 1);

    entry_buttons = build_entry_buttons();
    dialog_buttons = build_dialog_buttons();
    layout->addWidget(entry_buttons);
    layout->addWidget(dialog_buttons);

    status_bar = new QStatusBar(this);
    status_bar->setSizeGripEnabled(false);
    status_bar->setMaximumHeight(20);
    layout->addWidget(status_bar);

    // A scrolling view gets key events itself but mouse and drop events through its viewport, so
    // the list is watched at both. The casts give the braced list one common element type.
    for (QObject *watched :
         {static_cast<QObject *>(course_list), static_cast<QObject *>(course_list->viewport()),
          static_cast<QObject *>(preview), static_cast<QObject *>(course_combo)})
        watched->installEventFilter(this);
}

QWidget *CourseManagerDialog::build_entry_buttons()
{
    auto *row = new QWidget(this);
    row->setStyleSheet(kButtonRowStyle);
    auto *flow = new FlowLayout(row, 2, 4);
    add_note_button = row_button(tr("Add Note"), flow);
    remove_button = row_button(tr("Remove"), flow);
    move_up_button = row_button(tr("Move Up"), flow);
    move_down_button = row_button(tr("Move Down"), flow);
    edit_note_button = row_button(tr("Edit Note"), flow);
    // Starts disabled because no entry is current yet; start_note_edit also returns at once for a
    // row that is not a note.
    edit_note_button->setEnabled(false);
    auto_play_check = new QCheckBox(tr("Auto-Play"));
    flow->addWidget(auto_play_check);
    preview_check = new QCheckBox(tr("Preview"));
    preview_check->setChecked(true);
    flow->addWidget(preview_check);
    save_note_button = row_button(tr("Save Note"), flow);
    cancel_note_button = row_button(tr("Cancel"), flow);
    // Save Note and Cancel stay hidden until set_edit_controls(true) shows them and hides Edit
    // Note; leaving the edit swaps them back.
    save_note_button->hide();
    cancel_note_button->hide();
    // A fixed height overrides what the layout asks for, so wrapped buttons make the row taller
    // only if this height is set anew.
    row->setFixedHeight(kRowHeight);
    return row;
}

QWidget *CourseManagerDialog::build_dialog_buttons()
{
    auto *row = new QWidget(this);
    row->setStyleSheet(kButtonRowStyle);
    auto *flow = new FlowLayout(row, 2, 4);
    save_button = row_button(tr("Save"), flow);
    open_button = row_button(tr("Open"), flow);
    print_button = row_button(tr("Print"), flow);
    delete_button = row_button(tr("Delete"), flow);
    refresh_button = row_button(tr("Refresh"), flow);
    close_button = row_button(tr("Close"), flow);
    row->setFixedHeight(kRowHeight);
    return row;
}

// Needs the widgets from build_layout and must run once: a second run would double the
// connections, and one click on Move Up would move the entry twice.
void CourseManagerDialog::connect_signals()
{
    if (const Theme *theme = services.theme) {
        // Re-polishing makes the list take up its style again, and the rows are painted on the
        // viewport, so that is what needs the repaint.
        connect(theme, &Theme::changed, this, [this] {
            course_list->style()->unpolish(course_list);
            course_list->style()->polish(course_list);
            course_list->viewport()->update();
        });
    }
    connect(prev_button, &QPushButton::clicked, this, [this] { navigate(true); });
    connect(next_button, &QPushButton::clicked, this, [this] { navigate(false); });
    connect(course_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CourseManagerDialog::on_course_chosen);
    // textChanged also fires when code sets the title, so reload_after_restore blocks the field's
    // signals while clearing it.
    connect(title_edit, &QLineEdit::textChanged, this, &CourseManagerDialog::on_title_edited);

    // Edits, insertions, removals and moves all lead to the same check. A model reset is not among
    // these signals; restore_recovered_work requests the check itself after set_entries.
    connect(model, &QAbstractItemModel::dataChanged, this,
            &CourseManagerDialog::request_change_check);
    connect(model, &QAbstractItemModel::rowsInserted, this,
            &CourseManagerDialog::request_change_check);
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            &CourseManagerDialog::request_change_check);
    connect(model, &QAbstractItemModel::rowsMoved, this,
            &CourseManagerDialog::request_change_check);
    connect(course_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { on_current_row_changed(current); });
    connect(course_list, &QAbstractItemView::doubleClicked, this,
            &CourseManagerDialog::activate_entry);
    // Fires for code as well as typing, and the handler writes the text into the current or edited
    // note. Code that merely displays text must set m_filling_preview or block signals, whereas
    // start_note_edit relies on this path to put recovered text into the list.
    connect(preview, &QPlainTextEdit::textChanged, this,
            &CourseManagerDialog::on_preview_text_changed);

    connect(add_note_button, &QPushButton::clicked, this, &CourseManagerDialog::add_note);
    connect(remove_button, &QPushButton::clicked, this, &CourseManagerDialog::remove_entry);
    connect(move_up_button, &QPushButton::clicked, this, [this] { move_entry(-1); });
    connect(move_down_button, &QPushButton::clicked, this, [this] { move_entry(+1); });
    connect(edit_note_button, &QPushButton::clicked, this, &CourseManagerDialog::start_note_edit);
    connect(preview_check, &QCheckBox::toggled, this, &CourseManagerDialog::on_preview_toggled);
    connect(save_note_button, &QPushButton::clicked, this, &CourseManagerDialog::save_note);
    connect(cancel_note_button, &QPushButton::clicked, this,
            &CourseManagerDialog::cancel_note_edit);

    connect(save_button, &QPushButton::clicked, this, [this] { save_course(); });
    connect(open_button, &QPushButton::clicked, this, &CourseManagerDialog::open_course);
    connect(print_button, &QPushButton::clicked, this, &CourseManagerDialog::print_course);
    connect(delete_button, &QPushButton::clicked, this, &CourseManagerDialog::delete_course);
    connect(refresh_button, &QPushButton::clicked, this, &CourseManagerDialog::refresh_course);
    // Hiding rather than closing sends no close event and keeps the dialog with its list and any
    // unsaved changes. During a note edit the button is disabled by set_edit_controls.
    connect(close_button, &QPushButton::clicked, this, &QWidget::hide);
}
