// The flow layout of the course manager's buttons, the entry painter and the course picker.
#include "course_fixture.h"
#include "models/courses/course_entry.h"
#include "models/courses/course_entry_model.h"
#include "views/dialogs/courses/course_item_delegate.h"
#include "views/dialogs/courses/flow_layout.h"

#include <QJsonDocument>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QtTest>

namespace {

// The fixed size leaves a layout no room to stretch or shrink the box, so positions can be worked
// out exactly. The parent owns the box.
QWidget *fixed_box(QWidget *parent, int width, int height)
{
    auto *box = new QWidget(parent);
    box->setFixedSize(width, height);
    return box;
}

} // namespace

// Checks three separate parts of the course manager without opening the manager itself. The flow
// layout is measured through the geometry it gives to plain boxes, the delegate by painting into
// an image and reading pixels, and the picker by clicking its buttons and comparing its list with
// the store. Each test gets a new fixture and host, so courses saved by one do not show up in
// another.
class TestCourseWidgets : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // The host is built from the fixture, so it is declared after it and released before it.
    std::unique_ptr<UiFixture> m_fixture;
    std::unique_ptr<RecordingHost> m_host;

    // The expected distance between two boxes: the 4 given to the layout as spacing plus what the
    // style asks for between two push buttons. The style is queried here so that the expected
    // positions follow it instead of a fixed number.
    int gap(Qt::Orientation orientation) const
    {
        return 4
            + QApplication::style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton,
                                                   orientation);
    }

