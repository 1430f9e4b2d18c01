#pragma once

#include "models/verse_result.h"

#include <QCoreApplication>

class MainWindow;

// Copying verses of the list to the clipboard, each run followed by the shown translation.
class CopyCommands
{
    Q_DECLARE_TR_FUNCTIONS(CopyCommands)

public:
    explicit CopyCommands(MainWindow &window);

    void copy_selected();
    // Every row of the list, also those not yet revealed; the pinned rows are not results.
    void copy_all();
    void copy(const VerseResults &rows);

private:
    MainWindow &m_window;
};
