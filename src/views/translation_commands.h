#pragma once

#include "models/resource_layout.h"

#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QActionGroup;
class QMenu;
class Translation;
class TranslationLibrary;

// The translation line under the verses: which translation is shown (none, or one of the
// catalogue's), the "Translation" submenu that chooses it, and Ctrl+L that shows and hides it.
// The choice and the last language shown persist; English is the language of the first Ctrl+L.
// A translation is read from disk only when first shown or searched.
class TranslationCommands final : public QObject
{
    Q_OBJECT

public:
    TranslationCommands(const ResourceLayout &layout, QObject *parent = nullptr);
    ~TranslationCommands() override;

    // Adds the "Translation" submenu to `menu`: the Ctrl+L switch, then "None" and one radio
    // entry a translation, each named in its own language with its translator.
    QMenu *add_menu(QMenu *menu);

    // Ctrl+L: hides the shown translation, or shows the last one shown.
    void toggle();
    // Shows the translation of `code`, or none for an empty code. A translation that cannot
    // be read leaves the choice as it was and reports why through `failed`.
    void show_translation(const QString &code);

    // The code of the shown translation; empty while none is shown.
    QString shown_code() const { return m_shown; }
    // The shown translation; null while none is shown.
    std::shared_ptr<const Translation> shown() const { return m_shown_translation; }
    // The language a translation search looks in: the shown one, else the last one shown.
    QString search_code() const;
    // That translation, loaded now if need be; null with `failed` reported when it cannot be.
    // It is the searched translation from then on.
    std::shared_ptr<const Translation> for_search();
    // The translation of the last search in one; its rows show its line even while no
    // translation is shown.
    std::shared_ptr<const Translation> searched() const { return m_searched; }

    TranslationLibrary &library() { return *m_library; }

signals:
    // The shown translation changed (shown, hidden or another language).
    void shown_changed();
    // A translation could not be read; the message names it and the reason.
    void failed(const QString &message);

private:
    void sync_menu();
    std::shared_ptr<const Translation> load(const QString &code);

    std::unique_ptr<TranslationLibrary> m_library;
    QString m_shown;
    QString m_last;
    std::shared_ptr<const Translation> m_shown_translation;
    std::shared_ptr<const Translation> m_searched;
    QAction *m_toggle = nullptr;
    QActionGroup *m_group = nullptr;
};
