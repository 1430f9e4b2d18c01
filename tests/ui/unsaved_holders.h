/*
 * Drives the course, pinned, dictionary and notes views into a state with unsaved edits, as a
 * table of lambdas that a test can loop over. For a holder, make_work first stores any record the
 * edit needs, then makes the edit through the view's own widgets and methods. Afterwards stored
 * reads the result through DbManager while on_screen looks at the widgets, which tells a saved
 * edit from a pending one. The checks repeat the texts and verse numbers that make_work used, so a
 * value changed in one lambda must change in its partners.
 */
#pragma once

// The places that can hold the reader's unsaved work, as the tests of closing, restoring and
// ending without asking make some in each: how the test makes it, the words the closing
// question names it by, and how to tell that it was stored or that it is still on screen.
#include "models/courses/course_entry.h"
#include "models/courses/course_entry_model.h"
#include "models/database/db_manager.h"
#include "views/dialogs/courses/course_manager_dialog.h"
#include "views/dialogs/dictionary/word_dictionary_dialog.h"
#include "views/dialogs/notes/notes_manager_dialog.h"
#include "views/dialogs/pinned/pinned_verses_dialog.h"
#include "views/main_window.h"
#include "views/user_data_commands.h"
#include "views/widgets/notes_widget.h"

#include <QCheckBox>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>

#include <functional>

