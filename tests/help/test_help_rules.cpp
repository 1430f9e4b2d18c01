// The help page cache and its reload rule, the dark style, the base URL and the shortcut
// table's texts.
#include "utils/compact_help_table.h"
#include "utils/help_cache_manager.h"
#include "utils/help_engine_rule.h"
#include "utils/help_page_style.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Leaves a page with exactly this content and modification time. The content is closed, and so
// flushed, before the time is set, because a later write would move the time on again.
// setFileTime() needs an open file, and Append opens it without emptying it.
void write_page(const QString &path, const QByteArray &content, qint64 modified)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    QVERIFY(file.open(QIODevice::Append));
    QVERIFY(file.setFileTime(QDateTime::fromSecsSinceEpoch(modified),
                             QFileDevice::FileModificationTime));
}

// Wraps a body in a minimal page with one </head>, so that the dark style has exactly one place to
// go. Arabic text arrives as the bytes of the source literal; the tests decode the result as UTF-8
// before they compare it.
QByteArray page(const char *body)
{
    return QByteArray("<html><head><title>t</title></head><body>") + body + "</body></html>";
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not a test of its own: it fills the rows for the slot of the same name, which then runs once
// for each row. The tests call the rule functions directly, and those of the page cache give it a
// temporary file and a clock of their own.
class TestHelpRules : public QObject
{
    Q_OBJECT

private slots:
    void dark_style_goes_before_every_head_end_data();
    void dark_style_goes_before_every_head_end();
    void dark_style_block_rules();
    void style_elements_are_joined_data();
    void style_elements_are_joined();
    void rich_text_rules_come_last();
    void base_url_is_the_help_folder();
    void reload_rule_data();
    void reload_rule();
    void missing_page_gives_an_empty_window_until_it_appears();
    void unreadable_page_data();
    void unreadable_page();
    void shortcut_table_rows();
    void engine_start_rule_data();
    void engine_start_rule();
};

void TestHelpRules::dark_style_goes_before_every_head_end_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("blocks");
    // The Arabic letter in the body shows that text outside ASCII comes through the insertion
    // unchanged.
    QTest::newRow("one head") << QStringLiteral("<html><head></head><body>ب</body></html>") << 1;
    QTest::newRow("two heads") << QStringLiteral("<head></head><p></p><head></head>") << 2;
    QTest::newRow("no head") << QStringLiteral("<p>نص</p>") << 0;
    // The search for the tag respects case, so a page written with <HEAD> gets no dark style. The
    // guide itself has to keep its tag in lower case.
    QTest::newRow("upper-case tag is not the tag looked for")
        << QStringLiteral("<HEAD></HEAD>") << 0;
}

void TestHelpRules::dark_style_goes_before_every_head_end()
{
    QFETCH(QString, page);
    QFETCH(int, blocks);
    const QString dark = help_with_dark_style(page);
    const QString block = help_dark_style_block();
    // Counts the block only where it stands directly before a closing head tag, so a block put
    // anywhere else does not add to the number. With two heads the block is expected twice.
    QCOMPARE(dark.count(block + QStringLiteral("</head>")), blocks);
    QString without = dark;
    // Taking the blocks out again has to give back the page character for character: the function
    // may insert, but not reformat or drop anything.
    without.remove(block);
    QCOMPARE(without, page);
}

void TestHelpRules::dark_style_block_rules()
{
    // Each selector with its declarations, whatever the spacing.
    QString block = help_dark_style_block();
    // With all white space gone, "color: #FFFFFF !important;" and "color:#FFFFFF!important;"
    // compare alike. The rules listed below must therefore be written without a single space.
    block.remove(QRegularExpression(QStringLiteral("\\s+")));
    // The block is one complete style element, opened without attributes, so it can be put into a
    // head as it stands.
    QVERIFY(block.startsWith(u"<style>") && block.endsWith(u"</style>"));
    // Each rule is looked for on its own, so their order in the block is free and further rules do
    // no harm. The rule's text is also the failure message, which tells which one is missing.
    for (const char *rule :
         {"body{background-color:#333333!important;color:#FFFFFF!important;}",
          "a{color:#83b3f3!important;}", "h1,h2,h3{border-color:#1a73e8!important;}",
          ".section,table{background-color:#444444!important;color:#FFFFFF!important;"
          "box-shadow:none!important;}",
          ".shortcut-key{background-color:#b60000;}"})
        QVERIFY2(block.contains(QString::fromLatin1(rule)), rule);
}

