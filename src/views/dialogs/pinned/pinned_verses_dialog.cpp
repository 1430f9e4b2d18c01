/*
 * Shows pinned groups beside the verses of the selected one and lets the user edit both. Group
 * edits (create, rename, delete, set active) go to the store at once, while verse removals and
 * moves change the list right away and wait in pending_changes until they are saved. Selecting a
 * group row runs group_selected and then load_verses, which fills verse_list and verse_items in
 * step, so that a row number means the same verse in both. A successful load of groups or verses
 * drops the waiting changes, so code that must keep them has to write them or check for them
 * first.
 */
#include "views/dialogs/pinned/pinned_verses_dialog.h"

#include "models/database/db_error.h"
#include "models/database/db_manager.h"
#include "models/database/db_row_gone.h"
#include "models/pinned_verse_text.h"
#include "views/user_prompt.h"

#include <QDebug>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

// Used for the group names and the buttons as well as for the verses.
const QString kVerseFont = QStringLiteral("Amiri");
const QString kActiveColor = QStringLiteral("#1E88E5");

// Takes the message a DbError carries as a QString; other exceptions offer only the bytes of
// what(), which are read as UTF-8.
QString error_text(const std::exception &e)
{
    if (const auto *db_error = dynamic_cast<const DbError *>(&e))
        return db_error->message();
    return QString::fromUtf8(e.what());
}

QLabel *pane_label(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px;"));
    return label;
}

} // namespace

PinnedVersesDialog::PinnedVersesDialog(DbManager &db, const SearchEngine &engine, QWidget *parent)
    : QDialog(parent), m_db(db), m_engine(engine)
{
    setWindowTitle(tr("الآيات المثبتة - المجموعات"));
    resize(900, 600);
    setModal(false);
    setLayoutDirection(Qt::RightToLeft);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(build_groups_pane());
    splitter->addWidget(build_verses_pane());
    splitter->setSizes({250, 650});
    layout->addWidget(splitter);

    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->setFont(QFont(kVerseFont, 12));
    // Set on the box itself because it would otherwise inherit the right-to-left direction of the
    // dialog.
    box->setLayoutDirection(Qt::LeftToRight);
    // Neither writes nor drops the pending changes: both only hide the dialog.
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);

    // Comes last because it fills lists that the two panes create, and relies on their
    // connections: selecting the active group here is what loads its verses.
    load_groups();
}

QPushButton *PinnedVersesDialog::make_button(const QString &text)
{
    auto *button = new QPushButton(text, this);
    button->setFont(QFont(kVerseFont, 12));
    button->setMinimumHeight(40);
    return button;
}

QWidget *PinnedVersesDialog::build_groups_pane()
{
    auto *pane = new QWidget(this);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(pane_label(tr("المجموعات:"), pane));

    group_list = new QListWidget(pane);
    group_list->setFont(QFont(kVerseFont, 14));
    group_list->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(group_list);

    auto *row = new QHBoxLayout;
    new_button = make_button(tr("جديد"));
    delete_button = make_button(tr("حذف"));
    row->addWidget(new_button);
    row->addWidget(delete_button);
    layout->addLayout(row);
    set_default_button = make_button(tr("Set Default"));
    layout->addWidget(set_default_button);

    // The dialog sees the keys of this list before the list does, which lets eventFilter give
    // Enter and F2 their own meaning.
    group_list->installEventFilter(this);
    connect(group_list, &QListWidget::itemSelectionChanged, this,
            &PinnedVersesDialog::group_selected);
    connect(group_list, &QListWidget::itemDoubleClicked, this,
            &PinnedVersesDialog::edit_group_name);
    connect(new_button, &QPushButton::clicked, this, &PinnedVersesDialog::new_group);
    connect(delete_button, &QPushButton::clicked, this, &PinnedVersesDialog::delete_group);
    connect(set_default_button, &QPushButton::clicked, this, &PinnedVersesDialog::set_active_group);
    return pane;
}