private slots:
    void initTestCase()
    {
        isolate_user_files(m_home.path());
        // gap() asks this style for its spacing, so the style is fixed before any layout is
        // measured.
        QApplication::setStyle(QStringLiteral("Fusion"));
    }

    void init()
    {
        UserPrompt::set_test_mode(true);
        m_fixture = std::make_unique<UiFixture>();
        m_host = std::make_unique<RecordingHost>(*m_fixture);
    }

    void cleanup()
    {
        m_host.reset();
        m_fixture.reset();
    }

    void flow_layout_without_items()
    {
        QWidget container;
        auto *flow = new FlowLayout(&container, 3, 4);
        // An empty layout has no line, so its height is 0; the margins count in the size hints but
        // not here.
        QCOMPARE(flow->heightForWidth(100), 0);
        // The margin of 3 on both sides gives 6 in each direction.
        QCOMPARE(flow->minimumSize(), QSize(6, 6));
        QCOMPARE(flow->sizeHint(), QSize(6, 6));
        QVERIFY(flow->hasHeightForWidth());
        // An index outside the list gives a null pointer, which is how Qt's layout code finds the
        // end of the items.
        QCOMPARE(flow->itemAt(0), nullptr);
        QCOMPARE(flow->takeAt(-1), nullptr);
    }

    void flow_layout_wraps_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QList<int>>("lines"); // the line each item lands on
        QTest::newRow("all on one line") << 400 << QList<int>{50, 50, 50} << QList<int>{0, 0, 0};
        // Two boxes need 100 plus one gap and fit into 120; a third would need 150 plus two gaps.
        QTest::newRow("third wraps") << 120 << QList<int>{50, 50, 50} << QList<int>{0, 0, 1};
        // A box wider than the line stays where it is when it comes first, since a new line would
        // give it no more room. The next box then has to wrap.
        QTest::newRow("wide first item stays, second wraps")
            << 100 << QList<int>{200, 30} << QList<int>{0, 1};
        QTest::newRow("each on its own line")
            << 40 << QList<int>{50, 50, 50} << QList<int>{0, 1, 2};
    }

    // Replays the layout by hand: x moves on by the box width and a gap, and returns to the left
    // edge when the table names a new line.
    void flow_layout_wraps()
    {
        QFETCH(int, width);
        QFETCH(QList<int>, widths);
        QFETCH(QList<int>, lines);
        QWidget container;
        auto *flow = new FlowLayout(&container, 2, 4);
        QList<QWidget *> boxes;
        for (int w : widths) {
            boxes << fixed_box(&container, w, 20);
            flow->addWidget(boxes.last());
        }
        QCOMPARE(flow->count(), widths.size());
        // A corner away from zero exposes a layout that places its items from (0, 0) instead of
        // from the given rectangle.
        const QPoint origin(5, 7);
        flow->setGeometry(QRect(origin, QSize(width, 200)));
        int x = origin.x();
        int line = 0;
        for (int i = 0; i < boxes.size(); ++i) {
            // The table's line numbers start at 0 and never fall, so a different number means that
            // a new line has begun.
            if (lines.at(i) != line) {
                line = lines.at(i);
                x = origin.x();
            }
            // The margins do not move the items: they start at the rectangle's corner.
            QCOMPARE(boxes.at(i)->geometry(),
                     QRect(x, origin.y() + line * (20 + gap(Qt::Vertical)), widths.at(i), 20));
            x += widths.at(i) + gap(Qt::Horizontal);
        }
        // Line numbers count from 0, so the last one plus 1 is the number of lines. Three lines of
        // 20 need 60 plus two vertical gaps.
        const int line_count = lines.last() + 1;
        QCOMPARE(flow->heightForWidth(width),
                 line_count * 20 + (line_count - 1) * gap(Qt::Vertical));
        const int widest = *std::max_element(widths.begin(), widths.end());
        // The widest box plus the margin of 2 on both sides, and one row of 20 plus the same 4.
        // For boxes of 200 and 30 that is 204 by 24.
        QCOMPARE(flow->minimumSize(), QSize(widest + 4, 24));
    }

    void flow_layout_take_and_reach()
    {
        QWidget container;
        auto *flow = new FlowLayout(&container);
        auto *a = fixed_box(&container, 10, 10);
        auto *b = fixed_box(&container, 10, 10);
        flow->addWidget(a);
        flow->addWidget(b);
        QCOMPARE(flow->itemAt(1)->widget(), b);
        QLayoutItem *taken = flow->takeAt(0);
        QCOMPARE(taken->widget(), a);
        // takeAt hands the item over to the caller, who must delete it. The box itself is not
        // deleted with it and still belongs to the container.
        delete taken;
        QCOMPARE(flow->count(), 1);
        QCOMPARE(flow->itemAt(0)->widget(), b);
    }

    void delegate_paints_backgrounds_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("background"); // empty: the dialog's base colour
        const QString note
            = QStringLiteral(R"({"type": "note", "user_data": {"type": "note", "content": "x"}})");
        QTest::newRow("note, light") << note << false << QStringLiteral("#C8E6C9");
        QTest::newRow("note, dark") << note << true << QStringLiteral("#2a2a2a");
        // This entry has no user_data at all, so the note colour must come from the type found
        // under data.
        QTest::newRow("note kind under data") << QStringLiteral(R"({"data": {"type": "note"}})")
                                              << false << QStringLiteral("#C8E6C9");
        // Painted with the dark theme on, yet it takes the dialog's base colour: the two note
        // colours are not for other kinds.
        QTest::newRow("verse range")
            << QStringLiteral(R"({"user_data": {"type": "ayah", "surah": 2, "start": 1}})") << true
            << QString();
        QTest::newRow("unknown kind")
            << QStringLiteral(R"({"user_data": {"type": "video"}})") << false << QString();
    }

    void delegate_paints_backgrounds()
    {
        QFETCH(QString, entry);
        QFETCH(bool, dark);
        QFETCH(QString, background);
        QWidget dialog;
        m_host->theme.set_dark(dark);
        CourseItemDelegate delegate(&dialog, m_host->engine, &m_host->theme);
        CourseEntryModel model;
        model.set_entries({QJsonDocument::fromJson(entry.toUtf8()).object()});
        QImage image(300, 40, QImage::Format_RGB32);
        // Magenta is none of the expected colours, so a spot the delegate leaves unpainted fails
        // the check.
        image.fill(Qt::magenta);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.font = dialog.font();
        option.state = QStyle::State_Enabled;
        delegate.paint(&painter, option, model.index(0));
        // Drawing has to be finished before the pixels are read.
        painter.end();
        const QColor expected
            = background.isEmpty() ? dialog.palette().color(QPalette::Base) : QColor(background);
        // Two opposite corners, 2 pixels in from the edges of the 300 by 40 image, show that the
        // fill covers the whole row; so near the edge they should also be clear of the text.
        QCOMPARE(image.pixelColor(2, 2), expected);
        QCOMPARE(image.pixelColor(297, 37), expected);
    }

    void delegate_preview_and_standard_rows()
    {
        QWidget dialog;
        CourseItemDelegate delegate(&dialog, m_host->engine, nullptr);
        QVERIFY(!delegate.dark_theme()); // no theme action counts as light
        CourseEntryModel model;
        // The second value is a bare string, not a JSON object, and stands for a row that the
        // delegate cannot treat as an entry.
        model.set_entries({verse_range_item({2, 5, 7}), QStringLiteral("plain text")});
        QCOMPARE(delegate.preview_text(model.index(0)),
                 QStringLiteral("سورة البقرة  الآيات 5 - 7"));
        // A value that is no entry is painted the standard way: its display text over the view's
        // background, not an entry's fill.
        QImage image(300, 40, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.state = QStyle::State_Enabled;
        delegate.paint(&painter, option, model.index(1));
        painter.end();
        // The magenta is still there, so no entry background was filled in behind the text.
        QCOMPARE(image.pixelColor(2, 2), QColor(Qt::magenta));
    }

    void rows_grow_to_hold_their_preview()
    {
        QWidget dialog;
        CourseItemDelegate delegate(&dialog, m_host->engine, nullptr);
        CourseEntryModel model;
        model.set_entries({verse_range_item({2, 5, 7})});
        QListView view;
        view.setModel(&model);
        view.resize(120, 200); // far narrower than the preview line
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QStyleOptionViewItem option;
        // The option carries no rectangle here, so the view set as its widget is the delegate's
        // link to the width it has to fit.
        option.widget = &view;
        option.font = view.font();
        // The qualified call skips the delegate's own sizeHint and gives the plain Qt size of the
        // same row, as a baseline for the growth.
        const QSize standard
            = static_cast<QStyledItemDelegate &>(delegate).QStyledItemDelegate::sizeHint(
                option, model.index(0));
        const QSize grown = delegate.sizeHint(option, model.index(0));
        QVERIFY(grown.height() > standard.height());
        QVERIFY(grown.width() <= view.viewport()->width());
        view.resize(2000, 200); // wide enough for one line
        // The viewport may take its new width some time after resize returns, so this waits until
        // the change has arrived.
        QTRY_VERIFY(view.viewport()->width() > 1000);
        // The same row needs less height once the preview fits on one line, so the size must be
        // worked out from the current width and not kept from before.
        QVERIFY(delegate.sizeHint(option, model.index(0)).height() < grown.height());
    }

    void picker_lists_newest_first_and_creates()
    {
        DbManager &db = m_host->db;
        // Built while the store has no courses. The picker further down is a new dialog, made
        // after the two courses are saved.
        CourseSelectionDialog empty(db, &m_host->window);
        QCOMPARE(empty.windowTitle(), QStringLiteral("Add to Course"));
        QCOMPARE(empty.size(), QSize(400, 400));
        QCOMPARE(empty.course_list->count(), 0);
        // With no current row the result is an empty optional, not an id such as 0.
        QCOMPARE(empty.get_selected_course(), std::nullopt);

        const qint64 a = db.save_course({}, QStringLiteral("A"), {});
        const qint64 b = db.save_course({}, QStringLiteral("B"), {});
        CourseSelectionDialog picker(db, &m_host->window);
        QCOMPARE(picker.course_list->count(), 2);
        QCOMPARE(picker.course_list->item(0)->text(), QStringLiteral("B"));
        QCOMPARE(picker.course_list->item(1)->text(), QStringLiteral("A"));
        picker.course_list->setCurrentRow(1);
        // Row 1 shows "A", the older course, so its id must be a; this ties the rows to the right
        // ids and not just to the titles.
        QCOMPARE(picker.get_selected_course(), std::optional<qint64>(a));

        // Two clicks in a row force a clash of titles: the first course is "New Course", the
        // second gets "(1)" added and becomes the current row above it.
        QTest::mouseClick(picker.new_button, Qt::LeftButton);
        QTest::mouseClick(picker.new_button, Qt::LeftButton);
        QCOMPARE(picker.course_list->count(), 4);
        QCOMPARE(picker.course_list->currentItem()->text(), QStringLiteral("New Course (1)"));
        QCOMPARE(picker.course_list->item(1)->text(), QStringLiteral("New Course"));
        // The id is larger than b, so the selected row is a course created by the clicks and not
        // one of the earlier two.
        QVERIFY(*picker.get_selected_course() > b);
    }

    void picker_accepts_first_row_at_once()
    {
        DbManager &db = m_host->db;
        db.save_course({}, QStringLiteral("old"), {});
        const qint64 newest = db.save_course({}, QStringLiteral("new"), {});
        CourseSelectionDialog picker(db, &m_host->window);
        bool shown = false;
        std::optional<qint64> chosen_at_accept;
        // Arranged before exec, because exec does not return until the dialog is closed. The
        // callback notes the selection while the picker is open, and its true leads to the
        // accepted result below.
        answer_picker(
            [&](CourseSelectionDialog &p) {
                chosen_at_accept = p.get_selected_course();
                return true;
            },
            &shown);
        QCOMPARE(picker.exec(), int(QDialog::Accepted));
        QVERIFY(shown);
        // The callback never picks a row, so the newest course must have been selected already
        // when the picker opened.
        QCOMPARE(chosen_at_accept, std::optional<qint64>(newest));
    }

    void picker_deletes()
    {
        DbManager &db = m_host->db;
        db.save_course({}, QStringLiteral("keep"), {});
        db.save_course({}, QStringLiteral("gone"), {});
        CourseSelectionDialog picker(db, &m_host->window);
        // A newly opened picker with courses has its first row selected, so the selection is
        // cleared to reach the case with nothing to delete.
        picker.course_list->setCurrentItem(nullptr);
        QTest::mouseClick(picker.delete_button, Qt::LeftButton);
        QCOMPARE(UserPrompt::shown(), QStringList{QStringLiteral("Warning")});
        QCOMPARE(UserPrompt::shown_texts(),
                 QStringList{QStringLiteral("Please select a course to delete.")});

        // "gone" was saved last, so it is on row 0.
        picker.course_list->setCurrentRow(0);
        UserPrompt::preset_answer(QMessageBox::No);
        QTest::mouseClick(picker.delete_button, Qt::LeftButton);
        QCOMPARE(UserPrompt::shown().last(), QStringLiteral("Confirm Delete"));
        QCOMPARE(UserPrompt::shown_texts().last(),
                 QStringLiteral("Are you sure you want to delete 'gone'?"));
        // After No the store still has both courses; the count comes from the store and not from
        // the list.
        QCOMPARE(db.get_all_courses().size(), 2);

        UserPrompt::preset_answer(QMessageBox::Yes);
        QTest::mouseClick(picker.delete_button, Qt::LeftButton);
        QCOMPARE(db.get_all_courses().size(), 1);
        QCOMPARE(picker.course_list->count(), 1);
        QCOMPARE(picker.course_list->item(0)->text(), QStringLiteral("keep"));
        // One row is left, but it is not selected on its own, so deleting again first needs a new
        // choice.
        QCOMPARE(picker.get_selected_course(), std::nullopt);
    }

    void picker_reports_store_failure()
    {
        DbManager &db = m_host->db;
        db.save_course({}, QStringLiteral("kept"), {});
        // Opened before the store is blocked, so the list is filled normally and the failure falls
        // on the click alone.
        CourseSelectionDialog picker(db, &m_host->window);
        // SQLite cannot write its journal where a folder of that name stands.
        const QString journal = db.db_path() + QStringLiteral("-journal");
        QVERIFY(QDir().mkdir(journal));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Course store error: ")));
        QTest::mouseClick(picker.new_button, Qt::LeftButton);
        // The folder goes before the store is read again below, so that the final count comes from
        // a working store.
        QVERIFY(QDir().rmdir(journal));
        QCOMPARE(UserPrompt::shown(), QStringList{QStringLiteral("Database Error")});
        // A failed creation must not leave a row in the list for a course that the store does not
        // have.
        QCOMPARE(picker.course_list->count(), 1);
        QCOMPARE(db.get_all_courses().size(), 1);
    }
};

QTEST_MAIN(TestCourseWidgets)
#include "test_course_widgets.moc"