void TestHelpRules::style_elements_are_joined_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no style") << QStringLiteral("<head></head><p>نص</p>")
                              << QStringLiteral("<head></head><p>نص</p>");
    // With a single element there is nothing to join, so not even the line break is added that the
    // joined form has after each later piece.
    QTest::newRow("one style is left as it is")
        << QStringLiteral("<head><style>a{}</style></head>")
        << QStringLiteral("<head><style>a{}</style></head>");
    // The second body goes into the first element after a line break and is followed by another:
    // "\nb{color:red}\n" + "\n" + "b{color:blue}" + "\n". The order must stay, because of two
    // equal CSS rules the later one wins, here blue. The "b{}" in the paragraph is plain text and
    // is left alone.
    QTest::newRow("two, in order")
        << QStringLiteral("<head><style>\nb{color:red}\n</style><title>t</title>"
                          "<style>b{color:blue}</style></head><p>b{}</p>")
        << QStringLiteral("<head><style>\nb{color:red}\n\nb{color:blue}\n</style><title>t</title>"
                          "</head><p>b{}</p>");
    // The first element keeps its own attributes, while those of the later ones go with their
    // tags: media="all" is not in the result. <stylish> begins like a style tag but is another
    // tag, so it must not be taken for one.
    QTest::newRow("attributes and three elements")
        << QStringLiteral("<style type=\"text/css\">x{}</style><style>y{}</style>"
                          "<style media=\"all\">z{}</style><stylish>")
        << QStringLiteral("<style type=\"text/css\">x{}\ny{}\nz{}\n</style><stylish>");
}

void TestHelpRules::style_elements_are_joined()
{
    QFETCH(QString, page);
    QFETCH(QString, expected);
    QCOMPARE(help_styles_joined(page), expected);
}

void TestHelpRules::rich_text_rules_come_last()
{
    // After the page's and the dark theme's rules, in the one element left.
    const QString page = help_for_rich_text(
        help_with_dark_style(QStringLiteral("<head><style>pre{}</style></head><pre>x</pre>")));
    // The dark style came in as a second element; one opening tag left means the two were joined.
    QCOMPARE(page.count(QStringLiteral("<style")), 1);
    // The three positions stand for the three sources of rules: the page's own, the dark style's
    // and the one for rich text. In CSS a later rule beats an earlier one of equal weight, so the
    // order decides which of them takes effect.
    const int own = page.indexOf(QStringLiteral("pre{}"));
    const int dark = page.indexOf(QStringLiteral(".shortcut-key"));
    const int wrap = page.indexOf(QStringLiteral("pre { white-space: pre-wrap; }"));
    // indexOf() gives -1 for a text that is not there. Checking the first position for that is
    // enough, as the other two must be greater still.
    QVERIFY(own >= 0 && own < dark && dark < wrap);
    // The wrapping rule stands before the closing tag, so it is part of the style sheet and not
    // text shown on the page.
    QVERIFY(wrap < page.indexOf(QStringLiteral("</style>")));
    // A page with neither a style element nor a head comes back as it was; no element is made up
    // for the wrapping rule.
    QCOMPARE(help_for_rich_text(QStringLiteral("<p>x</p>")), QStringLiteral("<p>x</p>"));
}

