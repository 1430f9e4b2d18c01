#include "views/dialogs/go_to/go_to_dialog.h"

#include "models/divisions/go_to_parser.h"
#include "views/widgets/line_edit_paste.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QStringListModel>
#include <QVBoxLayout>

GoToDialog::GoToDialog(const QStringList &surah_names, const Divisions &divisions,
                       const QStringList &history, QWidget *parent)
    : QDialog(parent)
    , m_names(surah_names)
    , m_divisions(divisions)
    , m_history(history.mid(0, kHistorySize))
{
    setWindowTitle(tr("Go to"));
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    // As rich text: a plain-text label measured this mixed line shorter than it draws it and
    // cut its end ("ج 30،") off at the edge.
    auto *hint = new QLabel;
    hint->setTextFormat(Qt::RichText);
    hint->setText(tr("آية أو سورة أو جزء أو حزب أو ربع أو صفحة أو منزل: "
                     "‎2:255، البقرة 255، ج 30، حزب 59، ربع 3 من الحزب 5، ص "
                     "604، "
                     "منزل "
                     "7")
                      .toHtmlEscaped());
    hint->setWordWrap(true);
    layout->addWidget(hint);

    m_line = new QLineEdit;
    m_line->setObjectName(QStringLiteral("go_to_line"));
    m_line->setClearButtonEnabled(true);
    m_completions = new QStringListModel(this);
    m_completer = new QCompleter(m_completions, this);
    // The list is chosen here (the names that fit, the entries kept); the completer only shows it.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setMaxVisibleItems(10);
    m_line->setCompleter(m_completer);
    // What is typed here is kept in the history.
    LineEditPaste::install(m_line);
    layout->addWidget(m_line);

    m_error = new QLabel;
    m_error->setObjectName(QStringLiteral("go_to_error"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #c62828;"));
    m_error->hide();
    layout->addWidget(m_error);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &GoToDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &GoToDialog::reject);
    layout->addWidget(buttons);

    connect(m_line, &QLineEdit::textEdited, this, &GoToDialog::update_completions);
    connect(m_line, &QLineEdit::textChanged, m_error, [this] {
        if (!m_error->isHidden()) {
            m_error->hide();
            fit_height();
        }
    });
    update_completions({});
    resize(460, sizeHint().height());
    fit_height();
}

void GoToDialog::fit_height()
{
    // The wrapped hint and error need more lines than the size hint counts at this width; a
    // dialog kept to the hint clipped the hint and put the error under the buttons.
    QLayout *rows = layout();
    if (!rows)
        return;
    rows->activate();
    const int needed = rows->hasHeightForWidth() ? rows->totalHeightForWidth(width())
                                                 : rows->totalSizeHint().height();
    setMinimumHeight(needed);
    if (height() < needed)
        resize(width(), needed);
}

void GoToDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The style and the fonts are final once shown.
    fit_height();
}

void GoToDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fit_height();
}

void GoToDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        fit_height();
}

void GoToDialog::show_error(const QString &text)
{
    m_error->setText(text);
    m_error->show();
    fit_height();
}

void GoToDialog::update_completions(const QString &typed)
{
    try {
        QStringList items;
        const QString start = typed.trimmed();
        // An entry that is already typed whole is not offered: Enter would only complete it,
        // and the reader would press it twice.
        for (const QString &entry : qAsConst(m_history)) {
            // Matching is by prefix and respects case. Typing "2:2" offers a kept "2:255", but the
            // entry drops out once it stands there in full.
            if (entry.startsWith(start) && entry != start)
                items << entry;
        }
        // Names come after the history, and one that is already in the list as a kept entry is not
        // offered twice.
        for (const QString &name : go_to::surah_completions(typed, m_names)) {
            if (!items.contains(name))
                items << name;
        }
        m_completions->setStringList(items);
        // The completer reacted to the key before this list was made: it shows it now.
        if (m_line->hasFocus() && !typed.isEmpty() && !items.isEmpty())
            m_completer->complete();
        else if (items.isEmpty())
            m_completer->popup()->hide();
    } catch (const std::exception &) {
        // Completions are only a help, so a failure empties the list and typing goes on; the
        // exception must not leave a slot called by Qt.
        m_completions->setStringList({});
    }
}

QStringList GoToDialog::with_entry(const QStringList &history, const QString &entry)
{
    // The new entry takes the first place and its older copy is skipped: A, B, C with B gives B,
    // A, C. With ten entries kept, a new one pushes out the last.
    QStringList kept{entry};
    for (const QString &old : history) {
        if (old != entry && kept.size() < kHistorySize)
            kept << old;
    }
    return kept;
}

void GoToDialog::accept()
{
    try {
        const QString text = m_line->text().trimmed();
        const GoToParse parsed = go_to::parse(text, m_names, m_divisions);
        if (!parsed.ok()) {
            show_error(parsed.error);
            return;
        }
        m_target = parsed.target;
        m_history = with_entry(m_history, text);
        QDialog::accept();
    } catch (const std::exception &e) {
        show_error(QString::fromUtf8(e.what()));
    }
}
