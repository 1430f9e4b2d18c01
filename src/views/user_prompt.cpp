/*
 * Puts up the program's Qt message boxes and input dialogs or, in test mode, stands in for them
 * without opening a window. Each prompt looks at the shared test flag first. Prompts that need an
 * answer take it from one first-in, first-out queue, so a test must queue its answers in the order
 * the prompts will come; plain message boxes only add to the logs and use up no answer. The flag,
 * the queue and the logs are shared by the whole process, and switching the mode empties the queue
 * and the logs, so answers are queued after that.
 */
#include "views/user_prompt.h"

#include "views/widgets/line_edit_paste.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>

namespace {

bool g_test_mode = false;

} // namespace

// Clears the queue and both logs whether the mode is turned on or off, so nothing carries over
// from one test to the next.
void UserPrompt::set_test_mode(bool on)
{
    g_test_mode = on;
    answers().clear();
    shown().clear();
    shown_texts().clear();
}

bool UserPrompt::test_mode()
{
    return g_test_mode;
}

QQueue<QVariant> &UserPrompt::answers()
{
    // Created on first use and returned by reference, so that all callers work on the same queue.
    static QQueue<QVariant> queue;
    return queue;
}

QStringList &UserPrompt::shown()
{
    static QStringList log;
    return log;
}

QStringList &UserPrompt::shown_texts()
{
    static QStringList log;
    return log;
}

void UserPrompt::preset_text(const std::optional<QString> &text)
{
    // No text becomes an invalid QVariant, which take_answer() reads as a cancel. An empty string
    // is still a valid QVariant and so counts as an answer.
    answers().enqueue(text ? QVariant(*text) : QVariant());
}

void UserPrompt::preset_answer(QMessageBox::StandardButton answer)
{
    // Stored as an int, which question() turns back into a button.
    answers().enqueue(QVariant(int(answer)));
}

std::optional<QVariant> UserPrompt::take_answer(const QString &title)
{
    // Logged before the queue is looked at, so a prompt without a queued answer is recorded too.
    shown() << title;
    if (answers().isEmpty())
        return std::nullopt;
    // A preset cancel is taken off the queue like any answer. With a cancel and then "a" queued,
    // the first prompt gets nothing and the second gets "a".
    const QVariant answer = answers().dequeue();
    if (!answer.isValid())
        return std::nullopt; // a preset cancel
    return answer;
}

std::optional<QString> UserPrompt::get_text(QWidget *parent, const QString &title,
                                            const QString &label, const QString &text)
{
    if (g_test_mode) {
        const std::optional<QVariant> answer = take_answer(title);
        return answer ? std::make_optional(answer->toString()) : std::nullopt;
    }
    // QInputDialog::getText, with the whole-text paste in its field (names and words are stored).
    // On the heap, as there: the parent may go while the dialog runs.
    const QPointer<QInputDialog> dialog = new QInputDialog(parent);
    dialog->setWindowTitle(title);
    dialog->setLabelText(label);
    dialog->setTextValue(text);
    LineEditPaste::install(dialog->findChild<QLineEdit *>());
    // Deletes the dialog on every way out. If the parent has already deleted it, the QPointer is
    // null and the delete does nothing.
    const auto remove = qScopeGuard([&dialog] { delete dialog.data(); });
    // The pointer is tested after exec(), because the event loop running inside it may have
    // destroyed the parent and the dialog with it.
    if (dialog->exec() != QDialog::Accepted || !dialog)
        return std::nullopt;
    // The text is copied into the result before the guard deletes the dialog. An accepted empty
    // field gives an empty string, not a cancel.
    return dialog->textValue();
}

std::optional<int> UserPrompt::get_int(QWidget *parent, const QString &title, const QString &label,
                                      int value, int minimum, int maximum, int step)
{
    if (g_test_mode) {
        const std::optional<QVariant> answer = take_answer(title);
        // Text converts as well, so preset_text("5") gives 5. The limits are not applied to a
        // queued answer.
        return answer ? std::make_optional(answer->toInt()) : std::nullopt;
    }
    bool ok = false;
    const int entered = QInputDialog::getInt(parent, title, label, value, minimum, maximum, step, &ok);
    // The flag is needed because getInt() returns a number on cancel too, which could not be told
    // from an entered one.
    if (!ok)
        return std::nullopt;
    return entered;
}

