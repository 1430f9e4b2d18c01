#include "views/status_bar_view.h"

#include "models/divisions/division_texts.h"
#include "models/listing/status_line.h"
#include "views/division_marks.h"
#include "views/main_window.h"
#include "views/search_statistics_commands.h"
#include "views/widgets/status_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>

StatusBarView::StatusBarView(MainWindow &window) : QObject(&window), m_window(window) { }

void StatusBarView::build()
{
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    // The notice and the help hint keep the width of their texts; the messages in the middle
    // take all the rest, so a long message is shown whole wherever the window has room for it.
    QLabel *maker = m_window.m_maker_label = new QLabel;
    maker->setTextFormat(Qt::RichText);
    maker->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    set_maker_notice(false);
    // The link opens the program's own About box: it credits the text's source and licence.
    connect(maker, &QLabel::linkActivated, &m_window, &MainWindow::about_dialog);

    StatusLabel *count = m_window.m_result_count = new StatusLabel;
    count->setAlignment(Qt::AlignCenter);
    count->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    QLabel *shortcuts = m_window.m_shortcuts_label = new QLabel(tr("Keys: Ctrl+H · Guide: F1"));
    shortcuts->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // A label of its own, so the messages and counts keep their texts as they are.
    QLabel *location = m_window.m_location_label = new QLabel;
    location->setObjectName(QStringLiteral("location_label"));
    location->setAlignment(Qt::AlignCenter);

    for (QLabel *label : {maker, location, shortcuts})
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(maker, 0);
    row->addWidget(count, 1);
    row->addWidget(m_window.statistics_commands()->status_suggestions(), 0);
    row->addWidget(location, 0);
    row->addWidget(shortcuts, 0);
    connect(m_window.status_line(), &StatusLine::changed, this, &StatusBarView::show_status_line);
    m_window.statusBar()->addPermanentWidget(bar, 1);
}

void StatusBarView::set_maker_notice(bool dark)
{
    // The default link blue is unreadable on the dark theme's grey.
    const QString link_style = dark ? QStringLiteral(" style=\"color:#8ab4f8;\"") : QString();
    m_window.maker_label()->setText(
        tr("<a href=\"#about\"%1>Nurvelo</a> by KAVRON").arg(link_style));
}

void StatusBarView::update_location_label()
{
    const std::optional<VerseResult> verse = m_window.reading_verse();
    const QString text = verse ? verse_location(verse->surah, verse->ayah) : QString();
    if (m_window.location_label()->text() != text)
        m_window.location_label()->setText(text);
}

void StatusBarView::show_permanent_text(const QString &note)
{
    // A listed division says what it is and how many verses it has.
    const std::optional<std::pair<DivisionKind, int>> division = m_window.listed_division();
    const int count = m_window.results_count_int();
    const QString base = division
        ? division_texts::listing_status(division->first, division->second, count)
        : status_line::results_count(count);
    m_window.status_line()->set_permanent_text(
        status_line::permanent_text(base, m_window.total_occurrences(), note));
}

void StatusBarView::show_status_line()
{
    // A message has the whole middle of the line, as long as it is shown.
    const StatusLine *line = m_window.status_line();
    m_window.location_label()->setVisible(!line->message_active());
    m_window.result_count()->setText(line->text());
    m_window.result_count()->setStyleSheet(line->style_sheet());
}
