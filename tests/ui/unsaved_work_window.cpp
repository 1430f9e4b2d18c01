// A window of the program on a test text, with unsaved work in the named places, ended from
// outside by the tests of ending without asking. Arguments: the text's folder, the folder for
// the settings, then the names of the places (see unsaved_holders.h). It prints
// "ready <window id>" once the work is on screen, and ends as the program does.
#include "ui_fixture.h"
#include "unsaved_holders.h"
#include "views/session_end.h"

#include <QApplication>
#include <QtTest>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3)
        return 2;
    isolate_user_files(arguments.at(2));
    UiFixture fixture(arguments.at(1));
    MainWindow window(fixture.setup());
    new SessionEnd(window);
    window.resize(900, 700);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)
        || !QTest::qWaitFor([&] { return window.listing().has_value(); }, 10000))
        return 3;
    {
        DbManager db(fixture.data_folder());
        for (const unsaved_holders::Holder &holder : unsaved_holders::chosen(arguments.mid(3)))
            holder.make_work(window, db);
    }
    std::printf("ready %llu\n", static_cast<unsigned long long>(window.internalWinId()));
    std::fflush(stdout);
    return app.exec();
}
