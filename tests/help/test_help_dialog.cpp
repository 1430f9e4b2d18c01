// The user guide in the browser engine: one window, the theme at each showing, links handed to
// the desktop, and the key that opens and closes it. Runs under its own Xvfb display.
#include "../ui/ui_fixture.h"
#include "utils/help_page_style.h"
#include "views/dialogs/help/help_dialog.h"

#include <QAction>
#include <QDesktopServices>
#include <QListView>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include <unistd.h>

namespace {

// QDesktopServices finds the slot by name through the meta-object, so a handler needs Q_OBJECT and
// a slot whose name matches the string given to setUrlHandler.
class LinkRecorder : public QObject
{
    Q_OBJECT

public slots:
    void open(const QUrl &url) { opened << url; }

public:
    QList<QUrl> opened;
};

// Makes the window the active one and waits until the X server's focus events have settled.
bool activate(QWidget *window)
{
    // The pause comes before the request, so that focus events still on their way from an earlier
    // show or hide are handled first and cannot undo the activation. False means the window was
    // not active within 5 seconds.
    QTest::qWait(200);
    window->activateWindow();
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, 5000);
}

// Runs a script in the page and waits for its result.
QVariant run_script(QWebEnginePage *page, const QString &script)
{
    // runJavaScript returns at once and hands over the value later, so a separate flag marks the
    // end: a script may rightly give an invalid value. After 10 seconds the caller gets an invalid
    // QVariant, which reads as an empty string, an empty list or 0.
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    // Waiting must keep the event loop running, because the result is delivered through it.
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        return {};
    return result;
}

// Waits until the page shows a document whose body holds the marker text.
bool page_shows(QWebEnginePage *page, const QString &marker)
{
    // Each round runs a fresh script. While the document has no body yet the script gives an empty
    // string, which does not hold the marker, so the wait goes on instead of failing on a script
    // error.
    return QTest::qWaitFor(
        [&] {
            return run_script(page, QStringLiteral("document.body ? document.body.innerText : ''"))
                .toString()
                .contains(marker);
        },
        20000);
}

// The tests depend on these details: the light background #FBFAF6 is what theme_at_each_showing
// reads back as rgb(251, 250, 246), and the 3000px block pushes the "far" paragraph well below the
// first screen, so that reaching it takes a real scroll. The ids are the ones click_link is called
// with.
const QString kFixturePage = QStringLiteral(
    "<!DOCTYPE html><html lang=\"ar\" dir=\"rtl\"><head><meta charset=\"utf-8\">"
    "<style>body { background-color: #FBFAF6; } a { font-size: 30px; }</style></head>"
    "<body><p id=\"marker\">صفحة المساعدة</p>"
    "<p><a id=\"out\" href=\"https://tanzil.net/\">tanzil</a></p>"
    "<p><a id=\"broken\" href=\"nurvelo-nowhere:x\">nowhere</a></p>"
    "<p><a id=\"inside\" href=\"#far\">far</a></p>"
    "<div style=\"height: 3000px\"></div><p id=\"far\">بعيد</p></body></html>");

} // namespace

class TestHelpDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void one_window_opened_and_closed_by_its_key();
    void theme_at_each_showing();
    void clicked_link_opens_outside_and_page_stays();
    void link_the_desktop_cannot_open_leaves_the_page();
    void link_to_a_place_in_the_page_scrolls_it();

private:
    std::unique_ptr<MainWindow> open_window();
    HelpDialog *open_fixture_page();
    void click_link(HelpDialog *dialog, const QString &id);

    QTemporaryDir m_home;
    std::unique_ptr<UiFixture> m_fixture;
    // Owns the help window made by open_fixture_page; null in the test that uses a whole main
    // window.
    std::unique_ptr<QWidget> m_parent;
    // The dialog reads this through the function given to instance(), so a test changes the theme
    // by setting it before a showing.
    bool m_dark = false;
};

void TestHelpDialog::initTestCase()
{
    // Done once, before any test builds a window, and kept for the whole run because m_home lives
    // as long as the test object.
    isolate_user_files(m_home.path());
}

void TestHelpDialog::init()
{
    clear_settings();
    m_fixture = std::make_unique<UiFixture>();
    m_fixture->set_pinned({});
    m_dark = false;
}

void TestHelpDialog::cleanup()
{
    // The help window is a child of its parent; a new parent gets a new one.
    m_parent.reset();
    // The page on show lies under the fixture's root, so the window goes first and the fixture
    // after it.
    m_fixture.reset();
}

