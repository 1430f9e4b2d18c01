#pragma once

#include "models/verse_result.h"

#include <QWidget>

class DbManager;
class NotesWidget;
class QLabel;
class QSplitter;
class QTextBrowser;
class SearchEngine;

// One verse in its context — up to twelve verses on either side within its surah, the verse
// itself marked — above the note on that verse.
class DetailView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int text_height = 700;
    static constexpr int notes_height = 300;

    // The store and the corpus must outlive the view; the notes panel reads and writes through
    // them.
    DetailView(DbManager *db, const SearchEngine *search_engine, QWidget *parent = nullptr);

    // Renders the verse of `result` with its context in `version` ("uthmani" or "simplified")
    // in the colours of the theme, and points the notes panel at it.
    void display_ayah(const VerseResult &result, const SearchEngine &search_engine,
                      const QString &version, bool is_dark_theme);
    // Renders the verses again (another text version) and leaves the notes panel as it is, so
    // that a note being edited keeps its unsaved text.
    void render_context(const VerseResult &result, const SearchEngine &search_engine,
                        const QString &version, bool is_dark_theme);

    // The HTML document of a context listing (exposed for tests).
    static QString context_html(const VerseResults &verses, const QString &version,
                                bool is_dark_theme, const QString &background);

    NotesWidget *notes_widget = nullptr;
    QTextBrowser *text_browser = nullptr;
    QLabel *location_label = nullptr; // the verse's juz, hizb, quarter and page
    QSplitter *splitter = nullptr;

signals:
    void backRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handle_back_clicked();
};
