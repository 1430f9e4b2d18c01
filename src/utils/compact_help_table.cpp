#include "utils/compact_help_table.h"

namespace {

CompactHelpRow heading(const QString &text)
{
    return {CompactHelpRow::Kind::Heading, text, {}};
}

CompactHelpRow empty()
{
    return {CompactHelpRow::Kind::Empty, {}, {}};
}

CompactHelpRow entry(const QString &shortcut, const QString &description)
{
    return {CompactHelpRow::Kind::Entry, shortcut, description};
}

} // namespace

const QVector<CompactHelpRow> &compact_help_rows()
{
    // Some descriptions carry blanks at their ends and quotation marks inside; they are the
    // table's texts as they are shown.
    static const QVector<CompactHelpRow> rows{
        heading(QStringLiteral(" لمزيد من التفاصيل : Ctrl + Shift + H")),
        empty(),
        heading(QStringLiteral("التنقل والبحث")),
        entry(QStringLiteral("Ctrl + F"), QStringLiteral("الانتقال إلى حقل البحث")),
        entry(QStringLiteral("Ctrl + Shift + F"),
              QStringLiteral("التحول الى \"البحث بالكلمات\" ثم الانتقال إلى حقل البحث")),
        entry(QStringLiteral("Ctrl + W"),
              QStringLiteral("التحول الى \"البحث بالسورة\" ثم الانتقال إلى حقل البحث")),
        entry(QStringLiteral("Ctrl + Shift + W"),
              QStringLiteral("التحول الى \"البحث بنطاق الآيات\" ثم الانتقال إلى حقل البحث")),
        entry(QStringLiteral("Ctrl + J"), QStringLiteral("الانتقال إلى سورة الآية المحددة")),
        entry(QStringLiteral("Ctrl + K"), QStringLiteral("العودة إلى سورة التشغيل الحالية")),
        entry(QStringLiteral("Ctrl + M"), QStringLiteral("العودة إلى السورة الحالية")),
        entry(QStringLiteral("← Left / Right →"), QStringLiteral("التنقل بين السور")),
        entry(QStringLiteral("↑ Up / Down ↓"), QStringLiteral("التنقل بين الآيات")),
        entry(QStringLiteral("Insert"),
              QStringLiteral("تحديد الآية الحالية أو إلغاء تحديدها ثم الانتقال إلى التالية")),
        entry(QStringLiteral("Ctrl + ↑ / ↓"),
              QStringLiteral("الانتقال بين الآيات دون تغيير التحديد")),
        entry(QStringLiteral("Enter"),
              QStringLiteral(" إظهار سياق الآية الحالية (12 آية قبلها و 12 بعدها)   ")),
        entry(QStringLiteral("Backspace"), QStringLiteral("العودة الى النتائج من سياق الآية")),
        entry(QStringLiteral("Ctrl + C"), QStringLiteral(" نسخ الآيات المحددة")),
        entry(QStringLiteral("Ctrl + Shift + C"), QStringLiteral(" نسخ جميع النتائج ")),
        heading(QStringLiteral("التشغيل الصوتي")),
        entry(QStringLiteral("Space"),
              QStringLiteral("تلاوة الآية المحددة أو توقيف/تشغيل التلاوة")),
        entry(QStringLiteral("Ctrl + P"), QStringLiteral("تلاوة الآية و 5 بعدها")),
        entry(QStringLiteral("Ctrl + A"),
              QStringLiteral("تلاوة السورة كاملة و الاستمرار في تلاوة القرآن")),
        entry(QStringLiteral("Ctrl + Shift + P"), QStringLiteral("تلاوة جميع النتائج")),
        entry(QStringLiteral("Ctrl + R"), QStringLiteral("تكرار الإستماع لجميع النتائج")),
        entry(QStringLiteral("Ctrl + Shift + R"),
              QStringLiteral("تكرار الإستماع لجميع النتائج عددا محددا من المرات")),
        entry(QStringLiteral("Ctrl + S"), QStringLiteral("توقيف وإنهاء التلاوة")),
        entry(QStringLiteral("Ctrl + Shift + A"), QStringLiteral("تحديد مجلد الصوتيات")),
        heading(QStringLiteral("إدارة الملاحظات")),
        entry(QStringLiteral("Ctrl + Shift + N"), QStringLiteral(" إظهار نافذة إدارة الملاحظات")),
        entry(QStringLiteral("Ctrl + N"), QStringLiteral("ملاحظة جديدة")),
        entry(QStringLiteral("Ctrl + S"), QStringLiteral("حفظ الملاحظة")),
        entry(QStringLiteral("Delete"), QStringLiteral("حذف الملاحظة")),
        entry(QStringLiteral("Ctrl + E"), QStringLiteral("تصدير و استيراد الملاحظات")),
        entry(QStringLiteral("Ctrl + I"), QStringLiteral("تصدير و استيراد الملاحظات")),
        entry(QStringLiteral("Ctrl + Shift + E"), QStringLiteral("نقل البيانات والنسخ الاحتياطي")),
        entry(QStringLiteral("Ctrl + Shift + U"),
              QStringLiteral("الاستعادة من نسخة احتياطية تلقائية")),
        heading(QStringLiteral("إدارة الدروس")),
        entry(QStringLiteral("Ctrl + Shift + T"), QStringLiteral("إظهار نافذة الدروس")),
        entry(QStringLiteral("← Left / Right →"), QStringLiteral("التنقل بين الدروس")),
        entry(QStringLiteral("↑ Up / Down ↓"), QStringLiteral("التنقل بين التسجيلات")),
        entry(QStringLiteral("Delete"), QStringLiteral("حذف التسجيل المحدد  ")),
        entry(QStringLiteral("Ctrl + Delete"), QStringLiteral("حذف الدرس الحالي  ")),
        entry(QStringLiteral("Ctrl + Up / Ctrl + Down"), QStringLiteral("تغيير ترتيب التسجيلات")),
        entry(QStringLiteral("Ctrl + T"), QStringLiteral("إضافة الآية المحددة إلى أحد الدروس")),
        entry(QStringLiteral("Ctrl + Y"), QStringLiteral("إضافة البحث الحالي إلى أحد الدروس")),
        heading(QStringLiteral("إدارة المرجعيات")),
        entry(QStringLiteral("Ctrl + Shift + B"), QStringLiteral("فتح نافذة المرجعيات")),
        entry(QStringLiteral("Ctrl + B"),
              QStringLiteral("إضافة الآية المحددة الى قائمة المرجعيات")),
        entry(QStringLiteral("Delete"), QStringLiteral("حذف الآية المحددة من قائمة المرجعيات")),
        heading(QStringLiteral("إدارة الآيات المثبتة")),
        entry(QStringLiteral("Ctrl + Shift + O"), QStringLiteral("فتح نافذة الآيات المثبتة")),
        entry(QStringLiteral("Ctrl + O"), QStringLiteral("إضافة/إزالة تثبيت الآية الحالية")),
        heading(QStringLiteral("الإعدادات العامة")),
        entry(QStringLiteral("Ctrl + D"), QStringLiteral("تبديل الوضع الليلي")),
        entry(QStringLiteral("Ctrl + H"), QStringLiteral("إظهار نافذة اختصارات لوحة المفاتيح")),
        entry(QStringLiteral("Ctrl + Shift + H"), QStringLiteral("إظهار نافذة المساعدة")),
        entry(QStringLiteral("Esc"), QStringLiteral("تبديل نوع الخط : عثماني / مبسط")),
        entry(QStringLiteral("Ctrl + ="), QStringLiteral("زيادة حجم الخط")),
        entry(QStringLiteral("Ctrl + +"), QStringLiteral("زيادة حجم الخط")),
        entry(QStringLiteral("Ctrl + -"), QStringLiteral("نقصان حجم الخط")),
        entry(QStringLiteral("Ctrl + Shift + L"), QStringLiteral("تمييز كلمات محددة")),
        heading(QStringLiteral("التطبيق")),
        entry(QStringLiteral("Ctrl + Q"), QStringLiteral("إغلاق التطبيق")),
    };
    return rows;
}

QString left_to_right_embedded(const QString &text)
{
    return QChar(0x202A) + text + QChar(0x202C);
}
