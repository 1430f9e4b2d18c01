#pragma once

#include "controllers/app_services.h"
#include "controllers/verse_surface.h"
#include "models/divisions/division_kind.h"
#include "models/divisions/go_to_target.h"
#include "views/dialogs/go_to/go_to_dialog.h"

#include <QObject>
#include <QPointer>

class QMenu;
class QWidget;
class SearchEngine;

// The reader's ways through the traditional divisions: Ctrl+G and its dialog, the "Juz" submenu,
// and the keys to the next and previous juz and page. The entries typed in the dialog are kept
// (the last ten).
class DivisionCommands final : public QObject
{
    Q_OBJECT

public:
    // The surface and the services must outlive the commands.
    DivisionCommands(VerseSurface &surface, const AppServices &services, QObject *parent = nullptr);

    // Ctrl+G: opens the dialog; an accepted entry is listed at once.
    void open_go_to();
    // Lists what a target names: a verse in its surah (scrolled to it), a surah, a division.
    void go_to(const GoToTarget &target);
    // The division of `kind` `step` away from the listed one, else from the reading verse's.
    void step(DivisionKind kind, int step);

    // Adds the "Juz" submenu: the 30 juz by number, each with the first words of its first
    // verse.
    QMenu *add_juz_menu(QMenu *menu);

    // The dialog while it is open (tests drive it).
    GoToDialog *go_to_dialog() const { return m_dialog; }

    static QString history_key() { return QStringLiteral("goToHistory"); }

private:
    VerseSurface &m_surface;
    const AppServices &m_services;
    QPointer<GoToDialog> m_dialog;
};
