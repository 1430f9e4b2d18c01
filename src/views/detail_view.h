#pragma once

#include "models/verse_result.h"
#include "views/widgets/context_browser.h"

#include <QWidget>

#include <functional>
#include <memory>

class DbManager;
class NotesWidget;
class QLabel;
class QSplitter;
class SearchEngine;
class Translation;

// One verse in its context — up to twelve verses on either side within its surah, the verse
// itself marked, each with the shown translation's line under it — above the note on that verse.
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

    // Where the view finds the translation it shows under each verse when it renders; a null
    // translation (or no source) shows none.
    using TranslationSource = std::function<std::shared_ptr<const Translation>()>;
    void set_translation_source(TranslationSource source);

    // The HTML document of a context listing (exposed for tests). With a translation, each
    // verse is followed by its translation in the interface font at 0.8 of the verse size, in
    // the translation's direction and a secondary text colour that reads on `background`.
    static QString context_html(const VerseResults &verses, const QString &version,
                                bool is_dark_theme, const QString &background,
                                const Translation *translation = nullptr);
    // "(2-البقرة 255)": the reference after each verse's text.
    static QString reference_text(const VerseResult &verse);

    NotesWidget *notes_widget = nullptr;
    ContextBrowser *text_browser = nullptr;
    QLabel *location_label = nullptr; // the verse's juz, hizb, quarter and page
    QSplitter *splitter = nullptr;

signals:
    void backRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handle_back_clicked();

    TranslationSource m_translation_source;
};
