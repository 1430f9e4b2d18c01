/*
 * Shows one mushaf page or a spread and keeps it in step with the reading session. Page turns,
 * verse steps and clicks on a verse lead to make_current(), which writes the current verse and
 * selection to the session with origin Page. Changes made elsewhere arrive in follow_current() and
 * follow_recited(), which turn the page without writing back. layout_of() lays pages out on demand
 * and caches them for one page size, using word widths that measure() shares between sizes.
 * ensure_font() comes before both, since it picks the family, empties the two caches and sets the
 * line width.
 */
#include "views/mushaf/mushaf_page_view.h"

#include "models/divisions/divisions.h"
#include "models/mushaf/mushaf_pages.h"
#include "utils/theme.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The size the words are measured at; any other size scales it.
constexpr qreal kReferenceSize = 100;
// angleDelta() counts eighths of a degree, so 120 is the 15 degrees of one notch on a usual wheel.
constexpr int kWheelStep = 120;
// Two pages stand side by side once each is still read at nearly the size one page would have.
constexpr qreal kSpreadShare = 0.85;
constexpr qreal kMinimumSpreadFont = 16;

QString fallback_family()
{
    return QStringLiteral("Amiri Quran");
}

} // namespace

MushafPageView::MushafPageView(ReadingSession *session, const MushafPages &pages,
                               const Divisions &divisions, const QStringList &surah_names,
                               const Theme *theme, const QString &font_file, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_pages(pages)
    , m_divisions(divisions)
    , m_surah_names(surah_names)
    , m_theme(theme)
    , m_font_file(font_file)
{
    setFocusPolicy(Qt::StrongFocus);
    // Promises Qt that paintEvent() covers the whole widget, which its first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 200);
    connect(session, &ReadingSession::current_verse_changed, this, &MushafPageView::follow_current);
    connect(session, &ReadingSession::selection_changed, this, [this] { update(); });
    connect(session, &ReadingSession::recited_verse_changed, this,
            [this](const std::optional<VerseRef> &verse) { follow_recited(verse); });
    if (theme)
        connect(theme, &Theme::changed, this, [this] { update(); });
    // The lower bound keeps m_page a real page number when page_of() finds no page for the verse.
    if (const std::optional<VerseRef> &current = session->current_verse())
        m_page = std::max(1, m_pages.page_of(*current));
}

void MushafPageView::set_mark_source(MarkSource source)
{
    m_marks = std::move(source);
    update();
}

void MushafPageView::set_single_page(bool single)
{
    if (m_single_page == single)
        return;
    m_single_page = single;
    update();
}

bool MushafPageView::shows_spread() const
{
    if (m_single_page)
        return false;
    // Compares the font size of a page given the full width with that of a page given half. With
    // 30 for the full width the half must reach 25.5; with 18 the share asks for 15.3, but the
    // minimum of 16 decides. The proportions change when the font is loaded, so the answer can
    // change then too.
    const qreal full = page_layout::font_size_for(size(), m_proportions);
    const qreal half = page_layout::font_size_for(QSizeF(width() / 2.0, height()), m_proportions);
    return half >= kMinimumSpreadFont && half >= kSpreadShare * full;
}

void MushafPageView::show_page(int page)
{
    // The inner max() keeps the upper bound at 1 when there are no pages, as std::clamp() is
    // undefined with bounds that cross.
    page = std::clamp(page, 1, std::max(1, m_pages.page_count()));
    // Asking for the page already set neither repaints nor emits page_changed().
    if (page == m_page)
        return;
    m_page = page;
    update();
    emit page_changed(m_page);
}

bool MushafPageView::ensure_font()
{
    if (m_font_tried)
        return !m_fallback;
    // Set before font_missing() is emitted, so a slot that leads back here gets the outcome
    // instead of loading again. It also limits the message to one.
    m_font_tried = true;
    const int id = QFontDatabase::addApplicationFont(m_font_file);
    const QStringList families
        = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        m_fallback = true;
        m_family = fallback_family();
        emit font_missing(tr("The mushaf font is missing (%1); the pages are drawn with %2.")
                              .arg(m_font_file, m_family));
    } else {
        m_family = families.first();
    }
    // Widths and layouts belong to the family in use. They have to go before measure_line_width(),
    // which fills the width cache anew.
    m_widths.clear();
    m_cache.clear();
    measure_line_width();
    return !m_fallback;
}

