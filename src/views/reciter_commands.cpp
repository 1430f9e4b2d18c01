/*
 * Owns the reciter downloads and opens the reciters' window over them. The downloads live as long
 * as this object, while the window is made on first use and then shown again. A recitation key can
 * ask folder_chosen_or_choose() first, which opens that window when the folder setting is empty.
 */
#include "views/reciter_commands.h"

#include "controllers/audio_controller.h"
#include "controllers/verse_surface.h"
#include "utils/settings.h"
#include "views/dialogs/reciters/reciter_downloads.h"
#include "views/dialogs/reciters/reciters_dialog.h"
#include "views/main_window.h"
#include "views/user_data_commands.h"

#include <QTimer>

ReciterCommands::ReciterCommands(MainWindow &window)
    : m_window(window)
    , m_downloads(std::make_unique<ReciterDownloads>(window.settings(), window.status_line()))
{
    if (UserDataCommands *commands = window.user_data_commands())
        commands->add_unsaved_work_holder(m_downloads.get());
    // The download the reader kept at the last close goes on once the window is up.
    if (m_downloads->has_kept())
        QTimer::singleShot(1500, m_downloads.get(), [this] { m_downloads->resume_kept(); });
}

ReciterCommands::~ReciterCommands()
{
    // The dialog was given *m_downloads, so it goes before that member does; the QPointer is null
    // if the dialog is already gone.
    delete m_dialog.data();
}

void ReciterCommands::show_window()
{
    if (!m_dialog) {
        VerseSurface *surface = &m_window.verse_surface();
        m_dialog = new RecitersDialog(
            *m_downloads, m_window.settings(), m_window.theme(),
            [surface]() -> std::optional<VerseRef> {
                // The verse being read comes first, then the current row's.
                if (const auto verse = surface->reading_verse())
                    return verse;
                if (const auto row = surface->current_row())
                    return VerseRef{row->surah, row->ayah};
                return std::nullopt;
            },
            [this] { m_window.audio_controller()->choose_audio_directory(); }, &m_window);
    }
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

bool ReciterCommands::folder_chosen_or_choose()
{
    // Only the setting is tested, not whether the folder exists.
    if (!m_window.settings()->value(QStringLiteral("AudioDirectory")).toString().isEmpty())
        return true;
    m_window.showMessage(tr("Choose a reciter first: no recitation folder is chosen yet"), 4000,
                         MessageKind::Info);
    show_window();
    return false;
}

RecitersDialog *ReciterCommands::dialog() const
{
    return m_dialog.data();
}
