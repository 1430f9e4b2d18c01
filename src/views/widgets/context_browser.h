#pragma once

#include <QTextBrowser>

// The verses of the detail view. It keeps one block (the verse the view is about) in the middle
// of what it shows, through every relayout and resize, until the reader scrolls; it takes the
// keyboard focus, so that Tab reaches it and the arrows and PageUp/PageDown scroll it.
class ContextBrowser final : public QTextBrowser
{
    Q_OBJECT

public:
    explicit ContextBrowser(QWidget *parent = nullptr);

    // Shows the document and centres the first block whose text holds `marker`.
    void show_centred(const QString &html, const QString &marker);

    // The text of the block still held in the middle ("" once the reader has scrolled).
    QString followed_marker() const { return m_marker; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void centre_marker();

    QString m_marker;
};
