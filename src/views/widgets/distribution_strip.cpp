#include "views/widgets/distribution_strip.h"

#include "utils/strip_colours.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

DistributionStrip::DistributionStrip(const QStringList &surah_names,
                                     const QVector<int> &surah_lengths, QWidget *parent)
    : QWidget(parent), m_names(surah_names), m_lengths(surah_lengths)
{
    setObjectName(QStringLiteral("distribution_strip"));
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
    setAccessibleName(QStringLiteral("توزيع المواضع على السور"));
    set_dark(false);
    hide();
}

QSize DistributionStrip::sizeHint() const
{
    return {m_lengths.size() + 2, kHeight};
}

QSize DistributionStrip::minimumSizeHint() const
{
    // Narrower than the text has surahs is fine: the shortest then share pixels.
    return {0, kHeight};
}

void DistributionStrip::show_found(const QVector<FoundVerse> &found)
{
    if (found.isEmpty()) {
        clear(); // nothing to point at
        return;
    }
    m_data = strip_data(m_lengths, found);
    m_current.reset();
    m_hovered = 0;
    follow_list();
    update();
}

void DistributionStrip::clear()
{
    m_data = {};
    m_current.reset();
    m_hovered = 0;
    setAccessibleDescription(QString());
    follow_list();
}

void DistributionStrip::follow(QWidget *list)
{
    if (m_list)
        m_list->removeEventFilter(this);
    m_list = list;
    if (m_list)
        m_list->installEventFilter(this);
    follow_list();
}

void DistributionStrip::follow_list()
{
    // isHidden, not isVisible: the list of a window not yet on screen is not hidden.
    const bool shown = has_search() && (!m_list || !m_list->isHidden());
    if (shown != !isHidden())
        setVisible(shown);
}

bool DistributionStrip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        follow_list();
    return QWidget::eventFilter(watched, event);
}

void DistributionStrip::set_dark(bool dark)
{
    const StripColours colours = StripColours::of_theme(dark, kStripShadeSteps);
    m_background = QColor(colours.background);
    m_frame = QColor(colours.frame);
    m_marker = QColor(colours.marker);
    m_shades.clear();
    for (const QString &shade : colours.shades)
        m_shades << QColor(shade);
    update();
}

QString DistributionStrip::tip_of(int surah) const
{
    const StripSurah *entry = m_data.of(surah);
    if (!entry)
        return {};
    return strip_tip(m_names.value(surah - 1, QString::number(surah)), entry->verses,
                     entry->occurrences);
}

QRect DistributionStrip::track() const
{
    return rect().adjusted(1, 1, -1, -1);
}

QRect DistributionStrip::segment_rect(int surah) const
{
    if (surah < 1 || surah + 1 > m_edges.size())
        return {};
    const QRect inside = track();
    const int from = m_edges.at(surah - 1);
    const int to = m_edges.at(surah);
    const int left = layoutDirection() == Qt::RightToLeft ? inside.left() + inside.width() - to
                                                          : inside.left() + from;
    return QRect(left, inside.top(), to - from, inside.height());
}

int DistributionStrip::surah_under(int x) const
{
    const QRect inside = track();
    const int offset
        = layoutDirection() == Qt::RightToLeft ? inside.right() - x : x - inside.left();
    return surah_at(m_edges, offset);
}

void DistributionStrip::resizeEvent(QResizeEvent *event)
{
    m_edges = strip_edges(m_lengths, track().width());
    QWidget::resizeEvent(event);
}

void DistributionStrip::paintEvent(QPaintEvent *)
{
    // Rectangles only: the shades were chosen when the search was listed, the edges when the
    // strip was last sized.
    QPainter painter(this);
    painter.fillRect(rect(), m_frame);
    const QRect inside = track();
    painter.fillRect(inside, m_background);
    for (int surah = 1; surah <= m_data.count(); ++surah) {
        const int shade = m_data.surahs.at(surah - 1).shade;
        if (shade > 0 && shade <= m_shades.size())
            painter.fillRect(segment_rect(surah), m_shades.at(shade - 1));
    }
    if (hasFocus() && m_current) {
        // Two pixels of the text colour around the chosen surah, however narrow it is.
        const QRect segment = segment_rect(*m_current);
        const QRect marker(segment.left() - 2, 0, segment.width() + 4, height());
        painter.setPen(QPen(m_marker, 2));
        painter.drawRect(marker.adjusted(1, 1, -1, -1));
    }
}

void DistributionStrip::point_at(int surah, const QPoint &global, const QRect &area)
{
    const QString tip = tip_of(surah);
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(global, tip, this, area);
    emit surah_pointed(surah, tip);
}

void DistributionStrip::mouseMoveEvent(QMouseEvent *event)
{
    const int surah = surah_under(event->pos().x());
    if (surah != m_hovered) {
        m_hovered = surah;
        point_at(surah, event->globalPos(), segment_rect(surah));
        // A click leads somewhere only on a surah with matches.
        const StripSurah *entry = m_data.of(surah);
        setCursor(entry && entry->has_matches() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    QWidget::mouseMoveEvent(event);
}

void DistributionStrip::leaveEvent(QEvent *event)
{
    m_hovered = 0;
    QWidget::leaveEvent(event);
}

void DistributionStrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int surah = surah_under(event->pos().x());
    const StripSurah *entry = m_data.of(surah);
    if (entry && entry->has_matches()) {
        m_current = surah;
        update();
        choose(surah);
    }
    event->accept();
}

void DistributionStrip::choose(int surah)
{
    const StripSurah *entry = m_data.of(surah);
    if (!entry || !entry->has_matches())
        return;
    QToolTip::hideText(); // the list shows the surah now; the status line still tells it
    emit surah_chosen(surah, entry->first_ayah);
}

void DistributionStrip::step_to(std::optional<int> surah)
{
    if (!surah)
        return; // at the end already: the chosen surah stays
    m_current = surah;
    setAccessibleDescription(tip_of(*surah));
    update();
    // The tip goes above the strip (Qt shows it 16 pixels below the point given): below, it
    // would cover the row that Enter brings to the top of the list.
    const int tip_height = QFontMetrics(QToolTip::font()).height() + 8;
    const QRect segment = segment_rect(*surah);
    point_at(*surah, mapToGlobal(QPoint(segment.center().x(), -16 - tip_height - 2)), QRect());
}

bool DistributionStrip::event(QEvent *event)
{
    // The window binds Left and Right to the surahs; while the strip has the focus they walk
    // the strip instead.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (plain) {
                event->accept();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::event(event);
}

void DistributionStrip::keyPressEvent(QKeyEvent *event)
{
    const bool right_to_left = layoutDirection() == Qt::RightToLeft;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        step_to(next_with_matches(m_data, m_current,
                                  arrow_step(event->key() == Qt::Key_Right, right_to_left)));
        break;
    case Qt::Key_Home:
        step_to(next_with_matches(m_data, std::nullopt, +1));
        break;
    case Qt::Key_End:
        step_to(next_with_matches(m_data, std::nullopt, -1));
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_current)
            choose(*m_current);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void DistributionStrip::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Arriving with Tab: the first surah with matches, unless one was chosen before.
    if (!m_current)
        step_to(next_with_matches(m_data, std::nullopt, +1));
    else
        step_to(m_current);
}

void DistributionStrip::focusOutEvent(QFocusEvent *event)
{
    // The tip told where the keyboard was; it goes with the focus.
    if (!underMouse())
        QToolTip::hideText();
    QWidget::focusOutEvent(event);
}
