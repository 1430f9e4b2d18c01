#pragma once

#include "models/divisions/go_to_target.h"

#include <QDialog>
#include <QStringList>

#include <optional>

class Divisions;
class QCompleter;
class QLabel;
class QLineEdit;
class QStringListModel;

// Ctrl+G: one line where the reader types where to go ("2:255", "البقرة 255", "ج 30",
// "ربع 3 من الحزب 5", "ص 604"...), with the surah names and the last entries offered as they
// type. Enter accepts a line that reads as a place; any other is explained under it and the
// dialog stays open.
class GoToDialog final : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kHistorySize = 10;

    // `history` is the last entries, the latest first.
    GoToDialog(const QStringList &surah_names, const Divisions &divisions,
               const QStringList &history, QWidget *parent = nullptr);

    // The place asked for, once accepted.
    std::optional<GoToTarget> target() const { return m_target; }
    // The entries to keep: the accepted one first, without repeats, at most kHistorySize.
    QStringList history() const { return m_history; }

    QLineEdit *line() const { return m_line; }
    QLabel *error_label() const { return m_error; }

    // The history with `entry` put first.
    static QStringList with_entry(const QStringList &history, const QString &entry);

    void accept() override;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void update_completions(const QString &typed);
    void show_error(const QString &text);
    // Makes the dialog at least as tall as its wrapped lines need at its width.
    void fit_height();

    QStringList m_names;
    const Divisions &m_divisions;
    QStringList m_history;
    std::optional<GoToTarget> m_target;
    QLineEdit *m_line = nullptr;
    QLabel *m_error = nullptr;
    QCompleter *m_completer = nullptr;
    QStringListModel *m_completions = nullptr;
};
