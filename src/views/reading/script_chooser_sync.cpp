/*
 * Carries the chosen script from the pickers to the session and from the session back to the
 * pickers. The origin ScriptChooser marks what came from a picker, and show_script ignores changes
 * that bear it, the starting value set by the constructor included.
 */
#include "views/reading/script_chooser_sync.h"

#include <QComboBox>
#include <QSignalBlocker>

ScriptChooserSync::ScriptChooserSync(const QVector<QComboBox *> &pickers, ReadingSession *session,
                                     QObject *parent)
    : QObject(parent), m_pickers(pickers), m_session(session)
{
    for (QComboBox *picker : pickers) {
        connect(picker, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this, picker] {
            const QVariant script = picker->currentData();
            // An item without a ScriptVersion, or no current item at all, leaves the session as it
            // is.
            if (script.canConvert<ScriptVersion>())
                m_session->set_script(script.value<ScriptVersion>(),
                                      ReadingSession::Origin::ScriptChooser);
        });
    }
    connect(session, &ReadingSession::script_changed, this, &ScriptChooserSync::show_script);
    // The session starts from what the pickers show.
    if (!pickers.isEmpty() && pickers.first()->currentData().canConvert<ScriptVersion>())
        session->set_script(pickers.first()->currentData().value<ScriptVersion>(),
                            ReadingSession::Origin::ScriptChooser);
}

void ScriptChooserSync::show_script(ScriptVersion script, ReadingSession::Origin origin)
{
    if (origin == ReadingSession::Origin::ScriptChooser)
        return;
    for (QComboBox *picker : qAsConst(m_pickers)) {
        const int index = picker->findData(QVariant::fromValue(script));
        // findData gives -1 for a script this picker does not offer; the picker then keeps its
        // choice.
        if (index >= 0 && index != picker->currentIndex()) {
            // Without the block, moving the index would run the handler connected above and hand
            // the script back as a reader's choice.
            const QSignalBlocker blocker(picker);
            picker->setCurrentIndex(index);
        }
    }
}