void MushafPageView::measure_line_width()
{
    // The middle of the justified lines' natural widths: the narrower lines open their gaps a
    // little, the wider ones shrink a little, and no page's size depends on its own words.
    QVector<qreal> widths;
    for (const int page : {3, 50, 151, 302, 453, 600}) {
        for (const MushafLine &line : m_pages.lines(page)) {
            // Centred lines, headers and lines of a single word have no gaps to stretch, so their
            // widths say nothing about the justified width.
            if (line.centred || line.kind != MushafLineKind::Text || line.words.size() < 2)
                continue;
            // The sum is in ems: eight words with a minimum space of 0.2 start at 1.4, and a word
            // 150 wide at the reference size of 100 adds 1.5.
            qreal em = (line.words.size() - 1) * m_proportions.min_space;
            for (const MushafWord &word : line.words) {
                page_layout::Word drawn;
                drawn.text = word.text;
                drawn.ends_verse = word.ends_verse;
                em += measure(drawn_word(drawn), kReferenceSize) / kReferenceSize;
            }
            widths.append(em);
        }
    }
    // Without a usable line the proportions keep the text width they had.
    if (widths.isEmpty())
        return;
    std::sort(widths.begin(), widths.end());
    // With an even count this takes the upper of the two middle values: of six widths, the fourth
    // smallest.
    m_proportions.text_width = widths[widths.size() / 2];
}

QString MushafPageView::drawn_word(const page_layout::Word &word) const
{
    if (!m_fallback || !word.ends_verse)
        return word.text;
    // Without the font's ornament the number follows the program's own verse-end sign.
    const int space = word.text.lastIndexOf(QChar(0x00A0));
    // A verse-end word without the no-break space has no separate number to put the sign before,
    // so it stays as it is.
    if (space < 0)
        return word.text;
    return word.text.left(space) + QChar(0x00A0) + QChar(0x06DD) + word.text.mid(space + 1);
}

// The cache is keyed by the text alone, which holds because the family does not change once
// ensure_font() has run. Scaling is linear: a word 250 wide at 100 pixels measures 60 at 24.
qreal MushafPageView::measure(const QString &text, qreal size)
{
    auto found = m_widths.constFind(text);
    if (found == m_widths.constEnd()) {
        QFont font(m_family);
        font.setPixelSize(int(kReferenceSize));
        font.setHintingPreference(QFont::PreferNoHinting);
        found = m_widths.insert(text, QFontMetricsF(font).horizontalAdvance(text));
    }
    return *found * size / kReferenceSize;
}

QSize MushafPageView::page_size() const
{
    return shows_spread() ? QSize(width() / 2, height()) : size();
}

// The reference stays valid only until the cache next changes, so a caller should not keep it
// across a call for another page.
const page_layout::Page &MushafPageView::layout_of(int page)
{
    // Needed before page_size(), which depends on the proportions measured with the font.
    ensure_font();
    const QSize size = page_size();
    // The cache holds layouts of one size. Resizing the view or going between one page and a
    // spread changes that size and drops them all.
    if (size != m_cache_size) {
        m_cache.clear();
        m_cache_size = size;
    }
    auto found = m_cache.constFind(page);
    if (found != m_cache.constEnd())
        return *found;
    const MushafPages::Lines lines = m_pages.lines(page);
    // A copy, so that the fallback's verse-end signs are not written into the shared pages.
    QVector<MushafLine> source(lines.begin(), lines.end());
    if (m_fallback) {
        for (MushafLine &line : source) {
            for (MushafWord &word : line.words) {
                page_layout::Word drawn;
                drawn.text = word.text;
                drawn.ends_verse = word.ends_verse;
                // Replaced before the layout, so the widths measured there belong to the same text
                // that paint_page() draws.
                word.text = drawn_word(drawn);
            }
        }
    }
    const page_layout::Measure measuring
        = [this](const QString &text, qreal font_size) { return measure(text, font_size); };
    return *m_cache.insert(
        page,
        page_layout::lay_out(page, source, QSizeF(size), measuring,
                             page_layout::margins_of(page, m_pages, m_divisions, m_surah_names),
                             page % 2 == 1));
}