void TestHelpRules::base_url_is_the_help_folder()
{
    // The base is the page's path without its file name, written as a file URL. The path is a
    // plain literal, and the test creates nothing there.
    const QUrl base = help_base_url(QStringLiteral("/opt/nurvelo/resources/help/help_ar.html"));
    // The result ends in "help" with no slash after it. Resolving a relative reference replaces
    // the last segment of the base, which is why "help" itself gives way to "style.css" below.
    QCOMPARE(base, QUrl(QStringLiteral("file:///opt/nurvelo/resources/help")));
    // Without the trailing separator a relative reference lands beside the help folder.
    QCOMPARE(base.resolved(QUrl(QStringLiteral("style.css"))),
             QUrl(QStringLiteral("file:///opt/nurvelo/resources/style.css")));
}

// The rows pin one limit: the page is read again once the clock is more than 300 s past the
// modification time recorded at the last read. An age of 100 s and a request after 200 s make 300,
// still cached; after 201 s they make 301, and the file is read. Time since the read does not
// count: 201 s after it would otherwise still be within the limit.
void TestHelpRules::reload_rule_data()
{
    // The page is changed on disk right after the first read; it is asked for later.
    QTest::addColumn<int>("age_at_first_read"); // seconds since the page was last changed
    QTest::addColumn<int>("asked_after"); // seconds after the first read
    QTest::addColumn<bool>("sees_the_change");
    // 1000 s of age plus 1 s is already past the limit, so a page left alone for long is looked at
    // again on the next request.
    QTest::newRow("old page: at once") << 1000 << 1 << true;
    QTest::newRow("changed 100 s before the read: cached at once") << 100 << 1 << false;
    QTest::newRow("changed 100 s before the read: cached at 300 s") << 100 << 200 << false;
    QTest::newRow("changed 100 s before the read: read at 301 s") << 100 << 201 << true;
    QTest::newRow("changed at the read: cached for 300 s") << 0 << 300 << false;
    QTest::newRow("changed at the read: read after 300 s") << 0 << 301 << true;
}

void TestHelpRules::reload_rule()
{
    QFETCH(int, age_at_first_read);
    QFETCH(int, asked_after);
    QFETCH(bool, sees_the_change);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("help_ar.html"));
    // A fixed start keeps the sums exact; the real time of day plays no part.
    const qint64 start = 1'700'000'000;
    qint64 now = start;
    write_page(path, page("الأولى"), start - age_at_first_read);
    // The clock is handed in as a function that reads `now` by reference. Setting the variable
    // further down moves the cache's time without any waiting, and `now` has to outlive the cache.
    HelpCacheManager cache(path, [&now] { return now; });
    // Nothing has been asked for yet, so the time recorded here shows that the constructor already
    // does the first read.
    QCOMPARE(cache.recorded_modification_time(), start - age_at_first_read);

    // The second page has another text and a later time than the recorded one. Which text comes
    // back tells whether the file was read again.
    write_page(path, page("الثانية"), start + 1);
    now = start + asked_after;
    const QString expected = QString::fromUtf8(page(sees_the_change ? "الثانية" : "الأولى"));
    QCOMPARE(cache.get_content(false), expected);
    // The dark page must be built from the same text as the light one at the same moment, so
    // switching the theme cannot show another state of the guide.
    QCOMPARE(cache.get_content(true), help_with_dark_style(expected));
}

