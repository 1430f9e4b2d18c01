#pragma once

#include "views/reading/reading_session.h"

#include <QObject>

class QItemSelection;
class QListView;
class QModelIndex;
class QuranListModel;

// Keeps a results list and the reading session in step: the reader's current row and selection
// become the session's current verse and selection (origin List), and what others set there
// moves the list. The list does not react to the changes it made itself.
class ListSessionSync final : public QObject
{
    Q_OBJECT

public:
    // The view must show the model already (its selection model is the one followed).
    ListSessionSync(QListView *view, QuranListModel *model, ReadingSession *session,
                    QObject *parent = nullptr);

private:
    void current_row_changed(const QModelIndex &current);
    void rows_selected(const QItemSelection &selected);
    // The list was filled anew: nothing is current or selected until the reader or the program
    // chooses again.
    void list_reset();
    void show_current_verse(const std::optional<VerseRef> &verse, ReadingSession::Origin origin);
    void show_selection(const QVector<VerseRef> &verses, ReadingSession::Origin origin);
    // The row standing for the verse: the one already current when it holds it, else its row
    // in the listed text, else its pinned copy; -1 when no shown row holds it.
    int row_of(const VerseRef &verse) const;

    QListView *m_view;
    QuranListModel *m_model;
    ReadingSession *m_session;
    // Set while the list is moved to the session's state, so that it is not written back.
    bool m_applying = false;
};
