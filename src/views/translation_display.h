#pragma once

#include <QCoreApplication>

#include <memory>

class DetailPane;
class MainWindow;
class VerseListView;
class Translation;

// The window's side of the translation line: which translation the rows show, and what follows
// when it is shown, hidden or changes language.
class TranslationDisplay
{
    Q_DECLARE_TR_FUNCTIONS(TranslationDisplay)

public:
    TranslationDisplay(MainWindow &window, DetailPane &detail);

    // The rows of a translation search show the translation they were found in.
    std::shared_ptr<const Translation> shown() const;
    // Rows are searched again in the new language or measured again, the reader's verse kept
    // in view by `centring`.
    void changed(VerseListView &list);

private:
    MainWindow &m_window;
    DetailPane &m_detail;
};
