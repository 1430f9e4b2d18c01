/*
 * Builds the texts and colours of the status line and holds its state, an optional message lying
 * over a permanent text. show_message stores the message and, for a positive timeout, starts a
 * timer that calls end_message, which uncovers the permanent text. State is changed before the
 * signals go out, so a slot that reads text() or style_sheet() in answer to them sees the new
 * state.
 */
#include "models/listing/status_line.h"

#include <QCoreApplication>
#include <QStringBuilder>
#include <QTimer>

namespace status_line {

QString results_count(int results)
{
    return QString::number(results) % QStringLiteral(" نتائج");
}

QString permanent_text(const QString &count, int occurrences, const QString &recitation)
{
    if (!recitation.isEmpty())
        return count % QStringLiteral("، ") % recitation;
    // A count of 0 adds nothing to the line.
    if (occurrences != 0)
        return count % QStringLiteral("،  تكررت ") % QString::number(occurrences)
            % QStringLiteral(" مرة");
    return count;
}

QString translation_switch_note(bool shown)
{
    return shown ? QCoreApplication::translate(
               "StatusLine",
               "Translation shown under the verses; the rows of this translation search show "
               "it already")
                 : QCoreApplication::translate(
                     "StatusLine",
                     "Translation hidden under the verses of the other lists; the rows of a "
                     "translation search keep the line they were found in");
}

} // namespace status_line

namespace status_line {

QString message_colour(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Success:
        // Leaves the switch for the colour returned below it.
        break;
    case MessageKind::Info:
        return QStringLiteral("#2196F3");
    case MessageKind::Error:
        return QStringLiteral("red");
    case MessageKind::Critical:
        return QStringLiteral("#B71C1C");
    }
    return QStringLiteral("#4CAF50");
}

QString message_style_sheet(MessageKind kind, bool lasting)
{
    return QStringLiteral("background: %1; color: %2;")
        .arg(message_colour(kind), lasting ? QStringLiteral("white") : QStringLiteral("black"));
}

} // namespace status_line

StatusLine::StatusLine(QObject *parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &StatusLine::end_message);
}

void StatusLine::show_message(const QString &text, int timeout, MessageKind kind)
{
    // Otherwise the earlier message's timer would end this one: a 3000 ms message followed by one
    // with timeout 0 would take the lasting one away.
    m_timer->stop();
    // A negative timeout keeps the message too, but in the colours of one that ends.
    m_message = Message{text, kind, timeout == 0};
    if (timeout > 0)
        m_timer->start(timeout);
    emit changed();
    emit message_shown(text, timeout, kind);
}

void StatusLine::set_permanent_text(const QString &text)
{
    // Said again even when it is the same: the label may have been cleared meanwhile.
    m_permanent = text;
    // Under a message nothing visible changes; the stored text appears when end_message emits
    // changed().
    if (!m_message)
        emit changed();
}

void StatusLine::end_message()
{
    m_timer->stop();
    // With no message to end, neither signal is emitted, so calling this twice announces one
    // ending.
    if (!m_message)
        return;
    m_message.reset();
    emit changed();
    emit message_ended();
}

QString StatusLine::text() const
{
    return m_message ? m_message->text : m_permanent;
}

std::optional<MessageKind> StatusLine::kind() const
{
    // The branches need a common type, hence the explicit optional.
    return m_message ? std::optional<MessageKind>(m_message->kind) : std::nullopt;
}

QString StatusLine::style_sheet() const
{
    return m_message ? status_line::message_style_sheet(m_message->kind, m_message->lasting)
                     : QString();
}