// Gives null when the window does not become active or has no listing within 2 seconds; the caller
// must check before using it.
std::unique_ptr<MainWindow> TestHelpDialog::open_window()
{
    auto w = std::make_unique<MainWindow>(m_fixture->setup());
    w->resize(1000, 700);
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get()))
        return nullptr;
    if (!QTest::qWaitFor([&] { return w->listing().has_value(); }, 2000))
        return nullptr;
    return w;
}

HelpDialog *TestHelpDialog::open_fixture_page()
{
    // The folder has to exist before the page is written into it, since opening a file for writing
    // does not create folders.
    const QString page = m_fixture->root() + QStringLiteral("/resources/help/help_ar.html");
    QDir().mkpath(QFileInfo(page).path());
    UiFixture::write(page, kFixturePage);
    m_parent = std::make_unique<QWidget>();
    // The function captures this object and is asked for the theme later, so m_dark must hold the
    // wanted value before show() below.
    HelpDialog *dialog = HelpDialog::instance(
        m_parent.get(), [this] { return m_dark; }, page);
    dialog->show();
    return dialog;
}

void TestHelpDialog::click_link(HelpDialog *dialog, const QString &id)
{
    // The page itself reports the middle of the link, measured from the top left of the visible
    // area, and that point is clicked as a widget position. The link must therefore be in view
    // already: nothing here scrolls to it.
    auto *view = dialog->findChild<QWebEngineView *>();
    const QVariantList box
        = run_script(view->page(),
                     QStringLiteral("(function() { var r = document"
                                    ".getElementById('%1').getBoundingClientRect();"
                                    " return [r.left + r.width / 2, r.top + "
                                    "r.height / 2]; })()")
                         .arg(id))
              .toList();
    // An unknown id makes the script fail and leaves an empty list, so this check protects the two
    // reads below. A failed check leaves only this helper; the test is marked as failed but its
    // caller runs on.
    QCOMPARE(box.size(), 2);
    const QPoint point(qRound(box.at(0).toDouble()), qRound(box.at(1).toDouble()));
    // The engine draws the page in an inner widget that takes the input, and the view names it as
    // its focus proxy. A click sent to the view itself would not reach the page.
    QWidget *target = view->focusProxy();
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton, {}, point);
}

void TestHelpDialog::one_window_opened_and_closed_by_its_key()
{
    const auto w = open_window();
    QVERIFY(w);
    QTest::keyClick(w->results_view(), Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    const QList<HelpDialog *> windows = w->findChildren<HelpDialog *>();
    QCOMPARE(windows.size(), 1);
    HelpDialog *dialog = windows.constFirst();
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isModal());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("دليل استخدام Nurvelo"));
    QCOMPARE(dialog->size(), QSize(800, 600));
    // The real guide is the page shown.
    auto *view = dialog->findChild<QWebEngineView *>();
    QVERIFY(view);
    // Compares the class name at run time, so the page's own type need not be known here.
    QCOMPARE(view->page()->metaObject()->className(), "CustomWebEnginePage");
    QVERIFY(page_shows(view->page(), QStringLiteral("لغة البحث بالأمثلة")));

    // Asking again gives the same window unchanged.
    QCOMPARE(HelpDialog::instance(w.get()), dialog);

    // The key closes the guide from the main window, and opens it again.
    QVERIFY(activate(w.get()));
    QTest::keyClick(w->results_view(), Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!dialog->isVisible());
    QVERIFY(activate(w.get())); // Xvfb has no window manager to hand the focus back
    QTest::keyClick(w->results_view(), Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(dialog->isVisible());
    // The same list as before shows that the key hid and showed one dialog, without making a
    // second.
    QCOMPARE(w->findChildren<HelpDialog *>(), windows);

    // From inside the guide the same key puts it away.
    QVERIFY(activate(dialog));
    // The focus is usually on a widget inside the dialog, but there may be none; the dialog itself
    // then takes the key.
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : dialog, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    // Web content handles keys asynchronously, so the window may close a little after the key
    // click returns.
    QVERIFY(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 3000));
}