QWidget *PinnedVersesDialog::build_verses_pane()
{
    auto *pane = new QWidget(this);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(pane_label(tr("الآيات:"), pane));

    verse_list = new QListWidget(pane);
    verse_list->setFont(QFont(kVerseFont, 14));
    verse_list->setWordWrap(true);
    // Each wrapped verse is shaped to be measured; the list lays them out a few at a time, so a
    // group of a hundred long verses shows its first ones at once.
    verse_list->setLayoutMode(QListView::Batched);
    verse_list->setBatchSize(20);
    // Long verses wrap over several lines; a faint rule shows where one ends, on either theme.
    verse_list->setStyleSheet(QStringLiteral(
        "QListWidget::item { border-bottom: 1px solid rgba(128, 128, 128, 90); padding: 3px; }"
        "QListWidget::item:selected { background: palette(highlight);"
        " color: palette(highlighted-text); }"));
    // Several verses can be removed in one go, while the move buttons act on the current row
    // alone.
    verse_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(verse_list);

    auto *row = new QHBoxLayout;
    remove_verse_button = make_button(tr("إزالة الآية المحددة"));
    move_up_button = make_button(tr("Move Up"));
    move_down_button = make_button(tr("Move Down"));
    save_button = make_button(tr("Save Changes"));
    for (QPushButton *button : {remove_verse_button, move_up_button, move_down_button, save_button})
        row->addWidget(button);
    layout->addLayout(row);

    verse_list->installEventFilter(this);
    connect(verse_list, &QListWidget::itemDoubleClicked, this,
            &PinnedVersesDialog::verse_double_clicked);
    connect(remove_verse_button, &QPushButton::clicked, this,
            &PinnedVersesDialog::remove_selected_verse);
    connect(move_up_button, &QPushButton::clicked, this, &PinnedVersesDialog::move_verse_up);
    connect(move_down_button, &QPushButton::clicked, this, &PinnedVersesDialog::move_verse_down);
    connect(save_button, &QPushButton::clicked, this, &PinnedVersesDialog::save_changes);
    return pane;
}

// ---------------------------------------------------------------------------------------------
// Groups

void PinnedVersesDialog::load_groups()
{
    // Both reads finish before any widget is touched, so a failure in either leaves the old list,
    // its selection and the waiting changes as they were.
    PinnedGroupRecords groups;
    std::optional<qint64> active;
    try {
        groups = m_db.get_pinned_groups();
        active = m_db.get_active_group_id();
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error loading pinned groups:" << e.what();
        showMessage(tr("خطأ في تحميل المجموعات: %1").arg(error_text(e)));
        return;
    }

    // A reload drops what was not saved, also when no group is selected again afterwards.
    pending_changes.clear();
    // Emptying the list can itself report a selection change; group_selected then finds nothing
    // selected and returns, so the verse list is not touched by it.
    group_list->clear();
    QListWidgetItem *active_item = nullptr;
    for (const PinnedGroupRecord &group : qAsConst(groups)) {
        auto *item = new QListWidgetItem(group.name, group_list);
        item->setData(Qt::UserRole, group.id);
        // A font set on an item replaces the one of the list, so family and size are given again
        // here and only the weight differs for the active group.
        QFont font(kVerseFont, 14);
        if (active && group.id == *active) {
            font.setBold(true);
            item->setForeground(QColor(kActiveColor));
            active_item = item;
        }
        item->setFont(font);
    }
    // Done after the loop, when the list is complete. It triggers group_selected, which loads the
    // verses of the active group. Without an active group nothing is selected and the verse list
    // keeps its rows.
    if (active_item)
        group_list->setCurrentItem(active_item);
}

std::optional<qint64> PinnedVersesDialog::selected_group_id() const
{
    const QList<QListWidgetItem *> selected = group_list->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    return selected.first()->data(Qt::UserRole).toLongLong();
}

void PinnedVersesDialog::group_selected()
{
    const std::optional<qint64> group_id = selected_group_id();
    if (!group_id)
        return;
    load_verses(*group_id);
}

