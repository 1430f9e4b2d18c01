#pragma once

#include "models/verse_result.h"
#include "views/row_presentation.h"

#include <QHash>
#include <QPointer>
#include <QQueue>
#include <QStyledItemDelegate>

#include <memory>

class QAbstractItemView;
class Translation;
class QTextDocument;
struct RowMark;

// The translation line of a row as rich text, and how it is set; empty html for none.
struct RowTranslationLine
{
    QString html;
    bool right_to_left = false;
    QStringList families; // first choice first
};

// Paints one verse a row of the results list: the chosen script right to left in Amiri, the
// engine's match markup, the permanent highlight words, the pin star with its tint and the
// reference in green.
class QuranDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kDefaultFontSize = 16;
    static constexpr int kMinFontSize = 10;
    static constexpr int kMaxFontSize = 48;

    // Everything besides the record that a row's look depends on.
    struct RowStyle
    {
        QString version;
        int font_size = kDefaultFontSize;
        QStringList highlight_words;
        QString highlight_color; // empty: the words are not coloured
        int text_width = 0;
        bool dark = false; // the reference's green is lightened on a dark background
        // Painted on the selection: the reference and the marks take the row's text colour
        // (the marks stay bold and are underlined), since no green, red or yellow reads on
        // the selection blue. Rows are the same size either way.
        bool selected = false;
        // The translation whose line is drawn under the verse (a row found by a translation
        // search carries its marked line itself); null for none. The line is set in the
        // interface font at 0.8 of the verse's size.
        std::shared_ptr<const Translation> translation;
        QString interface_family;
    };

    using TranslationLine = RowTranslationLine;
    static TranslationLine translation_line(const VerseResult &record, const RowStyle &style);

    explicit QuranDelegate(const QString &version = QStringLiteral("uthmani"),
                           QAbstractItemView *parent = nullptr, bool is_dark = false);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The tooltip of a mark: its division, and "موضع سجدة" for a verse of prostration.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // A verse that begins a juz, a hizb or a quarter, or is a verse of prostration, shows its
    // mark in a margin at the row's left edge, outside the verse's text, level with its first
    // line; the margin's width (0 for a row without a mark) and the mark's size in points, for
    // a verse font size.
    static int mark_margin(const VerseResult &record, int font_size);
    static int mark_font_size(int font_size);
    // Paints a mark in `area`; `selected_text` is the selection's text colour on a selected row,
    // invalid otherwise.
    static void paint_mark(QPainter *painter, const QRect &area, const RowMark &mark,
                           const RowStyle &style, const QColor &selected_text);

    // What the rows show besides their records; the window fills it in.
    RowPresentation &presentation() { return m_presentation; }
    const RowPresentation &presentation() const { return m_presentation; }

    // The caller keeps the size (the window stores it in the settings).
    void update_font_size(int size);
    void update_theme(bool is_dark);
    void update_version(const QString &version);

    QString version() const { return m_version; }
    bool is_dark() const { return m_presentation.dark(); }
    int base_font_size() const { return m_base_font_size; }

    // The HTML of one row. highlight_color is empty when no permanent words are coloured.
    static QString format_row_html(const VerseResult &record, const QString &version, bool pinned,
                                   int font_size, const QStringList &highlight_words,
                                   const QString &highlight_color, bool dark = false,
                                   bool selected = false, const TranslationLine &line = {});
    QString _format_text(const VerseResult &record, const QString &version, bool pinned) const;

    // Row measuring that needs nothing of this object, so the search thread can measure the
    // rows it found before the list asks for them. Thread-safe.
    static quint64 size_key(const VerseResult &record, bool pinned, const RowStyle &style);
    static QSize measure(const VerseResult &record, bool pinned, const RowStyle &style);
    // The style rows of the list are measured with now, for a viewport of the given width,
    // and whether a verse counts as pinned.
    RowStyle row_style(int viewport_width) const;
    bool row_is_pinned(const VerseResult &record) const;
    // Lays out rows the list is about to show, keeping their sizes and documents, so that
    // showing and painting them lays out nothing more.
    void prepare_rows(const VerseResults &rows);
    // Sizes measured elsewhere with size_key and measure.
    void store_sizes(const QVector<quint64> &keys, const QVector<QSize> &sizes);

    // Only the rows that fit on screen are laid out while the list asks for their size; the
    // others get an estimate at once and their true size soon after, measured a few at a time
    // between events (or by the search thread). A list of thousands of rows thus never stops
    // the window for long, and the rows on screen are always measured exactly.
    // Measures every row up to the given one now (before the list scrolls to it).
    void measure_rows_now(const QAbstractItemModel *model, int last_row);
    // Measures the rows from first to last now, without laying out the list: the rows about to
    // be on screen around a row the list keeps in view are then drawn at their true height.
    // True when a row had only an estimate before.
    bool measure_rows(const QAbstractItemModel *model, int first, int last);
    bool has_pending_measures() const { return !m_pending.isEmpty(); }

private:
    int text_width(const QStyleOptionViewItem &option) const;
    std::shared_ptr<QTextDocument> document(const VerseResult &record, bool pinned,
                                            const RowStyle &style, quint64 key) const;
    // Keeps a measured size, starting the cache again when it is full.
    void cache_size(quint64 key, const QSize &size) const;

    QAbstractItemView *m_view;
    QString m_version;
    RowPresentation m_presentation;
    int m_base_font_size = kDefaultFontSize;
    // Row sizes by row content and width. Laying out a rich-text verse is the costly part of a
    // list of thousands of rows, and the view asks again for every row whenever a batch is
    // revealed; any change of content, style or width measures anew.
    mutable QHash<quint64, QSize> m_size_cache;
    // The documents last laid out, so that a row measured and then painted is shaped once.
    mutable QHash<quint64, std::shared_ptr<QTextDocument>> m_documents;
    mutable QQueue<quint64> m_document_order;

    QSize estimate(const VerseResult &record, const RowStyle &style) const;
    void measure_pending();
    void relayout_soon() const;
    QSize exact_size(const QModelIndex &index, quint64 *key = nullptr) const;
    mutable QHash<quint64, QSize> m_estimates;
    // Rows of the list waiting for their true size. The list only grows at its end until it
    // is reset, so row numbers stay valid.
    mutable QQueue<int> m_pending;
    mutable QPointer<const QAbstractItemModel> m_pending_model;
    mutable bool m_measure_scheduled = false;
    mutable bool m_relayout_scheduled = false;
};