void TestHelpDialog::theme_at_each_showing()
{
    // Set before the page is opened, because the first showing already reads it.
    m_dark = true;
    HelpDialog *dialog = open_fixture_page();
    auto *view = dialog->findChild<QWebEngineView *>();
    QVERIFY(page_shows(view->page(), QStringLiteral("صفحة المساعدة")));
    QCOMPARE(view->page()->backgroundColor(), QColor(QStringLiteral("#333")));
    const QString head
        = run_script(view->page(), QStringLiteral("document.head.innerHTML")).toString();
    QVERIFY(head.contains(QStringLiteral("#333333 !important")));
    QVERIFY(head.contains(QStringLiteral(".shortcut-key")));
    // The computed style tells which rule won: #333333 is rgb(51, 51, 51), so the dark rule has
    // beaten the fixture page's own background.
    QCOMPARE(run_script(view->page(),
                        QStringLiteral(
                            "document.body ? getComputedStyle(document.body).backgroundColor : ''"))
                 .toString(),
             QStringLiteral("rgb(51, 51, 51)"));

    // A theme switch while the window is open waits for the next showing.
    m_dark = false;
    // Leaves time for a change that must not come; checking at once would pass even if the page
    // were repainted a moment later.
    QTest::qWait(200);
    QCOMPARE(view->page()->backgroundColor(), QColor(QStringLiteral("#333")));
    dialog->hide();
    dialog->show();
    // The new look arrives asynchronously, so the colour is polled until the page's own #FBFAF6 is
    // back.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return run_script(
                       view->page(),
                       QStringLiteral(
                           "document.body ? getComputedStyle(document.body).backgroundColor : ''"))
                       .toString()
                == QStringLiteral("rgb(251, 250, 246)");
        },
        20000));
    QCOMPARE(view->page()->backgroundColor(), QColor(QStringLiteral("#FFF")));
    // The dark rules must be gone from the document, not merely outweighed by others.
    QVERIFY(!run_script(view->page(), QStringLiteral("document.head.innerHTML"))
                 .toString()
                 .contains(QStringLiteral("!important")));
}

void TestHelpDialog::clicked_link_opens_outside_and_page_stays()
{
    HelpDialog *dialog = open_fixture_page();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto *view = dialog->findChild<QWebEngineView *>();
    QVERIFY(page_shows(view->page(), QStringLiteral("صفحة المساعدة")));
    // Kept to compare with after the click, as the page must not navigate away.
    const QUrl shown = view->page()->url();
    LinkRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    // The handler is a local object that Qt holds by pointer. The guard is declared after it and
    // so runs before it is destroyed, also when a failed check leaves the test early.
    const auto unset
        = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); });
    click_link(dialog, QStringLiteral("out"));
    QVERIFY(QTest::qWaitFor([&] { return !recorder.opened.isEmpty(); }, 10000));
    // Comparing the whole list also catches a link that is opened twice.
    QCOMPARE(recorder.opened, QList<QUrl>{QUrl(QStringLiteral("https://tanzil.net/"))});
    // A navigation inside the view would start only after the click, so it gets time to show
    // before the address is compared.
    QTest::qWait(300);
    QCOMPARE(view->page()->url(), shown);
    QVERIFY(page_shows(view->page(), QStringLiteral("صفحة المساعدة")));
}

void TestHelpDialog::link_the_desktop_cannot_open_leaves_the_page()
{
    HelpDialog *dialog = open_fixture_page();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto *view = dialog->findChild<QWebEngineView *>();
    QVERIFY(page_shows(view->page(), QStringLiteral("صفحة المساعدة")));
    const QUrl shown = view->page()->url();
    // A handler without the method it names: the desktop reports that it cannot open the link.
    LinkRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("nurvelo-nowhere"), &recorder, "missing");
    const auto unset
        = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("nurvelo-nowhere")); });
    // Both expectations must be set before the click. They also act as checks: QtTest fails the
    // test when an expected message never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No such method")));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Help: the desktop cannot open")));
    click_link(dialog, QStringLiteral("broken"));
    // There is no event to wait for when nothing should happen, so the wait is a fixed one.
    QTest::qWait(1000);
    QVERIFY(dialog->isVisible());
    QCOMPARE(view->page()->url(), shown);
    QVERIFY(page_shows(view->page(), QStringLiteral("صفحة المساعدة")));
}

void TestHelpDialog::link_to_a_place_in_the_page_scrolls_it()
{
    HelpDialog *dialog = open_fixture_page();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto *view = dialog->findChild<QWebEngineView *>();
    QVERIFY(page_shows(view->page(), QStringLiteral("صفحة المساعدة")));
    LinkRecorder recorder;
    // Would record the link if it were handed to the desktop as a file address; the list must stay
    // empty.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    const auto unset
        = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
    click_link(dialog, QStringLiteral("inside"));
    QVERIFY(QTest::qWaitFor(
        [&] {
            // The target lies below the 3000px block, so arriving there scrolls well past 1000. A
            // script without a result counts as 0 and is tried again.
            return run_script(view->page(), QStringLiteral("window.scrollY")).toDouble() > 1000;
        },
        10000));
    QVERIFY(recorder.opened.isEmpty());
    QVERIFY(page_shows(view->page(), QStringLiteral("صفحة المساعدة")));
}

// Written out instead of using QTEST_MAIN because the environment has to be set before the
// application and the engine start.
int main(int argc, char *argv[])
{
    // The engine refuses to run its sandbox as root.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--password-store=disable");
    QApplication app(argc, argv);
    TestHelpDialog test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_help_dialog.moc"