void TestHelpRules::missing_page_gives_an_empty_window_until_it_appears()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("help_ar.html"));
    // The page does not exist when the cache is made. That must not fail or print the error text;
    // it only leaves the cache empty, with 0 as the recorded time.
    HelpCacheManager cache(path, [] { return qint64(1'700'000'000); });
    QCOMPARE(cache.get_content(false), QString());
    QCOMPARE(cache.get_content(true), QString());
    QCOMPARE(cache.recorded_modification_time(), qint64(0));

    // The page is dated 700,000,000 s before the fixed clock, far past the 300 s limit. The call
    // after the removal is thus not answered by the limit: the cache has to meet the missing file
    // and still keep its text.
    write_page(path, page("هنا"), 1'000'000'000);
    QCOMPARE(cache.get_content(false), QString::fromUtf8(page("هنا")));
    // A page that goes away later leaves the last one read on screen.
    QVERIFY(QFile::remove(path));
    QCOMPARE(cache.get_content(false), QString::fromUtf8(page("هنا")));
}

void TestHelpRules::unreadable_page_data()
{
    QTest::addColumn<bool>("folder"); // a folder where the page should be, else broken UTF-8
    QTest::newRow("a folder in its place") << true;
    QTest::newRow("not UTF-8") << false;
}

void TestHelpRules::unreadable_page()
{
    QFETCH(bool, folder);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("help_ar.html"));
    // Both cases have something at the path, unlike a missing page, which gives an empty text and
    // no warning. A folder cannot be read as a file, and the bytes FF and FE never occur in UTF-8.
    if (folder)
        QVERIFY(QDir().mkpath(path));
    else
        write_page(path, QByteArray("<html><head></head><body>\xff\xfe</body></html>"),
                   1'000'000'000);
    // An expected message has to be announced before the call that prints it, and each
    // announcement covers one message. The test also fails if the message does not come. This one
    // belongs to the constructor's read.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Help content error: ")));
    HelpCacheManager cache(path, [] { return qint64(1'700'000'000); });
    // A second and a third warning are expected, one for each request: a failed read is not
    // remembered but tried again.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Help content error: ")));
    QCOMPARE(cache.get_content(false), QStringLiteral("<h1>Help content unavailable</h1>"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Help content error: ")));
    // The error text is the same in both themes, as it has no head for the dark style to go into.
    QCOMPARE(cache.get_content(true), QStringLiteral("<h1>Help content unavailable</h1>"));
}

void TestHelpRules::shortcut_table_rows()
{
    // "#" a heading, "-" the empty row, otherwise "shortcut|description".
    const QStringList expected{
        QStringLiteral("# لمزيد من التفاصيل : F1 أو Ctrl + Shift + H"),
        QStringLiteral("-"),
        QStringLiteral("#التنقل والبحث"),
        QStringLiteral("Ctrl + F|الانتقال إلى حقل البحث"),
        QStringLiteral("Ctrl + Shift + F|التحول الى \"البحث بالكلمات\" ثم الانتقال إلى حقل البحث"),
        QStringLiteral("Ctrl + W|التحول الى \"البحث بالسورة\" ثم الانتقال إلى حقل البحث"),
        QStringLiteral(
            "Ctrl + Shift + W|التحول الى \"البحث بنطاق الآيات\" ثم الانتقال إلى حقل البحث"),
        QStringLiteral("Ctrl + Shift + I|إحصاءات البحث المعروض: مواضعه في السور والأجزاء"),
        QStringLiteral("Ctrl + Shift + D|فتح قاموس الكلمات"),
        QStringLiteral("Ctrl + J|الانتقال إلى سورة الآية المحددة"),
        QStringLiteral("Ctrl + K|العودة إلى سورة التشغيل الحالية"),
        QStringLiteral("Ctrl + M|العودة إلى السورة المختارة في قائمة السور"),
        QStringLiteral("Ctrl + G|الانتقال إلى آية أو سورة أو جزء أو حزب أو صفحة"),
        QStringLiteral("Ctrl + E|التبديل بين قائمة الآيات وصفحات المصحف"),
        QStringLiteral("Alt + PgDown / PgUp|الجزء التالي / السابق"),
        QStringLiteral("Ctrl + PgDown / PgUp|الصفحة التالية / السابقة"),
        QStringLiteral("← Left / Right →|التنقل بين السور"),
        QStringLiteral("Ctrl + 1|عرض سورة الفاتحة"),
        QStringLiteral("↑ Up / Down ↓|التنقل بين الآيات"),
        QStringLiteral("Insert|تحديد الآية الحالية أو إلغاء تحديدها ثم الانتقال إلى التالية"),
        QStringLiteral("Ctrl + ↑ / ↓|الانتقال بين الآيات دون تغيير التحديد"),
        QStringLiteral("Enter| إظهار سياق الآية الحالية (12 آية قبلها و 12 بعدها)   "),
        QStringLiteral("Backspace|العودة الى النتائج من سياق الآية"),
        QStringLiteral("Ctrl + C| نسخ الآيات المحددة"),
        QStringLiteral("Ctrl + Shift + C| نسخ جميع النتائج "),
        QStringLiteral("#التشغيل الصوتي"),
        QStringLiteral("Space|تلاوة الآية المحددة أو توقيف/تشغيل التلاوة"),
        QStringLiteral("Ctrl + Space|إيقاف أي تلاوة ثم تلاوة الآية المحددة مرة واحدة"),
        QStringLiteral("Ctrl + P|تلاوة الآية و 5 بعدها"),
        QStringLiteral("Ctrl + A|تلاوة السورة من الآية المحددة و الاستمرار في تلاوة القرآن"),
        QStringLiteral("Ctrl + Shift + P|تلاوة جميع النتائج بدءا من الآية المحددة"),
        QStringLiteral("Ctrl + R|تكرار الإستماع لجميع النتائج"),
        QStringLiteral("Ctrl + Shift + R|تكرار الإستماع لجميع النتائج عددا محددا من المرات"),
        QStringLiteral("Ctrl + S|توقيف وإنهاء التلاوة"),
        QStringLiteral("Ctrl + Shift + A|تحديد مجلد الصوتيات"),
        QStringLiteral("Ctrl + Alt + R|القرّاء: اختيار قارئ وتنزيل تلاوته"),
        QStringLiteral("#إدارة الملاحظات"),
        QStringLiteral("Ctrl + Shift + N| إظهار نافذة إدارة الملاحظات"),
        QStringLiteral("Ctrl + N|كتابة ملاحظة الآية المحددة"),
        QStringLiteral("Ctrl + Alt + N|كل ملاحظات الآية المعروضة في نافذة إدارة الملاحظات"),
        QStringLiteral("Ctrl + S|حفظ الملاحظة والمؤشر في محررها"),
        QStringLiteral("Delete|حذف ملاحظة الآية المعروضة في سياقها"),
        QStringLiteral("Ctrl + Shift + E|نقل البيانات والنسخ الاحتياطي"),
        QStringLiteral("Ctrl + Shift + U|الاستعادة من نسخة احتياطية تلقائية"),
        QStringLiteral("#إدارة الدروس"),
        QStringLiteral("Ctrl + Shift + T|إظهار نافذة الدروس"),
        QStringLiteral("← Left / Right →|التنقل بين الدروس"),
        QStringLiteral("↑ Up / Down ↓|التنقل بين التسجيلات"),
        QStringLiteral("Delete|حذف التسجيل المحدد  "),
        QStringLiteral("Ctrl + Delete|حذف التسجيل المحدد كذلك"),
        QStringLiteral("Ctrl + Up / Ctrl + Down|تغيير ترتيب التسجيلات"),
        QStringLiteral("Ctrl + T|إضافة الآيات المحددة إلى أحد الدروس"),
        QStringLiteral("Ctrl + Y|إضافة البحث الحالي إلى أحد الدروس"),
        QStringLiteral("#إدارة المرجعيات"),
        QStringLiteral("Ctrl + Shift + B|فتح نافذة المرجعيات"),
        QStringLiteral("Ctrl + B|إضافة الآية المحددة الى قائمة المرجعيات"),
        QStringLiteral("Delete|حذف الآية المحددة من قائمة المرجعيات"),
        QStringLiteral("Ctrl + Z|إعادة المرجعيات المحذوفة منذ فتح النافذة"),
        QStringLiteral("#إدارة الآيات المثبتة"),
        QStringLiteral("Ctrl + Shift + O|فتح نافذة الآيات المثبتة"),
        QStringLiteral("Ctrl + O|إضافة/إزالة تثبيت الآية الحالية"),
        QStringLiteral("#الإعدادات العامة"),
        QStringLiteral("Ctrl + D|تبديل الوضع الليلي"),
        QStringLiteral("Ctrl + L|إظهار الترجمة تحت الآيات أو إخفاؤها"),
        QStringLiteral("Ctrl + H|إظهار نافذة اختصارات لوحة المفاتيح"),
        QStringLiteral("F1 / Ctrl + Shift + H|فتح نافذة المساعدة أو إغلاقها"),
        QStringLiteral("Esc|تبديل نوع الخط : عثماني / مبسط"),
        QStringLiteral("Ctrl + =|زيادة حجم الخط"),
        QStringLiteral("Ctrl + +|زيادة حجم الخط"),
        QStringLiteral("Ctrl + -|نقصان حجم الخط"),
        QStringLiteral("Ctrl + Shift + L|تحديد الكلمات المميزة دائما"),
        QStringLiteral("#التطبيق"),
        QStringLiteral("Ctrl + I|نافذة «حول» البرنامج"),
        QStringLiteral("Ctrl + Q|إغلاق التطبيق"),
    };
    const QVector<CompactHelpRow> &rows = compact_help_rows();
    // The number is checked before the loop, so that expected.at(i) stays within the list. A new
    // row in the table needs a line in the list above and a new total here and in the window test;
    // a new heading changes the count of headings too.
    QCOMPARE(rows.size(), 74);
    int headings = 0;
    int empty = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const CompactHelpRow &row = rows.at(i);
        QString text;
        // Each row is turned into the notation of the list. A kind not handled here would leave
        // the text empty and fail the comparison, since no expected line is empty.
        switch (row.kind) {
        case CompactHelpRow::Kind::Heading:
            ++headings;
            // A heading keeps its text in the shortcut field; its description is not looked at.
            text = u'#' + row.shortcut;
            break;
        case CompactHelpRow::Kind::Empty:
            ++empty;
            text = QStringLiteral("-");
            break;
        case CompactHelpRow::Kind::Entry:
            text = row.shortcut + u'|' + row.description;
            break;
        }
        // The comparison is exact, including spaces at the start or end of a description, which
        // some rows have.
        QCOMPARE(text, expected.at(i));
    }
    // 9 headings, 1 empty row and 64 entries make the 74 rows.
    QCOMPARE(headings, 9);
    QCOMPARE(empty, 1);
    // U+202A opens a left-to-right embedding and U+202C closes it. Without them a key such as
    // "Ctrl + H" could have its parts reordered inside the right-to-left table.
    QCOMPARE(left_to_right_embedded(QStringLiteral("Ctrl + H")),
             QString(QChar(0x202A) + QStringLiteral("Ctrl + H") + QChar(0x202C)));
}

void TestHelpRules::engine_start_rule_data()
{
    QTest::addColumn<bool>("root");
    QTest::addColumn<bool>("sandbox_switched_off");
    QTest::addColumn<QByteArray>("flags");
    QTest::addColumn<bool>("starts");
    // For an ordinary user the engine may start with its sandbox on; the rule holds back only
    // root.
    QTest::newRow("user") << false << false << QByteArray("--password-store=disable") << true;
    QTest::newRow("root") << true << false << QByteArray("--password-store=disable") << false;
    // Root may start the engine once the sandbox is off, and either way of switching it off is
    // enough: the separate switch here, or the flag in the next row.
    QTest::newRow("root, sandbox off") << true << true << QByteArray() << true;
    QTest::newRow("root, --no-sandbox")
        << true << false << QByteArray("--password-store=disable --no-sandbox") << true;
    // The flag must match as a whole word. A plain search for "--no-sandbox" would also find it at
    // the start of "--no-sandboxing" and let the engine start.
    QTest::newRow("root, a flag that only starts alike")
        << true << false << QByteArray("--no-sandboxing") << false;
}

void TestHelpRules::engine_start_rule()
{
    QFETCH(bool, root);
    QFETCH(bool, sandbox_switched_off);
    QFETCH(QByteArray, flags);
    QFETCH(bool, starts);
    // User, switch and flags are all passed in, so the cases for root are tested whoever runs the
    // program.
    QCOMPARE(help_engine_can_start(root, sandbox_switched_off, flags), starts);
}

// No window is opened here, so an application object without the GUI is enough and no display is
// needed. The moc file included below is required because the class with Q_OBJECT is defined in
// this source file.
QTEST_GUILESS_MAIN(TestHelpRules)
#include "test_help_rules.moc"
