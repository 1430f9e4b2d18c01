#pragma once

#include "models/mushaf/page_layout.h"
#include "views/reading/reading_session.h"

#include <QHash>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class Divisions;
class MushafPages;
class Theme;

// The pages of the printed mushaf, one page or an open spread (the odd page on the right), as a
// second view of the reading session: it shows the page of the current verse, turns to follow
// the recitation, and the reader's keys and clicks on it set the current verse and the
// selection (origin Page). Turning pages makes the first verse of the page current, so that
// every verse command acts on what is in front of the reader.
class MushafPageView final : public QWidget
{
    Q_OBJECT

public:
    // What a verse carries beside its words.
    struct Marks
    {
        bool note = false;
        bool bookmark = false;
        bool pinned = false;
    };
    using MarkSource = std::function<Marks(const VerseRef &)>;

    // The session, the pages, the divisions and the theme outlive the view; `surah_names` from
    // surah 1; `font_file` the mushaf font, loaded the first time the view is shown or painted.
    MushafPageView(ReadingSession *session, const MushafPages &pages, const Divisions &divisions,
                   const QStringList &surah_names, const Theme *theme, const QString &font_file,
                   QWidget *parent = nullptr);

    void set_mark_source(MarkSource source);
    // Forces one page however wide the view is.
    void set_single_page(bool single);
    bool single_page() const { return m_single_page; }
    // Whether two pages stand side by side now.
    bool shows_spread() const;
    // The page shown (in a spread, its right page).
    int page() const { return m_page; }
    // Shows a page (its spread, when two pages are shown) without touching the session.
    void show_page(int page);
    // The marks changed (a note saved, a bookmark added): the page is painted again.
    void refresh_marks() { update(); }

    // Loads the font if it is not yet; false when it is missing and the fallback is used.
    bool ensure_font();
    QString font_family() const { return m_family; }
    // The laid-out pages kept, and the layout of a page at the size a page has now.
    int cached_pages() const { return m_cache.size(); }
    const page_layout::Page &layout_of(int page);
    // Where each shown page stands in the view (right first).
    QVector<QPair<int, QRect>> page_rects() const;

signals:
    // Once, the first time the mushaf font cannot be loaded.
    void font_missing(const QString &message);
    void page_changed(int page);
    // Enter on the current verse.
    void verse_activated(const VerseRef &verse);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // A key the view handles itself, before the window's shortcuts.
    static bool own_key(const QKeyEvent *event);
    void turn(int direction);
    void go_to_surah_edge(bool last);
    void step_verse(int direction, bool extend);
    void make_current(const VerseRef &verse, bool extend);
    void follow_current(const std::optional<VerseRef> &verse, ReadingSession::Origin origin);
    void follow_recited(const std::optional<VerseRef> &verse);
    QSize page_size() const;
    qreal measure(const QString &text, qreal size);
    QString drawn_word(const page_layout::Word &word) const;
    void paint_page(QPainter &painter, int page, const QRect &where);
    // The width of the print's lines in this font, from a sample of pages.
    void measure_line_width();

    ReadingSession *m_session;
    const MushafPages &m_pages;
    const Divisions &m_divisions;
    QStringList m_surah_names;
    const Theme *m_theme;
    QString m_font_file;
    QString m_family;
    bool m_font_tried = false;
    bool m_fallback = false;
    MarkSource m_marks;
    bool m_single_page = false;
    int m_page = 1;
    std::optional<VerseRef> m_anchor; // where a Shift run began
    int m_wheel = 0;
    // The widths of words at a reference size, scaled to any other: the layouts of all sizes
    // share them.
    QHash<QString, qreal> m_widths;
    page_layout::Proportions m_proportions;
    QHash<int, page_layout::Page> m_cache;
    QSize m_cache_size;
};
