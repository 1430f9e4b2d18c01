/*
 * Holds the translation shown under the verses and the last one chosen, and keeps the menu and the
 * settings in step with them. An empty m_shown means that none is shown; it changes together with
 * m_shown_translation. Menu choices and the toggle both go through show_translation(), which loads
 * the text, saves the state, ticks the menu and then emits shown_changed(). A search can use the
 * last translation even while none is shown.
 */
#include "views/translation_commands.h"

#include "models/corpus_error.h"
#include "models/translations/translation.h"
#include "models/translations/translation_library.h"
#include "utils/settings.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace {

const QString kShownKey = QStringLiteral("translation/shown");
const QString kLastKey = QStringLiteral("translation/last");
const QString kFirstLanguage = QStringLiteral("en");

} // namespace

TranslationCommands::TranslationCommands(const ResourceLayout &layout, QObject *parent)
    : QObject(parent), m_library(std::make_unique<TranslationLibrary>(layout))
{
    const AppSettings settings;
    m_last = settings.get(kLastKey, kFirstLanguage).toString();
    const QString shown = settings.get(kShownKey).toString();
    // A translation shown when the program last closed is shown again; one that cannot be
    // read any more is dropped quietly, the program starts without it.
    if (!shown.isEmpty()) {
        try {
            m_shown_translation = m_library->get(shown);
        } catch (const CorpusError &) {
            m_shown_translation.reset();
        }
        // The code is taken over only with a translation in hand, since get() may also return
        // null. Otherwise the menu would tick an entry with no text behind it.
        if (m_shown_translation)
            m_shown = shown;
    }
}

TranslationCommands::~TranslationCommands() = default;

QMenu *TranslationCommands::add_menu(QMenu *menu)
{
    QMenu *submenu = menu->addMenu(tr("Translation"));
    submenu->setObjectName(QStringLiteral("translation_menu"));
    m_toggle = submenu->addAction(tr("Show Translation"));
    m_toggle->setObjectName(QStringLiteral("toggle_translation"));
    m_toggle->setCheckable(true);
    m_toggle->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    // The action is checked when the state changes; only the user's trigger toggles.
    connect(m_toggle, &QAction::triggered, this, [this] { toggle(); });
    submenu->addSeparator();

    m_group = new QActionGroup(submenu);
    m_group->setExclusive(true);
    QAction *none = submenu->addAction(tr("None"));
    none->setCheckable(true);
    // The empty code matches an empty m_shown, so "None" needs no special case when it is chosen
    // or ticked.
    none->setData(QString());
    m_group->addAction(none);
    TranslationInfos catalogue;
    try {
        catalogue = m_library->catalogue();
    } catch (const CorpusError &) {
        // No catalogue: only "None" is offered; showing one reports why when asked.
    }
    for (const TranslationInfo &info : qAsConst(catalogue)) {
        QAction *entry = submenu->addAction(
            info.translator.isEmpty() ? info.name
                                      : QStringLiteral("%1 — %2").arg(info.name, info.translator));
        entry->setCheckable(true);
        entry->setData(info.code);
        entry->setObjectName(QStringLiteral("translation_") + info.code);
        m_group->addAction(entry);
    }
    // triggered() comes from the user's choice and not from setChecked(), so sync_menu() can tick
    // entries without starting another change.
    connect(m_group, &QActionGroup::triggered, this,
            [this](QAction *action) { show_translation(action->data().toString()); });
    sync_menu();
    return submenu;
}

// With "en" shown this hides it, and m_last stays "en", so the next call brings it back.
void TranslationCommands::toggle()
{
    show_translation(m_shown.isEmpty() ? m_last : QString());
}

// An unknown code and an unreadable translation both emit failed() and return null, so callers
// need only check for null.
std::shared_ptr<const Translation> TranslationCommands::load(const QString &code)
{
    try {
        std::shared_ptr<const Translation> translation = m_library->get(code);
        if (!translation)
            emit failed(tr("No translation has the code %1.").arg(code));
        return translation;
    } catch (const CorpusError &error) {
        emit failed(error.message());
        return nullptr;
    }
}

void TranslationCommands::show_translation(const QString &code)
{
    if (code == m_shown) {
        sync_menu();
        return;
    }
    std::shared_ptr<const Translation> translation;
    if (!code.isEmpty()) {
        translation = load(code);
        if (!translation) {
            // The click has already moved the tick to the entry that couldn't be loaded; this puts
            // it back on what is really shown.
            sync_menu();
            return;
        }
        // Set only after a successful load and never to the empty code, so hiding keeps the
        // choice.
        m_last = code;
    }
    m_shown = code;
    m_shown_translation = translation;
    AppSettings().set_values({{kShownKey, m_shown}, {kLastKey, m_last}});
    sync_menu();
    // Comes last, so that slots find the new state, settings and menu.
    emit shown_changed();
}

QString TranslationCommands::search_code() const
{
    return m_shown.isEmpty() ? m_last : m_shown;
}

// Loads the last translation if none is shown, without showing it. If that fails, m_searched keeps
// its earlier value.
std::shared_ptr<const Translation> TranslationCommands::for_search()
{
    std::shared_ptr<const Translation> translation
        = m_shown_translation ? m_shown_translation : load(m_last);
    if (translation)
        m_searched = translation;
    return translation;
}

void TranslationCommands::sync_menu()
{
    if (m_toggle)
        m_toggle->setChecked(!m_shown.isEmpty());
    if (!m_group)
        return;
    // A shown code that has no entry in the catalogue leaves all entries unticked.
    for (QAction *action : m_group->actions())
        action->setChecked(action->data().toString() == m_shown);
}
