#pragma once

#include <QDialog>

class QTableWidget;

// The shortcut table: the program's keys on one page, grouped by task, in two right-to-left
// columns.
class CompactHelpDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit CompactHelpDialog(QWidget *parent = nullptr);

    QTableWidget *table() const { return m_table; }

private:
    void fill_table();

    QTableWidget *m_table = nullptr;
};
