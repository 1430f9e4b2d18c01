#include "views/widgets/search_input.h"

#include "models/completion_rows.h"
#include "models/quran_word_cache.h"
#include "utils/settings.h"
#include "views/widgets/line_edit_paste.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QPointer>
#include <QStringListModel>
#include <QTimer>
#include <QToolTip>

namespace {

const QString kHistoryKey = QStringLiteral("searchHistory");

} // namespace

SearchLineEdit::SearchLineEdit(const SearchEngine &search_engine, QWidget *parent)
    : QLineEdit(parent)
{
    m_quran_words = &QuranWordCache::instance(search_engine).words();

    setToolTip(tooltip_html());
    QToolTip::setFont(QFont(QStringLiteral("Amiri"), 15));

    m_completer_model = new QStringListModel(this);
    m_completer = new QCompleter(m_completer_model, this);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setFilterMode(Qt::MatchContains);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->popup()->setFont(QFont(QStringLiteral("Amiri"), 14));
    m_completer->popup()->setLayoutDirection(Qt::RightToLeft);
    // QCompleter's own activation would write the entry into the field for every choice,
    // the separator included; the field decides itself what a choice means.
    m_completer->setWidget(this);
    connect(m_completer, QOverload<const QString &>::of(&QCompleter::activated), this,
            &SearchLineEdit::on_completion_activated);
    QTimer::singleShot(100, this, &SearchLineEdit::update_completer_model);

    const QVariant stored
        = AppSettings().value(kHistoryKey, QStringList(), AppSettings::Type::List);
    m_history = stored.toStringList().mid(0, m_history_max);
    update_completer_model();

    connect(this, &QLineEdit::textEdited, this, &SearchLineEdit::on_text_edited);
}

QString SearchLineEdit::tooltip_html()
{
    const QString li = QStringLiteral("<li>");
    const auto example = [](const QString &text) -> QString {
        return QStringLiteral("<br><i>Example:</i> ") + text;
    };
    return QStringLiteral("<h4>Special Search Tokens:</h4>"
                          "<ul style=\"margin-top:5px; margin-bottom:5px; "
                          "-qt-list-indent:1; padding-left:15px; font-size:16px;\">")
        % li % QStringLiteral("<b>@</b> - Preserve hamza (don't normalize alif variations)")
        % example(QStringLiteral("'ألم' → searches for ألم exactly")) % QStringLiteral("</li>") % li
        % QStringLiteral("<b>#</b> - Exact word match (like %term%)")
        % example(QStringLiteral("'#الرحمن' → finds الرحمن as complete word"))
        % QStringLiteral("</li>") % li
        % QStringLiteral("<b>%</b> - Wildcard pattern:"
                         "<br>• <b>term%</b> - Words starting with 'term'"
                         "<br>• <b>%term</b> - Words ending with 'term'"
                         "<br>• <b>%term%</b> - Words containing 'term' (exact word)</li>")
        % li % QStringLiteral("<b>!</b> - Search in currently loaded surah")
        % example(QStringLiteral("'!الله' → searches for الله in current surah only"))
        % QStringLiteral("</li>") % li % QStringLiteral("<b>?</b> - Search in surah from dropdown")
        % example(QStringLiteral("'?الله' → searches for الله in selected surah only"))
        % QStringLiteral("</li></ul>"
                         "<p style=\"margin-top:10px; font-size:16px;\">"
                         "<i>Combination examples:</i>"
                         "<br>'@الرح%' - Preserves hamza + finds words starting with 'الرح'"
                         "<br>'!@الله' - Searches for الله in current surah, preserving hamza"
                         "</p>");
}

void SearchLineEdit::update_completer_model()
{
    // The list is chosen here for the text in the field, the separator kept between the past
    // queries and the words (a filter of the completer's own would drop it); the completer,
    // given an empty prefix, only shows it.
    m_completer_model->setStringList(completion_rows(
        m_history, m_quran_words ? *m_quran_words : QStringList(), text(), separator_entry()));
    m_completer->setCompletionPrefix(QString());
}

void SearchLineEdit::update_history(const QString &query)
{
    if (query.trimmed().isEmpty())
        return;
    _history_index = -1;
    m_history.removeAll(query);
    m_history.prepend(query);
    while (m_history.size() > m_history_max)
        m_history.removeLast();
    save_history();
    update_completer_model();
}

namespace {

// The settings object the search fields write their history through, one for the program.
class HistoryStore : public QObject
{
public:
    using QObject::QObject;
    AppSettings settings;
};

} // namespace

void SearchLineEdit::save_history() const
{
    // Both fields write the whole list just before every search, and writing the settings file
    // takes some ten milliseconds (a new file, flushed to the disk): done at once, twice, it
    // held up every search by twenty. Through one shared settings object the list is seen by
    // every reader at once and written once, on the next turn of the event loop, while the
    // search runs on its own thread. The store goes (and writes) with the application.
    static QPointer<HistoryStore> store;
    if (!store)
        store = new HistoryStore(QCoreApplication::instance());
    store->settings.set_soon(kHistoryKey, m_history);
}

void SearchLineEdit::on_text_edited(const QString &text)
{
    if (text.trimmed().isEmpty()) {
        m_completer->popup()->hide();
        return;
    }
    update_completer_model();
    if (m_completer->completionCount() > 0)
        m_completer->complete();
    else
        m_completer->popup()->hide();
}

void SearchLineEdit::on_completion_activated(const QString &text)
{
    if (text == separator_entry())
        return;
    setText(text);
    _history_index = -1;
    update_history(text);
    emit returnPressed();
}

void SearchLineEdit::walk_history(int step)
{
    if (step > 0)
        _history_index = qMin(_history_index + 1, int(m_history.size()) - 1);
    else
        _history_index = qMax(_history_index - 1, -1);
    if (_history_index >= 0)
        setText(m_history.at(_history_index));
    else
        clear();
}

bool SearchLineEdit::event(QEvent *event)
{
    // Here rather than in a filter: the completion list hands its keys to event() directly.
    if (LineEditPaste::handle(this, event))
        return true;
    // With the completion list open Escape belongs to the list: it is taken here before the
    // window's Escape (which switches the script) can see it, and closes the list only.
    if (event->type() == QEvent::ShortcutOverride && m_completer->popup()->isVisible()
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void SearchLineEdit::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QAbstractItemView *popup = m_completer->popup();
    if (popup->isVisible()) {
        if (event->key() == Qt::Key_Escape) {
            popup->hide();
            event->accept();
            return;
        }
        if (enter) {
            const QModelIndex current = popup->currentIndex();
            if (!current.isValid()) {
                // Nothing chosen from the list: the list closes and what was typed (or pasted)
                // is searched at once, as Return does without the list.
                popup->hide();
                _history_index = -1;
                QLineEdit::keyPressEvent(event);
                return;
            }
            const QString chosen = current.data(Qt::DisplayRole).toString();
            event->accept();
            if (chosen == separator_entry())
                return;
            setText(chosen);
            popup->hide();
            emit returnPressed();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        walk_history(event->key() == Qt::Key_Up ? 1 : -1);
        event->accept();
        return;
    }
    if (enter)
        _history_index = -1;
    QLineEdit::keyPressEvent(event);
}
