/*
 * Shows the user guide in one shared window that is built on first request and then hidden and
 * shown again. instance() hands out that window, and its constructor makes the page cache and asks
 * HelpViewLoader for a view. A showing that comes from the program runs load_page(), which takes
 * the page for the current theme from the cache and passes it to the view.
 */
#include "views/dialogs/help/help_dialog.h"

#include "models/resource_layout.h"
#include "utils/help_cache_manager.h"
#include "utils/help_page_style.h"
#include "utils/settings.h"
#include "views/dialogs/help/help_view.h"
#include "views/dialogs/help/help_view_loader.h"

#include <QKeySequence>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// The pointer becomes null by itself when the window is destroyed, for instance along with its
// parent, so a later instance() call builds a new one instead of returning a dangling pointer.
QPointer<HelpDialog> &the_window()
{
    static QPointer<HelpDialog> window;
    return window;
}

} // namespace

HelpDialog *HelpDialog::instance(QWidget *parent, DarkMode dark_mode, const QString &page_path)
{
    QPointer<HelpDialog> &window = the_window();
    if (!window)
        window = new HelpDialog(parent, std::move(dark_mode),
                                page_path.isEmpty() ? default_page_path() : page_path);
    return window;
}

QString HelpDialog::default_page_path()
{
    return resource_path(QStringLiteral("resources/help/help_ar.html"));
}

HelpDialog::HelpDialog(QWidget *parent, DarkMode dark_mode, const QString &page_path)
    : QDialog(parent)
    , m_dark_mode(std::move(dark_mode))
    , m_cache(std::make_unique<HelpCacheManager>(page_path))
{
    setWindowTitle(tr("دليل استخدام Nurvelo"));
    resize(800, 600);
    setModal(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = HelpViewLoader::create_view(this);
    layout->addWidget(m_view->widget());

    // The keys that open the guide from the main window close it from here as well.
    for (const char *key : {"Ctrl+Shift+H", "F1"}) {
        // Hiding keeps the window and its view alive for the next instance() call; showing it
        // again loads the page anew.
        auto *close_key = new QShortcut(QKeySequence(QString::fromLatin1(key)), this);
        connect(close_key, &QShortcut::activated, this, &QWidget::hide);
    }
}

HelpDialog::~HelpDialog() = default;

void HelpDialog::load_page()
{
    // The order matters: an empty std::function throws when called, so it is tested first.
    const bool dark = parentWidget() && m_dark_mode && m_dark_mode();
    const QString page = m_cache->get_content(dark);
    m_view->set_page(page, help_base_url(m_cache->file_path()),
                     QColor(dark ? QStringLiteral("#333") : QStringLiteral("#FFF")));
}

void HelpDialog::showEvent(QShowEvent *event)
{
    // A window brought back from the task bar keeps its page and its place in it.
    if (!event->spontaneous())
        load_page();
    QDialog::showEvent(event);
}
