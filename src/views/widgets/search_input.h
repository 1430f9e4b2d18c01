#pragma once

#include <QLineEdit>
#include <QStringList>

class QCompleter;
class QStringListModel;
class SearchEngine;

// The search field of the toolbar: remembers past queries (walked with Up and Down) and offers
// them, then the words of the text, in a completion popup while the user types.
class SearchLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    static constexpr int kHistoryMax = 500;

    explicit SearchLineEdit(const SearchEngine &search_engine, QWidget *parent = nullptr);

    void update_history(const QString &query);
    void update_completer_model();

    const QStringList &history() const { return m_history; }
    int history_max() const { return m_history_max; }
    int _history_index = -1;
    QCompleter *completer_widget() const { return m_completer; }
    QStringListModel *completer_model() const { return m_completer_model; }

    static QString separator_entry() { return QStringLiteral("── Quran Words ──"); }
    static QString tooltip_html();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void on_text_edited(const QString &text);
    void on_completion_activated(const QString &text);
    void walk_history(int step);
    void save_history() const;

    QStringList m_history;
    int m_history_max = kHistoryMax;
    const QStringList *m_quran_words = nullptr;
    QCompleter *m_completer = nullptr;
    QStringListModel *m_completer_model = nullptr;
};
