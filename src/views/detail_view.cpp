#include "views/detail_view.h"

#include "models/search_engine.h"
#include "models/translations/translation.h"
#include "models/translations/translation_fonts.h"
#include "utils/theme_colours.h"
#include "views/division_marks.h"
#include "views/widgets/context_browser.h"
#include "views/widgets/notes_widget.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

DetailView::DetailView(DbManager *db, const SearchEngine *search_engine, QWidget *parent)
    : QWidget(parent)
{
    notes_widget = new NotesWidget(db, search_engine, this);
    connect(notes_widget->back_button, &QPushButton::clicked, this,
            &DetailView::handle_back_clicked);
    // Done with the note: back to the list, as the back button does.
    connect(notes_widget, &NotesWidget::editing_left, this, &DetailView::handle_back_clicked);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    location_label = new QLabel(this);
    location_label->setAlignment(Qt::AlignCenter);
    location_label->setContentsMargins(0, 4, 0, 4);
    layout->addWidget(location_label);

    splitter = new QSplitter(Qt::Vertical, this);
    text_browser = new ContextBrowser(splitter);
    text_browser->installEventFilter(this);
    notes_widget->editor->installEventFilter(this);
    splitter->addWidget(text_browser);
    splitter->addWidget(notes_widget);
    splitter->setSizes({text_height, notes_height});
    layout->addWidget(splitter);
}

bool DetailView::eventFilter(QObject *watched, QEvent *event)
{
    // Text selected in the verses or in the read-only note is copied by the copy key like in
    // any text field, before the window's copy command for the selected list rows sees the key.
    if (event->type() == QEvent::ShortcutOverride
        && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        const bool selected = watched == text_browser
            ? text_browser->textCursor().hasSelection()
            : watched == notes_widget->editor && notes_widget->editor->textCursor().hasSelection();
        if (selected) {
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DetailView::handle_back_clicked()
{
    // While a note is being edited the way back stays closed, so no edit is left by accident.
    if (!notes_widget->edit_checkbox->isChecked())
        emit backRequested();
}

namespace {

constexpr double kVersePoints = 16;
// The translation line reads as a gloss under the verse: smaller, in the interface font.
constexpr double kTranslationPoints = kVersePoints * 0.8;

// The translation of one verse as a block of its own, or nothing when it holds no text for it.
QString translation_block(const Translation &translation, const VerseResult &verse,
                          const QString &colour)
{
    const QString text = translation.text(verse.surah, verse.ayah);
    if (text.isEmpty())
        return {};
    // The fonts of the rows' translation line: the interface font (Urdu first asks for its
    // own).
    QStringList families;
    for (QString family :
         translation_font_families(translation.info(), QGuiApplication::font().family()))
        families << QLatin1Char('\'') + family.remove(QLatin1Char('\'')).remove(QLatin1Char('"'))
                + QLatin1Char('\'');
    const QString dir
        = translation.info().right_to_left ? QStringLiteral("rtl") : QStringLiteral("ltr");
    // Left here means the start of the line in the block's own direction.
    return QStringLiteral("<div dir=\"") + dir
        + QStringLiteral("\" style=\"text-align: left; font-family: ")
        + families.join(QStringLiteral(", ")) + QStringLiteral("; font-size: ")
        + QString::number(kTranslationPoints)
        + QStringLiteral("pt; margin: 0px 5px 16px 5px; color: ") + colour + QStringLiteral(";\">")
        + text.toHtmlEscaped() + QStringLiteral("</div>");
}

} // namespace

void DetailView::set_translation_source(TranslationSource source)
{
    m_translation_source = std::move(source);
}

QString DetailView::context_html(const VerseResults &verses, const QString &version,
                                 bool is_dark_theme, const QString &background,
                                 const Translation *translation)
{
    const QString text_color
        = is_dark_theme ? QStringLiteral("#FFFFFF") : QStringLiteral("#000000");
    const QString reference_color
        = is_dark_theme ? QStringLiteral("#90CAF9") : QStringLiteral("#1565C0");
    const bool uthmani = version == u"uthmani";
    // The rows' grey, moved only where it would not read on this background.
    const QString translation_color
        = theme_colours::readable_text(theme_colours::translation_text(is_dark_theme), background);

    QString blocks;
    for (const VerseResult &verse : verses) {
        // The verse texts are the corpus's own (plain, or with the marker's span); the surah
        // name is escaped all the same.
        const QString reference = reference_text(verse);
        blocks += QStringLiteral("<div dir=\"rtl\" style=\"text-align: left;\">"
                                 "<div style=\"font-family: 'Amiri'; font-size: 16pt; "
                                 "margin: 5px; color: ")
            + text_color + QStringLiteral(";\">")
            + (uthmani ? verse.text_uthmani : verse.text_simplified)
            + QStringLiteral(" <span style=\"color: ") + reference_color
            + QStringLiteral("; font-size: 14pt; text-decoration: none;\">")
            + reference.toHtmlEscaped() + QStringLiteral("</span></div>")
            + (translation ? translation_block(*translation, verse, translation_color) : QString())
            + QStringLiteral("</div>");
    }
    return QStringLiteral("<html><head><style>body { background-color: ") + background
        + QStringLiteral("; color: ") + text_color + QStringLiteral("; } a { color: ")
        + reference_color + QStringLiteral("; text-decoration: none; }</style></head><body>")
        + blocks + QStringLiteral("</body></html>");
}

QString DetailView::reference_text(const VerseResult &verse)
{
    return QStringLiteral("(") + QString::number(verse.surah) + QLatin1Char('-') + verse.chapter
        + QLatin1Char(' ') + QString::number(verse.ayah) + QLatin1Char(')');
}

void DetailView::display_ayah(const VerseResult &result, const SearchEngine &search_engine,
                              const QString &version, bool is_dark_theme)
{
    render_context(result, search_engine, version, is_dark_theme);
    notes_widget->set_ayah(result.surah, result.ayah);
}

void DetailView::render_context(const VerseResult &result, const SearchEngine &search_engine,
                                const QString &version, bool is_dark_theme)
{
    const VerseResults verses = search_engine.get_ayah_with_context(result.surah, result.ayah);
    const QString background = palette().color(QPalette::Window).name();
    const std::shared_ptr<const Translation> translation
        = m_translation_source ? m_translation_source() : nullptr;
    // The verse stays in the middle of the view as it is laid out and shown, until the reader
    // scrolls. Its reference is found in the text: the rows of the context carry the names.
    VerseResult shown = result;
    for (const VerseResult &verse : verses) {
        if (verse.ayah == result.ayah)
            shown.chapter = verse.chapter;
    }
    text_browser->show_centred(
        context_html(verses, version, is_dark_theme, background, translation.get()),
        reference_text(shown));
    location_label->setText(verse_location(result.surah, result.ayah));
}
