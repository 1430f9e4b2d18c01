// The translation line under the verses: the window's side of showing, hiding and changing it.
#include "views/main_window.h"

#include "models/quran_model.h"
#include "views/delegates.h"
#include "views/row_centring.h"
#include "views/translation_commands.h"

#include <QListView>

std::shared_ptr<const Translation> MainWindow::shown_translation() const
{
    return translation_commands ? translation_commands->shown() : nullptr;
}

void MainWindow::toggle_translation()
{
    translation_commands->toggle();
}

void MainWindow::translation_changed()
{
    if (!delegate)
        return;
    // Every row is measured again with or without its line; the reader's verse is kept in view
    // through the new layout and the corrections of estimated heights that follow it.
    const QModelIndex current = results_view->currentIndex();
    emit delegate->sizeHintChanged(QModelIndex());
    if (current.isValid())
        m_row_centring->centre(current);
    results_view->viewport()->update();
}
