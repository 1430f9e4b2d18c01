#pragma once

#include "../ui/stub_user_data_host.h"
#include "../ui/ui_fixture.h"
#include "models/database/db_manager.h"
#include "models/search_engine.h"
#include "views/dialogs/courses/course_selection_dialog.h"

#include <QApplication>
#include <QJsonArray>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// A stand-in for the main window that records what the course dialogs ask of it. The corpus is
// the window tests' three-surah text; the store lies in the fixture's data folder.
class RecordingHost final : public StubUserDataHost
{
public:
    explicit RecordingHost(const UiFixture &fixture)
        : db(fixture.data_folder()), engine(fixture.layout())
    {
        use_store(db, engine);
        QObject::connect(&status, &StatusLine::message_shown,
                         [this](const QString &message, int timeout, MessageKind kind) {
                             messages << message;
                             timeouts << timeout;
                             backgrounds << status_line::message_colour(kind);
                         });
    }

    SearchMethod search_method() const override { return method; }
    QString search_field_text() const override { return field; }
    VerseResults listed_rows() const override { return VerseResults(rows); }
    QVector<VerseRef> selected_verses() const override { return selected; }
    void request_listing(const Listing &listing) override
    {
        QVERIFY(listing.is_search());
        searches << search_method_label(*listing.method()) + QLatin1Char('|') + listing.query();
    }
    void recite_verses(int surah, int first, int count) override
    {
        recited << QStringLiteral("%1:%2+%3").arg(surah).arg(first).arg(count);
    }

    DbManager db;
    SearchEngine engine;
    SearchMethod method = SearchMethod::Text;
    QString field;
    int rows = 0;
    QVector<VerseRef> selected;
    QStringList messages;
    QList<int> timeouts;
    QStringList backgrounds;
    QStringList searches;
    QStringList recited;
};

// Answers the next modal course picker once it runs: `choose` gets the picker and returns true
// to accept it, false to cancel. `shown` tells whether a picker ran at all. The poll gives up
// after about a second without a picker; wait for the returned pointer to clear before the next.
inline QPointer<QTimer> answer_picker(std::function<bool(CourseSelectionDialog &)> choose,
                                      bool *shown = nullptr)
{
    if (shown)
        *shown = false;
    auto *poll = new QTimer;
    poll->setInterval(5);
    int *tries = new int(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, choose, shown] {
        auto *picker = qobject_cast<CourseSelectionDialog *>(QApplication::activeModalWidget());
        if (!picker && ++*tries < 200)
            return;
        poll->stop();
        poll->deleteLater();
        delete tries;
        if (!picker)
            return;
        if (shown)
            *shown = true;
        if (choose(*picker))
            picker->accept();
        else
            picker->reject();
    });
    poll->start();
    return poll;
}

// Picks the row with that title.
inline bool pick_title(CourseSelectionDialog &picker, const QString &title)
{
    const QList<QListWidgetItem *> found = picker.course_list->findItems(title, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    picker.course_list->setCurrentItem(found.first());
    return true;
}

inline QJsonArray stored_items(DbManager &db, const QString &title)
{
    for (const CourseSummary &course : db.get_all_courses()) {
        if (course.title == title)
            return course.items;
    }
    return {};
}