QVector<QPair<int, QRect>> MushafPageView::page_rects() const
{
    QVector<QPair<int, QRect>> rects;
    if (!shows_spread()) {
        rects.append({m_page, rect()});
        return rects;
    }
    const int half = width() / 2;
    const std::optional<MushafPages::Spread> spread = m_pages.spread_of(m_page);
    // Without a spread for the page the list is empty, and only the surround is painted.
    if (!spread)
        return rects;
    // Placed from the right edge: a width of 1001 gives two pages of 500 with the spare pixel
    // between them.
    rects.append({spread->right, QRect(width() - half, 0, half, height())});
    // A right page without a partner leaves the left half to the surround.
    if (spread->left > 0)
        rects.append({spread->left, QRect(0, 0, half, height())});
    return rects;
}

bool MushafPageView::own_key(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Shift is taken with Up and Down alone, where it extends the selection; other
        // combinations stay with the window's shortcuts.
        return modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return modifiers == Qt::NoModifier;
    default:
        return false;
    }
}

bool MushafPageView::event(QEvent *event)
{
    // The window binds Left and Right to the surahs; on a page they turn pages.
    if (event->type() == QEvent::ShortcutOverride && own_key(static_cast<QKeyEvent *>(event))) {
        // Accepting the override makes Qt deliver the key as an ordinary press to keyPressEvent()
        // instead of triggering the shortcut.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void MushafPageView::keyPressEvent(QKeyEvent *event)
{
    if (!own_key(event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    // The book runs right to left, so Left goes forward and Right goes back.
    case Qt::Key_Left:
    case Qt::Key_PageDown:
        turn(1);
        break;
    case Qt::Key_Right:
    case Qt::Key_PageUp:
        turn(-1);
        break;
    case Qt::Key_Home:
        go_to_surah_edge(false);
        break;
    case Qt::Key_End:
        go_to_surah_edge(true);
        break;
    case Qt::Key_Up:
        step_verse(-1, shift);
        break;
    case Qt::Key_Down:
        step_verse(1, shift);
        break;
    // Of the keys own_key() lets through, Return and Enter are the ones left here.
    default:
        if (const std::optional<VerseRef> &current = m_session->current_verse())
            emit verse_activated(*current);
        break;
    }
    event->accept();
}

void MushafPageView::turn(int direction)
{
    const int count = m_pages.page_count();
    int target = m_page + direction;
    if (shows_spread()) {
        const std::optional<MushafPages::Spread> spread = m_pages.spread_of(m_page);
        if (!spread)
            return;
        // m_page may be either page of the spread, so the step counts from the right one: with 5
        // on the right, forward goes to 7 and back to 3, whether m_page is 5 or 6.
        target = spread->right + 2 * direction;
        if (target < 1 || target > count)
            return;
        target = m_pages.spread_of(target)->right;
    }
    if (target < 1 || target > count || target == m_page)
        return;
    show_page(target);
    if (const std::optional<VerseSpan> verses = m_pages.verses(target))
        make_current(verses->first, false);
}

void MushafPageView::go_to_surah_edge(bool last)
{
    const std::optional<VerseRef> &current = m_session->current_verse();
    int surah = current ? current->surah : 0;
    // Without a current verse the surah is that of the first verse on the page shown.
    if (!current) {
        if (const std::optional<VerseSpan> verses = m_pages.verses(m_page))
            surah = verses->first.surah;
    }
    const std::optional<std::pair<int, int>> range = m_pages.surah_pages(surah);
    if (!range)
        return;
    const int page = last ? range->second : range->first;
    // The target is verse 1 unless the page opens later in the surah. If the last page opens at
    // verse 270, End selects 270; if the first page opens with the end of the surah before, Home
    // keeps verse 1.
    VerseRef verse{surah, 1};
    if (const std::optional<VerseSpan> verses = m_pages.verses(page)) {
        if (verse < verses->first)
            verse = verses->first;
    }
    show_page(page);
    make_current(verse, false);
}

void MushafPageView::step_verse(int direction, bool extend)
{
    std::optional<VerseRef> current = m_session->current_verse();
    // The page's first verse stands in for a missing current one, and the step is still taken from
    // it, so Down lands on the verse after it.
    if (!current) {
        if (const std::optional<VerseSpan> verses = m_pages.verses(m_page))
            current = verses->first;
        else
            return;
    }
    const int index = m_divisions.index_of(*current);
    if (index < 0)
        return;
    // At either end of the text the step stays on the same verse.
    const int next = std::clamp(index + direction, 0, m_divisions.verse_count() - 1);
    make_current(m_divisions.verse_at(next), extend);
}

void MushafPageView::make_current(const VerseRef &verse, bool extend)
{
    QVector<VerseRef> selection;
    if (extend) {
        if (!m_anchor)
            m_anchor = m_session->current_verse().value_or(verse);
        const int from = m_divisions.index_of(*m_anchor);
        const int to = m_divisions.index_of(verse);
        const int step = to >= from ? 1 : -1;
        // Neither index changes in the loop, so the condition is a guard: an unknown verse leaves
        // the selection empty. The break ends the run after the target is added, in either
        // direction: from 10 to 8 gives 10, 9, 8.
        for (int i = from; from >= 0 && to >= 0; i += step) {
            selection.append(m_divisions.verse_at(i));
            if (i == to)
                break;
        }
    } else {
        m_anchor = verse;
        selection.append(verse);
    }
    const int page = m_pages.page_of(verse);
    bool shown = false;
    // A verse already in view, on either page of a spread, causes no turn.
    for (const auto &placed : page_rects())
        shown = shown || placed.first == page;
    if (!shown && page > 0)
        show_page(page);
    // Origin Page makes follow_current() ignore this change; otherwise it would move the anchor
    // here and each Shift step would start a new run.
    m_session->set_current_verse(verse, ReadingSession::Origin::Page);
    m_session->set_selection(selection, ReadingSession::Origin::Page);
    update();
}

void MushafPageView::follow_current(const std::optional<VerseRef> &verse,
                                    ReadingSession::Origin origin)
{
    if (origin == ReadingSession::Origin::Page || !verse)
        return;
    // The next Shift run starts from the verse chosen elsewhere, not from an older anchor on the
    // page.
    m_anchor = *verse;
    const int page = m_pages.page_of(*verse);
    bool shown = false;
    for (const auto &placed : page_rects())
        shown = shown || placed.first == page;
    if (!shown && page > 0)
        show_page(page);
    update();
}

void MushafPageView::follow_recited(const std::optional<VerseRef> &verse)
{
    // When the recitation has no verse the page stays, and the repaint clears the old background.
    if (verse) {
        // A surah's basmalah is recited on the page of its first verse.
        const int page = m_pages.page_of({verse->surah, std::max(1, verse->ayah)});
        bool shown = false;
        for (const auto &placed : page_rects())
            shown = shown || placed.first == page;
        if (!shown && page > 0)
            show_page(page);
    }
    update();
}

void MushafPageView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    for (const auto &placed : page_rects()) {
        if (!placed.second.contains(event->pos()))
            continue;
        const page_layout::Page &page = layout_of(placed.first);
        int line = -1;
        // word_at() works in the page's own coordinates, so the page's corner is taken off the
        // click first.
        const int word = page_layout::word_at(page, event->pos() - placed.second.topLeft(), &line);
        if (word < 0)
            break;
        const VerseRef verse = page.lines[line].words[word].verse;
        // A word whose surah is 0 belongs to no verse, and a click on it leaves the session alone.
        if (verse.surah > 0)
            make_current(verse, event->modifiers() & Qt::ShiftModifier);
        break;
    }
    event->accept();
}

void MushafPageView::wheelEvent(QWheelEvent *event)
{
    m_wheel += event->angleDelta().y();
    while (std::abs(m_wheel) >= kWheelStep) {
        const int direction = m_wheel < 0 ? 1 : -1;
        // The remainder is kept for the next event, so small touchpad deltas add up: 50, 50 and 50
        // make 150, which turns one page back and leaves 30.
        m_wheel += direction * kWheelStep;
        turn(direction);
    }
    event->accept();
}

void MushafPageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Layouts are not redone here; layout_of() sees the new size at the next paint.
    update();
}
