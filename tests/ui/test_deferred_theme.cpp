// A hidden window takes a theme switch when it shows, a shown one at once, and a switch there
// and back while hidden costs it nothing.
#include "views/deferred_theme.h"

#include "utils/theme.h"

#include <QTest>
#include <QWidget>

class TestDeferredTheme : public QObject
{
    Q_OBJECT

private slots:
    void switches_reach_a_window_when_it_is_seen()
    {
        Theme theme;
        QWidget window;
        QList<bool> applied;
        new DeferredTheme(&window, &theme, [&](bool dark) { applied << dark; });

        theme.set_dark(true);
        QVERIFY(applied.isEmpty());
        window.show();
        QCOMPARE(applied, QList<bool>{true});

        theme.set_dark(false);
        QCOMPARE(applied, (QList<bool>{true, false}));

        window.hide();
        theme.set_dark(true);
        theme.set_dark(false);
        window.show();
        QCOMPARE(applied, (QList<bool>{true, false}));
    }
};

QTEST_MAIN(TestDeferredTheme)
#include "test_deferred_theme.moc"
