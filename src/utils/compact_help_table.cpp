/*
 * Holds the rows of the short keyboard help as one fixed table, and wraps text so that it reads
 * from left to right. Small builders make the three kinds of row: headings, an empty row, and
 * entries that tie a shortcut and its Arabic description to command names and the place where the
 * keys work. compact_help_rows builds the table from them on its first call and hands out the same
 * one afterwards. The stored shortcuts carry no direction marks; left_to_right_embedded adds them
 * to a text passed to it.
 */
#include "utils/compact_help_table.h"

namespace {

// The heading's text goes into the field that holds the shortcut in an entry, so code that reads
// the rows must look at the kind before it takes that field for a key. Description and commands
// stay empty.
CompactHelpRow heading(const QString &text)
{
    // The values are matched to the fields by position: kind, shortcut or heading text,
    // description, then the nested pair of place and commands. Reordering the fields of the struct
    // means changing all three builders.
    return {CompactHelpRow::Kind::Heading, text, {}, {}};
}

// A row with nothing but its kind. The table has one, which parts the hint at the top from the
// first section.
CompactHelpRow empty()
{
    return {CompactHelpRow::Kind::Empty, {}, {}, {}};
}

// A row without a place counts as KeyPlace::Window. Keys that belong to the course or bookmark
// window must therefore name their place; leaving it out still compiles but files the shortcut
// under the wrong one. The section heading has no say in this: Ctrl + T stands among the courses
// and yet keeps the default, while Ctrl + Delete in the same section names
// KeyPlace::CourseManager.
CompactHelpRow entry(const QString &shortcut, const QString &description,
                     const QStringList &commands, KeyPlace place = KeyPlace::Window)
{
    // The place is the last argument but comes first in the nested braces, before the commands.
    return {CompactHelpRow::Kind::Entry, shortcut, description, {place, commands}};
}

// Makes the list of one or two command names for an entry. Two are given where a row shows a pair
// of keys with a command each, in the order the keys are written: "Alt + PgDown / PgUp" has
// next_juz, then previous_juz. One command may also serve both keys, as move_between_verses does
// for Up and Down, so the length of the list does not tell how many keys a row shows.
QStringList cmd(const char *first, const char *second = nullptr)
{
    // Each byte becomes one character, which suits command names in plain ASCII; Arabic text would
    // come out garbled here and needs QStringLiteral.
    QStringList commands{QString::fromLatin1(first)};
    if (second)
        commands << QString::fromLatin1(second);
    return commands;
}

} // namespace

