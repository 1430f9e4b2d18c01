#pragma once

#include "views/reading/reading_session.h"

#include <QObject>
#include <QVector>

class QComboBox;

// Keeps the script pickers and the reading session in step: a script chosen in a picker becomes
// the session's (origin ScriptChooser), and a script set there by others shows in every picker
// without running the picker's own change.
class ScriptChooserSync final : public QObject
{
    Q_OBJECT

public:
    // The pickers carry the ScriptVersion as item data.
    ScriptChooserSync(const QVector<QComboBox *> &pickers, ReadingSession *session,
                      QObject *parent = nullptr);

private:
    void show_script(ScriptVersion script, ReadingSession::Origin origin);

    QVector<QComboBox *> m_pickers;
    ReadingSession *m_session;
};