void PinnedVersesDialog::load_verses(qint64 group_id)
{
    // Read into a local first: when the store throws, the listed verses, current_group_id and the
    // waiting changes all stay as they are.
    PinnedVerseRecords verses;
    try {
        verses = m_db.get_pinned_verses_by_group_ordered(group_id);
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error loading pinned verses:" << e.what();
        showMessage(tr("خطأ في تحميل الآيات: %1").arg(error_text(e)));
        return;
    }
    current_group_id = group_id;
    // Waiting changes belong to the group that was listed until now, and the rows read from the
    // store do not contain them. Moving to another group therefore drops what was not saved.
    pending_changes.clear();
    verse_list->clear();
    verse_items.clear();
    verse_items.reserve(verses.size());
    for (const PinnedVerseRecord &verse : qAsConst(verses)) {
        // Created without a parent; addItem below hands it to the list, which then owns it.
        auto *item = new QListWidgetItem(pinned_verse_text(m_engine, verse.surah, verse.ayah));
        // verse_double_clicked reads surah and ayah back from this map. A verse stored without a
        // position gets 0 here.
        item->setData(Qt::UserRole,
                      QVariantMap{{QStringLiteral("surah"), verse.surah},
                                  {QStringLiteral("ayah"), verse.ayah},
                                  {QStringLiteral("timestamp"), verse.timestamp},
                                  {QStringLiteral("position"), verse.position.value_or(0)}});
        verse_list->addItem(item);
        verse_items.append(qMakePair(verse.surah, verse.ayah));
    }
}

void PinnedVersesDialog::new_group()
{
    const std::optional<QString> name
        = UserPrompt::get_text(this, tr("مجموعة جديدة"), tr("اسم المجموعة:"));
    // Covers a cancelled prompt and a name of blanks only. Trimming serves just this test; the
    // store receives the name as typed.
    if (!name || name->trimmed().isEmpty())
        return;
    try {
        // A taken name creates nothing and says nothing.
        if (m_db.create_pinned_group(*name))
            load_groups();
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error creating pinned group:" << e.what();
        showMessage(tr("خطأ في إنشاء المجموعة: %1").arg(error_text(e)));
    }
}

void PinnedVersesDialog::edit_group_name(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString current = item->text();
    const std::optional<QString> name
        = UserPrompt::get_text(this, tr("تعديل اسم المجموعة"), tr("الاسم الجديد:"), current);
    // An unchanged name ends here too, without a write or a message.
    if (!name || name->trimmed().isEmpty() || *name == current)
        return;
    try {
        // A false result means the name was not changed, and the item keeps its old text without a
        // message.
        if (!m_db.rename_pinned_group(item->data(Qt::UserRole).toLongLong(), *name))
            return;
    } catch (const DbRowGone &) {
        // Handlers are tried in order, so this one has to stand before the general one for a
        // vanished group to get its own answer, a fresh list instead of an error text.
        group_gone();
        return;
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error renaming pinned group:" << e.what();
        showMessage(tr("خطأ في تعديل الاسم: %1").arg(error_text(e)));
        return;
    }
    // Only the text of this row changes. Reloading the groups instead would drop waiting verse
    // changes and move the selection to the active group.
    item->setText(*name);
    showMessage(tr("تم تعديل الاسم إلى '%1'").arg(*name), 2000);
}

