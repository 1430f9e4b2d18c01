#pragma once

#include <QObject>

class QWidget;

// Keeps a field's placeholder looking like a placeholder that still reads: a style sheet that
// sets the text colour gives the placeholder that same colour, so every change of palette or
// style chooses it again from the field's text and base colours
// (theme_colours::placeholder_text). It lives as a child of the field it watches.
class ReadablePlaceholder final : public QObject
{
    Q_OBJECT

public:
    // Watches `field` from now on and sets its placeholder colour at once.
    static void keep(QWidget *field);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ReadablePlaceholder(QWidget *field);
    void apply();

    QWidget *m_field;
};
