#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

class HelpCacheManager;
class HelpView;

// The user guide: the help page in a browser-engine view that follows the light or dark
// theme at each showing. There is one help window per process; the browser engine is loaded
// when it is first built, never before.
class HelpDialog final : public QDialog
{
    Q_OBJECT

public:
    using DarkMode = std::function<bool()>;

    // The help window of the process: the first call builds it (and its page cache) as a child
    // of parent; every later call returns that same window unchanged, whatever it is given.
    // dark_mode tells at each showing whether the dark theme is on; without it (or without a
    // parent) the light page is shown. The page defaults to the help page that ships with the
    // program.
    static HelpDialog *instance(QWidget *parent, DarkMode dark_mode = {},
                                const QString &page_path = {});
    static QString default_page_path();

    ~HelpDialog() override;

    // Gives the view the page in the current theme; run at every showing.
    void load_page();

    HelpCacheManager &cache() const { return *m_cache; }
    HelpView *view() const { return m_view; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    HelpDialog(QWidget *parent, DarkMode dark_mode, const QString &page_path);

    DarkMode m_dark_mode;
    std::unique_ptr<HelpCacheManager> m_cache;
    HelpView *m_view = nullptr;
};
