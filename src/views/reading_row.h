#pragma once

#include "models/verse_result.h"
#include "models/verse_span.h"

#include <QObject>

#include <optional>

class QListView;

// The verse of the results list the reader is at, for the location line and the division keys:
// the current row, except a pinned row the reader did not choose (see followed_row). The reader
// chooses a row with a key or a click in the list; the program's own placing of the cursor is
// not a choice.
class ReadingRow final : public QObject
{
    Q_OBJECT

public:
    explicit ReadingRow(QListView *view, QObject *parent = nullptr);

    std::optional<VerseResult> verse() const;

    // The pinned verse the reader chose as the current row, if any; a list built anew from the
    // same rows (a refresh) hands it on.
    std::optional<VerseRef> chosen_pinned() const { return m_chosen_pinned; }
    void set_chosen_pinned(const std::optional<VerseRef> &verse);

signals:
    // The verse may be another one now.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void current_changed();

    QListView *m_view;
    bool m_reader_input = false;
    std::optional<VerseRef> m_chosen_pinned;
};
