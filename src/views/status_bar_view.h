#pragma once

#include <QObject>
#include <QString>

class MainWindow;

// The window's status bar: the maker's notice, the messages and counts, the search's
// suggestions, the reading place's location and the help hint. Its labels are the window's.
class StatusBarView : public QObject
{
    Q_OBJECT

public:
    explicit StatusBarView(MainWindow &window);

    // Builds the bar into the window's status bar and sets the window's label members.
    void build();
    // The link to the About box, readable on the theme given.
    void set_maker_notice(bool dark);
    // The juz, hizb, quarter and page of the verse being read.
    void update_location_label();
    // The line's lasting text: the count of the list (or the division listed), the occurrences,
    // then `note` (the verse being recited).
    void show_permanent_text(const QString &note);

private:
    // Draws what the status line shows.
    void show_status_line();

    MainWindow &m_window;
};