void PinnedVersesDialog::delete_group()
{
    const QList<QListWidgetItem *> selected = group_list->selectedItems();
    if (selected.isEmpty())
        return;
    // Name and id are copied before the question, so the steps after it no longer depend on the
    // list item.
    const QString name = selected.first()->text();
    const qint64 group_id = selected.first()->data(Qt::UserRole).toLongLong();
    const QMessageBox::StandardButton answer = UserPrompt::question(
        this, tr("تأكيد الحذف"), tr("هل أنت متأكد من حذف المجموعة '%1' وجميع آياتها؟").arg(name),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    try {
        m_db.delete_pinned_group(group_id);
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error deleting pinned group:" << e.what();
        showMessage(tr("خطأ في حذف المجموعة: %1").arg(error_text(e)));
        return;
    }
    load_groups();
    emit pinnedVersesChanged();
}

void PinnedVersesDialog::set_active_group()
{
    const std::optional<qint64> group_id = selected_group_id();
    if (!group_id)
        return;
    try {
        m_db.set_active_group(*group_id);
    } catch (const DbRowGone &) {
        group_gone();
        return;
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error setting the active group:" << e.what();
        showMessage(tr("خطأ في تعيين المجموعة النشطة: %1").arg(error_text(e)));
        return;
    }
    // Reloading moves the bold, coloured mark to the new active group and selects it, which also
    // lists its verses again from the store and drops waiting changes.
    load_groups();
    emit activeGroupChanged();
    showMessage(tr("تم تعيين المجموعة كنشطة"), 2000);
}

void PinnedVersesDialog::group_gone()
{
    // Removed since the list was read (a restore, an import, another program): the list is
    // read again so that it shows what the store holds.
    load_groups();
    // Shown after the reload, because a message from a failing load_groups would otherwise replace
    // this one at once.
    showMessage(tr("لم تعد هذه المجموعة محفوظة، فلم يتغير شيء"));
}

// ---------------------------------------------------------------------------------------------
// Verses

void PinnedVersesDialog::verse_double_clicked(QListWidgetItem *item)
{
    if (!item)
        return;
    const QVariantMap verse = item->data(Qt::UserRole).toMap();
    emit verseSelected(verse.value(QStringLiteral("surah")).toInt(),
                       verse.value(QStringLiteral("ayah")).toInt());
}

bool PinnedVersesDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The type test comes first because the cast to QKeyEvent below is valid only for key events.
    if (event->type() != QEvent::KeyPress || (watched != group_list && watched != verse_list))
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Enter on the number pad carries KeypadModifier, so that bit is masked out and the key counts
    // as plain. With Ctrl, Shift or Alt held, the key takes its usual course.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QDialog::eventFilter(watched, event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == verse_list && enter) {
        // The verse, not the dialog's OK button.
        verse_double_clicked(verse_list->currentItem());
        return true;
    }
    if (watched == group_list && enter) {
        // The focus moves to the verses, keeping a current row if there is one and otherwise
        // starting at the first. With no verses the key is still consumed, since passing it on
        // could press the default button and close the dialog.
        if (verse_list->count() > 0) {
            verse_list->setFocus(Qt::OtherFocusReason);
            if (!verse_list->currentItem())
                verse_list->setCurrentRow(0);
        }
        return true;
    }
    if (watched == group_list && key->key() == Qt::Key_F2) {
        edit_group_name(group_list->currentItem());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PinnedVersesDialog::remove_selected_verse()
{
    QList<int> rows;
    for (const QListWidgetItem *item : verse_list->selectedItems())
        rows.append(verse_list->row(item));
    const QListWidgetItem *group_item = group_list->currentItem();
    if (rows.isEmpty() || !group_item)
        return;
    const qint64 group_id = group_item->data(Qt::UserRole).toLongLong();
    // The order of selectedItems is not that of the rows, so they are sorted: the changes are
    // recorded from top to bottom and the rows are deleted from the bottom up.
    std::sort(rows.begin(), rows.end());
    // Recorded before anything is deleted, while the row numbers still match verse_items.
    for (const int row : qAsConst(rows))
        pending_changes.add_remove(group_id, verse_items.at(row).first, verse_items.at(row).second);
    // Deleting from the end keeps the smaller row numbers valid. With rows 1 and 3 chosen, 3 goes
    // first and 1 still names its verse; the other way round, row 3 would by then hold what was
    // row 4.
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
        // takeItem gives up the ownership of the list, so the item has to be deleted here.
        delete verse_list->takeItem(*row);
        verse_items.removeAt(*row);
    }
}

void PinnedVersesDialog::move_verse_up()
{
    move_verse(-1);
}

void PinnedVersesDialog::move_verse_down()
{
    move_verse(+1);
}

