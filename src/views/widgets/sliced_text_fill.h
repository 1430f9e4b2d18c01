#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

class QPlainTextEdit;

// Puts a long text into a plain text pane a slice of lines at a time: the first lines show at
// once, the rest follow over the next turns of the event loop, so that thousands of lines never
// hold the window. The pane's own signals stay quiet while the later slices go in.
class SlicedTextFill final : public QObject
{
public:
    static constexpr int kFirstLines = 300;
    static constexpr int kLinesPerTurn = 800;

    explicit SlicedTextFill(QPlainTextEdit *pane);

    // Replaces the pane's text (through setPlainText, as a direct fill would) and drops what
    // was still to come of an earlier fill.
    void fill(const QString &text);
    // Stops an unfinished fill where it is.
    void cancel();
    bool is_filling() const { return !m_rest.isEmpty(); }

private:
    void add_slice();

    QPlainTextEdit *m_pane;
    QTimer m_turn;
    QStringList m_rest;
};