namespace unsaved_holders {

// One place that can hold unsaved work: how the test makes some, the words the closing
// question names it by, and how to tell that it was stored or that it is still on screen.
struct Holder
{
    // The key that chosen() compares, by exact match.
    QString name;
    std::function<void(MainWindow &, DbManager &)> make_work;
    QString named;
    std::function<bool(DbManager &)> stored;
    std::function<bool(MainWindow &)> on_screen;
};

// A missing key or a value of another type falls through as an empty object and ends as an empty
// string, so a malformed entry just fails the comparison.
inline QString note_content(const QJsonValue &entry)
{
    return entry.toObject()
        .value(QStringLiteral("user_data"))
        .toObject()
        .value(QStringLiteral("content"))
        .toString();
}

// Searches the window's children recursively and gives null when there is no T. The callers use
// the result unchecked, so the view must already exist as a descendant of the window.
template<typename T>
T *find(MainWindow &w)
{
    return w.findChild<T *>();
}

inline QVector<Holder> holders()
{
    return {
        {QStringLiteral("course"),
         [](MainWindow &w, DbManager &db) {
             // The course is stored under a shorter title and with another note text, so both
             // later edits differ from the store.
             QJsonObject note = new_note_item(QStringLiteral("t"));
             db.save_course({}, QStringLiteral("درس"), {note});
             w.show_course_manager();
             CourseManagerDialog *m = w.user_data_commands()->course_manager();
             m->course_list->setCurrentIndex(m->model->index(0));
             m->start_note_edit();
             m->preview->setPlainText(QStringLiteral("typed note"));
             // The second edit, beside the note's: together they make the "title and 1 note" of
             // the question.
             m->title_edit->setText(QStringLiteral("درس الرحمة"));
         },
         QStringLiteral("course \"درس الرحمة\"\u200E: title and 1 note"),
         [](DbManager &db) {
             // The size test comes first to guard first(), and it also fails if saving added a
             // second course instead of updating this one.
             const CourseSummaries courses = db.get_all_courses();
             return courses.size() == 1 && courses.first().title == QStringLiteral("درس الرحمة")
                 && note_content(courses.first().items.at(0)) == QStringLiteral("typed note");
         },
         [](MainWindow &w) {
             CourseManagerDialog *m = w.user_data_commands()->course_manager();
             return m->edit_mode && m->preview->toPlainText() == QStringLiteral("typed note")
                 && m->title_edit->text() == QStringLiteral("درس الرحمة");
         }},
        {QStringLiteral("pinned"),
         [](MainWindow &w, DbManager &db) {
             const qint64 group = *db.create_pinned_group(QStringLiteral("مفضلة"));
             // Three verses go in and two are removed below, so one is left: pending_changes holds
             // 2, the list shows 1, and the store counts 1 only after saving.
             for (int ayah = 1; ayah <= 3; ++ayah)
                 db.add_pinned_verse(1, ayah, group);
             w.show_pinned_dialog();
             auto *p = find<PinnedVersesDialog>(w);
             p->group_list->setCurrentItem(
                 p->group_list->findItems(QStringLiteral("مفضلة"), Qt::MatchExactly).first());
             p->verse_list->item(0)->setSelected(true);
             p->verse_list->item(1)->setSelected(true);
             p->remove_selected_verse();
         },
         QStringLiteral("pinned group \"مفضلة\"\u200E: 2 removals"),
         [](DbManager &db) {
             // The id from make_work is not kept, so the group is found again by its name.
             for (const PinnedGroupRecord &record : db.get_pinned_groups()) {
                 if (record.name == QStringLiteral("مفضلة"))
                     return db.get_pinned_verses_by_group_ordered(record.id).size() == 1;
             }
             return false;
         },
         [](MainWindow &w) {
             auto *p = find<PinnedVersesDialog>(w);
             return p->pending_changes.size() == 2 && p->verse_list->count() == 1;
         }},
        {QStringLiteral("dictionary"),
         [](MainWindow &w, DbManager &db) {
             db.add_word(QStringLiteral("كلمة"), QStringLiteral("قديم"));
             w.show_word_dictionary();
             auto *d = find<WordDictionaryDialog>(w);
             d->load_words();
             d->on_word_selected(d->word_list->item(0));
             d->toggle_edit_mode();
             d->definition_edit->setPlainText(QStringLiteral("جديد"));
         },
         QStringLiteral("dictionary: definition of \"كلمة\"\u200E"),
         [](DbManager &db) {
             // The optional is tested before its definition is read, so a missing word counts as
             // not stored.
             const std::optional<WordRecord> word = db.get_word_by_name(QStringLiteral("كلمة"));
             return word && word->definition == QStringLiteral("جديد");
         },
         [](MainWindow &w) {
             auto *d = find<WordDictionaryDialog>(w);
             return d->edit_mode && d->definition_text() == QStringLiteral("جديد");
         }},
        {QStringLiteral("notes manager"),
         [](MainWindow &w, DbManager &db) {
             db.add_note(2, 5, QStringLiteral("ملاحظة"));
             w.show_notes_manager();
             auto *n = find<NotesManagerDialog>(w);
             n->load_notes();
             // The row is chosen before editing is switched on and the text replaced, so that the
             // typed text belongs to the note on 2:5.
             n->notes_list->setCurrentRow(0);
             n->edit_checkbox->setChecked(true);
             n->note_content->setPlainText(QStringLiteral("معدلة"));
         },
         QStringLiteral("notes manager: note on 2:5"),
         [](DbManager &db) {
             // value(0) gives a default record for an empty list, so a verse without notes yields
             // false instead of an out-of-range access.
             return db.get_notes(2, 5).value(0).content == QStringLiteral("معدلة");
         },
         [](MainWindow &w) {
             auto *n = find<NotesManagerDialog>(w);
             return n->is_editing() && n->note_text() == QStringLiteral("معدلة");
         }},
        {QStringLiteral("notes panel"),
         [](MainWindow &w, DbManager &) {
             // Nothing is stored beforehand: this holder covers a note that is new, not a changed
             // one.
             auto *p = find<NotesWidget>(w);
             p->set_ayah(3, 1);
             p->enable_editing();
             p->editor->setPlainText(QStringLiteral("تدبر"));
         },
         QStringLiteral("notes panel: note on 3:1"),
         [](DbManager &db) {
             return db.get_notes(3, 1).value(0).content == QStringLiteral("تدبر");
         },
         [](MainWindow &w) {
             auto *p = find<NotesWidget>(w);
             return p->is_editing() && p->editor_text() == QStringLiteral("تدبر");
         }},
    };
}

// The result follows the order of holders(), not of the names: asking for "pinned", "course" gives
// course first. A repeated name adds nothing, and an unknown one is dropped silently, so a
// misspelling shortens the list.
inline QVector<Holder> chosen(const QStringList &names)
{
    QVector<Holder> out;
    for (const Holder &holder : holders()) {
        if (names.contains(holder.name))
            out << holder;
    }
    return out;
}

} // namespace unsaved_holders