// The order of the rows carries meaning: an entry belongs to the nearest heading above it, and
// nothing in the entry itself records that. Neither shortcuts nor commands are unique. "Delete"
// appears three times, with delete_note in the window, remove_entry in the course manager and
// remove_selected in the bookmarks; "Ctrl + S" appears twice with the same place and command but
// different descriptions; increase_font_size has two shortcuts. A lookup by shortcut or by command
// must expect several rows.
const QVector<CompactHelpRow> &compact_help_rows()
{
    // Some descriptions carry blanks at their ends and quotation marks inside; they are the
    // table's texts as they are shown.
    static const QVector<CompactHelpRow> rows{
        heading(QStringLiteral(" لمزيد من التفاصيل : F1 أو Ctrl + Shift + H")),
        empty(),
        heading(QStringLiteral("التنقل والبحث")),
        entry(QStringLiteral("Ctrl + F"), QStringLiteral("الانتقال إلى حقل البحث"),
              cmd("input_focus")),
        entry(QStringLiteral("Ctrl + Shift + F"),
              QStringLiteral("التحول الى \"البحث بالكلمات\" ثم الانتقال إلى حقل البحث"),
              cmd("handle_ctrlsf")),
        entry(QStringLiteral("Ctrl + W"),
              QStringLiteral("التحول الى \"البحث بالسورة\" ثم الانتقال إلى حقل البحث"),
              cmd("handle_ctrlw")),
        entry(QStringLiteral("Ctrl + Shift + W"),
              QStringLiteral("التحول الى \"البحث بنطاق الآيات\" ثم الانتقال إلى حقل البحث"),
              cmd("handle_ctrlsw")),
        entry(QStringLiteral("Ctrl + Shift + I"),
              QStringLiteral("إحصاءات البحث المعروض: مواضعه في السور والأجزاء"),
              cmd("show_search_statistics")),
        entry(QStringLiteral("Ctrl + Shift + D"), QStringLiteral("فتح قاموس الكلمات"),
              cmd("show_word_dictionary")),
        entry(QStringLiteral("Ctrl + J"), QStringLiteral("الانتقال إلى سورة الآية المحددة"),
              cmd("handle_ctrlj")),
        entry(QStringLiteral("Ctrl + K"), QStringLiteral("العودة إلى سورة التشغيل الحالية"),
              cmd("load_surah_from_current_playback")),
        entry(QStringLiteral("Ctrl + M"),
              QStringLiteral("العودة إلى السورة المختارة في قائمة السور"),
              cmd("backto_current_surah")),
        entry(QStringLiteral("Ctrl + G"),
              QStringLiteral("الانتقال إلى آية أو سورة أو جزء أو حزب أو صفحة"), cmd("open_go_to")),
        entry(QStringLiteral("Ctrl + E"), QStringLiteral("التبديل بين قائمة الآيات وصفحات المصحف"),
              cmd("toggle_page_view")),
        entry(QStringLiteral("Alt + PgDown / PgUp"), QStringLiteral("الجزء التالي / السابق"),
              cmd("next_juz", "previous_juz")),
        entry(QStringLiteral("Ctrl + PgDown / PgUp"), QStringLiteral("الصفحة التالية / السابقة"),
              cmd("next_page", "previous_page")),
        entry(QStringLiteral("← Left / Right →"), QStringLiteral("التنقل بين السور"),
              cmd("navigate_surah_left", "navigate_surah_right")),
        entry(QStringLiteral("Ctrl + 1"), QStringLiteral("عرض سورة الفاتحة"),
              cmd("load_first_surah")),
        entry(QStringLiteral("↑ Up / Down ↓"), QStringLiteral("التنقل بين الآيات"),
              cmd("move_between_verses")),
        entry(QStringLiteral("Insert"),
              QStringLiteral("تحديد الآية الحالية أو إلغاء تحديدها ثم الانتقال إلى التالية"),
              cmd("toggle_row_selection")),
        entry(QStringLiteral("Ctrl + ↑ / ↓"),
              QStringLiteral("الانتقال بين الآيات دون تغيير التحديد"),
              cmd("move_keeping_selection")),
        entry(QStringLiteral("Enter"),
              QStringLiteral(" إظهار سياق الآية الحالية (12 آية قبلها و 12 بعدها)   "),
              cmd("show_detail_view")),
        entry(QStringLiteral("Backspace"), QStringLiteral("العودة الى النتائج من سياق الآية"),
              cmd("handle_backspace")),
        entry(QStringLiteral("Ctrl + C"), QStringLiteral(" نسخ الآيات المحددة"),
              cmd("copy_selected_results")),
        entry(QStringLiteral("Ctrl + Shift + C"), QStringLiteral(" نسخ جميع النتائج "),
              cmd("copy_all_results")),
        heading(QStringLiteral("التشغيل الصوتي")),
        entry(QStringLiteral("Space"), QStringLiteral("تلاوة الآية المحددة أو توقيف/تشغيل التلاوة"),
              cmd("handle_space")),
        entry(QStringLiteral("Ctrl + Space"),
              QStringLiteral("إيقاف أي تلاوة ثم تلاوة الآية المحددة مرة واحدة"),
              cmd("read_current_verse")),
        entry(QStringLiteral("Ctrl + P"), QStringLiteral("تلاوة الآية و 5 بعدها"),
              cmd("handle_ctrlp")),
        entry(QStringLiteral("Ctrl + A"),
              QStringLiteral("تلاوة السورة من الآية المحددة و الاستمرار في تلاوة القرآن"),
              cmd("play_current_surah")),
        entry(QStringLiteral("Ctrl + Shift + P"),
              QStringLiteral("تلاوة جميع النتائج بدءا من الآية المحددة"), cmd("play_all_results")),
        entry(QStringLiteral("Ctrl + R"), QStringLiteral("تكرار الإستماع لجميع النتائج"),
              cmd("repeat_all_results")),
        entry(QStringLiteral("Ctrl + Shift + R"),
              QStringLiteral("تكرار الإستماع لجميع النتائج عددا محددا من المرات"),
              cmd("repeat_all_results_counted")),
        entry(QStringLiteral("Ctrl + S"), QStringLiteral("توقيف وإنهاء التلاوة"),
              cmd("handle_ctrls")),
        entry(QStringLiteral("Ctrl + Shift + A"), QStringLiteral("تحديد مجلد الصوتيات"),
              cmd("choose_audio_directory")),
        entry(QStringLiteral("Ctrl + Alt + R"), QStringLiteral("القرّاء: اختيار قارئ وتنزيل تلاوته"),
              cmd("show_reciters")),
        heading(QStringLiteral("إدارة الملاحظات")),
        entry(QStringLiteral("Ctrl + Shift + N"), QStringLiteral(" إظهار نافذة إدارة الملاحظات"),
              cmd("show_notes_manager")),
        entry(QStringLiteral("Ctrl + N"), QStringLiteral("كتابة ملاحظة الآية المحددة"),
              cmd("focus_note_editor")),
        entry(QStringLiteral("Ctrl + Alt + N"),
              QStringLiteral("كل ملاحظات الآية المعروضة في نافذة إدارة الملاحظات"),
              cmd("show_verse_notes")),
        entry(QStringLiteral("Ctrl + S"), QStringLiteral("حفظ الملاحظة والمؤشر في محررها"),
              cmd("handle_ctrls")),
        entry(QStringLiteral("Delete"), QStringLiteral("حذف ملاحظة الآية المعروضة في سياقها"),
              cmd("delete_note")),
        entry(QStringLiteral("Ctrl + Shift + E"), QStringLiteral("نقل البيانات والنسخ الاحتياطي"),
              cmd("show_data_transfer")),
        entry(QStringLiteral("Ctrl + Shift + U"),
              QStringLiteral("الاستعادة من نسخة احتياطية تلقائية"), cmd("show_backup_restore")),
        heading(QStringLiteral("إدارة الدروس")),
        entry(QStringLiteral("Ctrl + Shift + T"), QStringLiteral("إظهار نافذة الدروس"),
              cmd("show_course_manager")),
        entry(QStringLiteral("← Left / Right →"), QStringLiteral("التنقل بين الدروس"),
              cmd("previous_course", "next_course"), KeyPlace::CourseManager),
        entry(QStringLiteral("↑ Up / Down ↓"), QStringLiteral("التنقل بين التسجيلات"),
              cmd("move_in_list"), KeyPlace::CourseManager),
        entry(QStringLiteral("Delete"), QStringLiteral("حذف التسجيل المحدد  "), cmd("remove_entry"),
              KeyPlace::CourseManager),
        entry(QStringLiteral("Ctrl + Delete"), QStringLiteral("حذف التسجيل المحدد كذلك"),
              cmd("remove_entry"), KeyPlace::CourseManager),
        entry(QStringLiteral("Ctrl + Up / Ctrl + Down"), QStringLiteral("تغيير ترتيب التسجيلات"),
              cmd("move_entry_up", "move_entry_down"), KeyPlace::CourseManager),
        entry(QStringLiteral("Ctrl + T"), QStringLiteral("إضافة الآيات المحددة إلى أحد الدروس"),
              cmd("add_ayah_to_course")),
        entry(QStringLiteral("Ctrl + Y"), QStringLiteral("إضافة البحث الحالي إلى أحد الدروس"),
              cmd("add_search_to_course")),
        heading(QStringLiteral("إدارة المرجعيات")),
        entry(QStringLiteral("Ctrl + Shift + B"), QStringLiteral("فتح نافذة المرجعيات"),
              cmd("show_bookmarks")),
        entry(QStringLiteral("Ctrl + B"), QStringLiteral("إضافة الآية المحددة الى قائمة المرجعيات"),
              cmd("bookmark_current_ayah")),
        entry(QStringLiteral("Delete"), QStringLiteral("حذف الآية المحددة من قائمة المرجعيات"),
              cmd("remove_selected"), KeyPlace::Bookmarks),
        entry(QStringLiteral("Ctrl + Z"),
              QStringLiteral("إعادة المرجعيات المحذوفة منذ فتح النافذة"), cmd("undo_remove"),
              KeyPlace::Bookmarks),
        heading(QStringLiteral("إدارة الآيات المثبتة")),
        entry(QStringLiteral("Ctrl + Shift + O"), QStringLiteral("فتح نافذة الآيات المثبتة"),
              cmd("show_pinned_dialog")),
        entry(QStringLiteral("Ctrl + O"), QStringLiteral("إضافة/إزالة تثبيت الآية الحالية"),
              cmd("pin_current_verse")),
        heading(QStringLiteral("الإعدادات العامة")),
        entry(QStringLiteral("Ctrl + D"), QStringLiteral("تبديل الوضع الليلي"),
              cmd("update_theme_style")),
        entry(QStringLiteral("Ctrl + L"), QStringLiteral("إظهار الترجمة تحت الآيات أو إخفاؤها"),
              cmd("toggle_translation")),
        entry(QStringLiteral("Ctrl + H"), QStringLiteral("إظهار نافذة اختصارات لوحة المفاتيح"),
              cmd("show_compact_help")),
        entry(QStringLiteral("F1 / Ctrl + Shift + H"),
              QStringLiteral("فتح نافذة المساعدة أو إغلاقها"), cmd("show_help_dialog")),
        entry(QStringLiteral("Esc"), QStringLiteral("تبديل نوع الخط : عثماني / مبسط"),
              cmd("toggle_version")),
        entry(QStringLiteral("Ctrl + ="), QStringLiteral("زيادة حجم الخط"),
              cmd("increase_font_size")),
        entry(QStringLiteral("Ctrl + +"), QStringLiteral("زيادة حجم الخط"),
              cmd("increase_font_size")),
        entry(QStringLiteral("Ctrl + -"), QStringLiteral("نقصان حجم الخط"),
              cmd("decrease_font_size")),
        entry(QStringLiteral("Ctrl + Shift + L"), QStringLiteral("تحديد الكلمات المميزة دائما"),
              cmd("configure_highlight_words")),
        heading(QStringLiteral("التطبيق")),
        entry(QStringLiteral("Ctrl + I"), QStringLiteral("نافذة «حول» البرنامج"),
              cmd("about_dialog")),
        entry(QStringLiteral("Ctrl + Q"), QStringLiteral("إغلاق التطبيق"), cmd("close")),
    };
    // The reference stays valid until the program's static objects are destroyed, so callers need
    // not copy the table; being const, it cannot be changed through it.
    return rows;
}

// Keeps a shortcut in order inside right-to-left text. Signs such as plus, minus and arrows have
// no direction of their own and at the ends of a text follow the paragraph: "Ctrl + -" would show
// as "- + Ctrl". The result is two invisible characters longer, so "Ctrl + F" grows from 8 to 10
// and no longer compares equal to the table's text. An empty text comes back as the two marks, not
// empty.
QString left_to_right_embedded(const QString &text)
{
    // U+202A opens a left-to-right embedding and U+202C closes it. Without the closing mark the
    // embedding would run on to the end of the paragraph and take in whatever is appended after
    // the shortcut.
    return QChar(0x202A) + text + QChar(0x202C);
}
