#pragma once

#include <QCoreApplication>
#include <QString>

class MainWindow;
class QEvent;
class QObject;
class QWidget;
class StatusBarView;

// How the window looks: its style sheet and theme, the verse font size and the permanent
// highlight words. The list's painter reads the results through the window's own getters.
class Appearance
{
    Q_DECLARE_TR_FUNCTIONS(Appearance)

public:
    Appearance(MainWindow &window, StatusBarView &status_bar);

    // Restyles the window, its notice, the list and the strip, and keeps the choice.
    void apply_theme(bool dark);
    // One step up or down within the painter's limits; the size is kept and said.
    void step_font_size(int step);
    // Ctrl+wheel over the window: one font step per notch. True when the event was taken.
    bool take_font_wheel(QObject *watched, QEvent *event);

    void load_highlight_settings();
    void toggle_highlighting(bool enabled);
    // Asks for the words; an empty answer keeps the ones there are.
    void configure_highlight_words();

private:
    MainWindow &m_window;
    StatusBarView &m_status_bar;
    int m_wheel_remainder = 0;
};

// The window's style sheet for a theme; dialogs that stand in for the window use it too.
QString main_window_style_sheet(bool dark);

// The program's About box: the maker, and the sources of the texts with their licences.
void show_about_box(QWidget *parent);