void PinnedVersesDialog::move_verse(int step)
{
    // With five verses, moving row 0 up gives target -1 and moving row 4 down gives target 5; both
    // fail the test below and nothing is recorded.
    const int row = verse_list->currentRow();
    const int target = row + step;
    // After the listed group was deleted no group row is current, and its verses stay put.
    if (row < 0 || target < 0 || target >= verse_list->count() || !current_group_id
        || !group_list->currentItem())
        return;
    // The item leaves the list for a moment and insertItem gives it back, so its text and data
    // move along unchanged.
    QListWidgetItem *item = verse_list->takeItem(row);
    verse_list->insertItem(target, item);
    // Taking the item out made another row current. Choosing the moved verse again lets repeated
    // presses carry the same verse further.
    verse_list->setCurrentRow(target);
    // verse_items has to follow before the next line, which records the whole new order of the
    // group and not just this one step.
    verse_items.move(row, target);
    pending_changes.add_reorder(*current_group_id, verse_items);
}

void PinnedVersesDialog::save_changes()
{
    // Tested here as well because write_pending_changes returns true for an empty set too, which
    // would announce a save that did not take place.
    if (pending_changes.isEmpty()) {
        showMessage(tr("لا توجد تغييرات لحفظها"), 2000);
        return;
    }
    if (write_pending_changes())
        showMessage(tr("تم حفظ التغييرات بنجاح"), 2000);
}

bool PinnedVersesDialog::write_pending_changes()
{
    if (pending_changes.isEmpty())
        return true;
    try {
        pending_changes.apply(m_db);
    } catch (const std::exception &e) {
        // Everything stays pending: writing the same changes again is harmless.
        qWarning().noquote() << "Error saving pinned changes:" << e.what();
        showMessage(tr("خطأ في حفظ التغييرات: %1").arg(error_text(e)), 3000);
        return false;
    }
    // Reached only when apply did not throw. The set is emptied before the signal, so a receiver
    // that calls refresh_verses gets a real reload.
    pending_changes.clear();
    emit pinnedVersesChanged();
    return true;
}

std::optional<UnsavedWork> PinnedVersesDialog::unsaved_work() const
{
    if (pending_changes.isEmpty())
        return std::nullopt;
    // Found by the id of the listed group rather than by the selection. It stays empty when that
    // group is no longer in the list.
    QString name;
    for (int row = 0; row < group_list->count(); ++row) {
        const QListWidgetItem *item = group_list->item(row);
        if (current_group_id && item->data(Qt::UserRole).toLongLong() == *current_group_id)
            name = item->text();
    }
    return UnsavedWork{QStringLiteral("pinned group \"") + name + QLatin1Char('"'),
                       pending_changes.unsaved_parts()};
}

bool PinnedVersesDialog::save_unsaved_work()
{
    return write_pending_changes();
}

void PinnedVersesDialog::discard_unsaved_work()
{
    if (pending_changes.isEmpty())
        return;
    // Listing the group again shows it as stored and drops the waiting changes.
    if (current_group_id)
        load_verses(*current_group_id);
    // Needed although load_verses clears the set as well: that call returns early when the store
    // fails, and is skipped when no group was ever listed.
    pending_changes.clear();
}

void PinnedVersesDialog::refresh_verses()
{
    // With changes waiting, a reload would drop them, so the list stays as it is. The test for a
    // current row keeps a deleted group from being read again.
    if (pending_changes.isEmpty() && group_list->currentItem() && current_group_id)
        load_verses(*current_group_id);
}

void PinnedVersesDialog::showMessage(const QString &text, int timeout)
{
    if (message_box)
        message_box->close();
    auto *box
        = new QMessageBox(QMessageBox::NoIcon, QStringLiteral(" "), text, QMessageBox::Ok, this);
    // Together with show() instead of exec(), this keeps the dialog usable while the message is up
    // and lets the caller run on.
    box->setWindowModality(Qt::NonModal);
    // The box deletes itself once it is finished, whether by its button, by the timer or by the
    // next message. OK, as its single button, also counts as the escape button, without which
    // QMessageBox would ignore close().
    connect(box, &QDialog::finished, box, &QObject::deleteLater);
    // The box is the receiver of the timer, so if it is closed and deleted before the time is up,
    // the call is dropped.
    QTimer::singleShot(timeout, box, &QWidget::close);
    message_box = box;
    box->show();
}
