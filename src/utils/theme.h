#pragma once

#include <QObject>

// Whether the program is dark or light. The window's "Dark Mode" entry is its switch; the
// window and the dialogs that follow the theme while they are open listen to `changed`.
class Theme final : public QObject
{
    Q_OBJECT

public:
    explicit Theme(QObject *parent = nullptr);

    bool dark() const { return m_dark; }
    // Signals only a change.
    void set_dark(bool dark);

signals:
    void changed(bool dark);

private:
    bool m_dark = false;
};
