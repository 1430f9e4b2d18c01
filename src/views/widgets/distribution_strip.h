#pragma once

#include "models/statistics/distribution_strip_layout.h"

#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <optional>

// The thin strip above a search's results: the whole text, one segment per surah as wide as
// the surah is long, shaded by the search's occurrences in it (distribution_strip_layout.h
// has the rules). It follows its layout direction: in a right-to-left strip the text starts
// at the right edge, as the verses read.
//
// Pointing at a segment (the mouse, or the arrows while the strip has the focus) tells its
// surah's verses and occurrences in a tooltip and through surah_pointed; a click or Enter on a
// surah with matches asks for its first result through surah_chosen. The strip takes the focus
// with Tab only, so a click leaves the focus where it was (usually the list). Left and Right
// move to the nearest surah with matches in the arrow's direction on screen; Home and End go to
// the first and the last surah with matches.
class DistributionStrip : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 14;

    // The surahs of the text: their names and lengths in verses, index 0 is surah 1.
    DistributionStrip(const QStringList &surah_names, const QVector<int> &surah_lengths,
                      QWidget *parent = nullptr);

    // Shades the verses a search found (in list order) and shows the strip while the followed
    // list is shown.
    void show_found(const QVector<FoundVerse> &found);
    // Nothing to show: the strip hides.
    void clear();
    bool has_search() const { return !m_data.empty(); }
    const StripData &data() const { return m_data; }

    // The strip is shown only while this widget (the results list) is not hidden.
    void follow(QWidget *list);
    void set_dark(bool dark);

    // The surah chosen from the keyboard, nothing before the first arrow or Tab.
    std::optional<int> current_surah() const { return m_current; }
    QString tip_of(int surah) const;
    // Where the surah's segment is drawn, in the strip's coordinates; empty for no surah.
    QRect segment_rect(int surah) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void surah_pointed(int surah, const QString &tip);
    void surah_chosen(int surah, int first_ayah);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QRect track() const; // inside the frame
    int surah_under(int x) const;
    void point_at(int surah, const QPoint &global, const QRect &area);
    void step_to(std::optional<int> surah);
    void choose(int surah);
    void follow_list();

    QStringList m_names;
    QVector<int> m_lengths;
    StripData m_data;
    QVector<int> m_edges; // for the track's width, from the text's start
    QColor m_background;
    QColor m_frame;
    QColor m_marker;
    QVector<QColor> m_shades;
    std::optional<int> m_current;
    int m_hovered = 0;
    QPointer<QWidget> m_list;
};
