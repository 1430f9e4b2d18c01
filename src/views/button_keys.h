#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Space and Enter on a focused button, checkbox or combo box of one window act on it, as in any
// form: without this the window's own Space (the recitation key) would take Space from it, and
// Enter does nothing on a button outside a dialog. The recitation keeps Space everywhere else
// (the list, the verses of the detail view).
class ButtonKeys final : public QObject
{
    Q_OBJECT

public:
    // Watches the application's events for the widgets of `window`, as long as both exist.
    explicit ButtonKeys(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
};
