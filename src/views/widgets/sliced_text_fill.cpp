#include "views/widgets/sliced_text_fill.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>

SlicedTextFill::SlicedTextFill(QPlainTextEdit *pane) : QObject(pane), m_pane(pane)
{
    m_turn.setSingleShot(true);
    m_turn.setInterval(0);
    connect(&m_turn, &QTimer::timeout, this, &SlicedTextFill::add_slice);
}

void SlicedTextFill::fill(const QString &text)
{
    cancel();
    // Counting the line feeds first keeps a short text on the direct path, unsplit.
    if (text.count(QLatin1Char('\n')) < kFirstLines) {
        m_pane->setPlainText(text);
        return;
    }
    m_rest = text.split(QLatin1Char('\n'));
    const QStringList first = m_rest.mid(0, kFirstLines);
    m_rest.erase(m_rest.begin(), m_rest.begin() + kFirstLines);
    m_pane->setPlainText(first.join(QLatin1Char('\n')));
    m_turn.start();
}

void SlicedTextFill::cancel()
{
    m_turn.stop();
    m_rest.clear();
}

void SlicedTextFill::add_slice()
{
    const int count = std::min<int>(kLinesPerTurn, m_rest.size());
    const QString slice = QStringList(m_rest.mid(0, count)).join(QLatin1Char('\n'));
    m_rest.erase(m_rest.begin(), m_rest.begin() + count);
    {
        const QSignalBlocker quiet(m_pane);
        // Each line stays a paragraph of its own, as in the direct fill.
        m_pane->appendPlainText(slice);
    }
    if (!m_rest.isEmpty())
        m_turn.start();
}