std::optional<QString> UserPrompt::get_directory(QWidget *parent, const QString &title,
                                                 const QString &start)
{
    if (g_test_mode) {
        const std::optional<QVariant> answer = take_answer(title);
        return answer ? std::make_optional(answer->toString()) : std::nullopt;
    }
    const QString chosen = QFileDialog::getExistingDirectory(parent, title, start);
    // Qt reports a cancelled file dialog as an empty string; here it becomes an empty optional.
    // The two file name prompts below do the same.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

std::optional<QString> UserPrompt::get_save_file_name(QWidget *parent, const QString &title,
                                                      const QString &start, const QString &filter)
{
    if (g_test_mode) {
        const std::optional<QVariant> answer = take_answer(title);
        return answer ? std::make_optional(answer->toString()) : std::nullopt;
    }
    const QString chosen = QFileDialog::getSaveFileName(parent, title, start, filter);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

std::optional<QString> UserPrompt::get_open_file_name(QWidget *parent, const QString &title,
                                                      const QString &start, const QString &filter)
{
    if (g_test_mode) {
        const std::optional<QVariant> answer = take_answer(title);
        return answer ? std::make_optional(answer->toString()) : std::nullopt;
    }
    const QString chosen = QFileDialog::getOpenFileName(parent, title, start, filter);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

QMessageBox::StandardButton UserPrompt::question(QWidget *parent, const QString &title,
                                                 const QString &text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton default_button)
{
    if (g_test_mode) {
        shown_texts() << text;
        const std::optional<QVariant> answer = take_answer(title);
        // Without a queued answer the default button plays no part: the result is Cancel if the
        // box offers it, otherwise No, even for a box that has no such button, such as Yes with
        // Discard.
        if (!answer)
            return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No;
        return QMessageBox::StandardButton(answer->toInt());
    }
    return QMessageBox::question(parent, title, text, buttons, default_button);
}

QMessageBox::StandardButton UserPrompt::question_labelled(
    QWidget *parent, const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton default_button,
    const QMap<QMessageBox::StandardButton, QString> &labels)
{
    // Goes through question(), so the logs and the queue work the same way; the changed labels are
    // not recorded.
    if (g_test_mode)
        return question(parent, title, text, buttons, default_button);
    QMessageBox box(QMessageBox::Question, title, text, buttons, parent);
    box.setDefaultButton(default_button);
    for (auto it = labels.begin(); it != labels.end(); ++it) {
        // button() gives null for a standard button the box does not have, so a label for such a
        // button is ignored.
        if (QAbstractButton *button = box.button(it.key()))
            button->setText(it.value());
    }
    return QMessageBox::StandardButton(box.exec());
}

void UserPrompt::information(QWidget *parent, const QString &title, const QString &text)
{
    if (g_test_mode) {
        shown() << title;
        shown_texts() << text;
        return;
    }
    QMessageBox::information(parent, title, text);
}

void UserPrompt::warning(QWidget *parent, const QString &title, const QString &text)
{
    if (g_test_mode) {
        shown() << title;
        shown_texts() << text;
        return;
    }
    QMessageBox::warning(parent, title, text);
}

void UserPrompt::about(QWidget *parent, const QString &title, const QString &text)
{
    if (g_test_mode) {
        // Only the title is logged. As the text and file prompts do this too, the same index in
        // shown() and shown_texts() need not mean the same box.
        shown() << title;
        return;
    }
    QMessageBox::about(parent, title, text);
}

void UserPrompt::critical(QWidget *parent, const QString &title, const QString &text)
{
    if (g_test_mode) {
        shown() << title;
        shown_texts() << text;
        return;
    }
    QMessageBox::critical(parent, title, text);
}

void UserPrompt::information_detail(QWidget *parent, const QString &title, const QString &text,
                                    const QString &detail)
{
    if (g_test_mode) {
        shown() << title;
        // Text "a" with detail "b" is logged as one entry, "a", line feed, "b"; with an empty
        // detail the entry is just "a".
        shown_texts() << (detail.isEmpty() ? text : text + QLatin1Char('\n') + detail);
        return;
    }
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    if (!detail.isEmpty())
        box.setInformativeText(detail);
    box.exec();
}

