#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QTimer;

// What a message on the status line says about what happened; its colours follow from it.
enum class MessageKind {
    Success, // done as asked (and the line's ordinary messages)
    Info, // a word about the state, nothing went wrong
    Error, // the command could not be done
    Critical, // nothing can be saved: the store is read-only
};

// The counts of the window's status line.
namespace status_line {

// "75 نتائج": the rows of a list that are its results, the pinned rows on top not counted.
QString results_count(int results);
// The line while no message is shown: the count (or a division's "الجزء 30: 564 آية"), then
// what is being recited when something is, else the occurrences of a search that counts them:
// "75 نتائج،  تكررت 79 مرة".
QString permanent_text(const QString &count, int occurrences, const QString &recitation);

// Said when the translation line is shown or hidden while the rows of a translation search are
// listed: they keep the line of the language searched, so the list itself does not change.
QString translation_switch_note(bool shown);

// The background of a message of `kind`.
QString message_colour(MessageKind kind);
// The label's style while a message is shown: its kind's background, with white text for a
// message that stays until the next one (a search under way) and black text for one that ends
// by itself.
QString message_style_sheet(MessageKind kind, bool lasting);

} // namespace status_line

// The rules of the status line's middle: a message replaces the permanent text for its
// timeout (a timeout of 0 or less keeps it until the next message or until it is ended), a
// new message cancels the timer of the one it replaces, and the permanent text, which may
// change under a message, is shown again when the message ends.
class StatusLine final : public QObject
{
    Q_OBJECT

public:
    explicit StatusLine(QObject *parent = nullptr);

    void show_message(const QString &text, int timeout = 3000,
                      MessageKind kind = MessageKind::Success);
    void set_permanent_text(const QString &text);
    // Ends the message shown, if one is.
    void end_message();

    bool message_active() const { return m_message.has_value(); }
    // What the line shows now: the message, else the permanent text.
    QString text() const;
    QString permanent_text() const { return m_permanent; }
    // The kind of the message shown; none while the permanent text is shown.
    std::optional<MessageKind> kind() const;
    // Whether the message shown was given no time (a timeout of 0): it is drawn as one that
    // stays until the next.
    bool lasting() const { return m_message && m_message->lasting; }
    // The label's style: the message's, none for the permanent text.
    QString style_sheet() const;

signals:
    // What the line shows, or how, changed.
    void changed();
    // A message was given (for tests and logs that follow what the line was told).
    void message_shown(const QString &text, int timeout, MessageKind kind);
    // A message ended, by its timeout or by end_message; the permanent text is shown.
    void message_ended();

private:
    struct Message
    {
        QString text;
        MessageKind kind;
        bool lasting;
    };
    std::optional<Message> m_message;
    QString m_permanent;
    QTimer *m_timer;
};
