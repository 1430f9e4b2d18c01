#pragma once

#include <QLabel>

// The middle label of the status line. It takes the width the line can spare and shows its
// whole text; only when even that is too narrow is the text cut at its end, with an ellipsis,
// and the whole text becomes the label's tooltip. Rich text that must be cut is shown plain.
class StatusLabel : public QLabel
{
    Q_OBJECT

public:
    explicit StatusLabel(QWidget *parent = nullptr);

    // The text as it is drawn now: the whole text, or its cut form.
    QString displayed_text() const;
    bool is_elided() const;

    // Narrow enough for the window to narrow freely: a few characters and the ellipsis.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString plain_text() const;
    int text_room() const;
    void update_tooltip();
};
