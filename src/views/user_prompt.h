#pragma once

#include <QMap>
#include <QMessageBox>
#include <QQueue>
#include <QStringList>
#include <QVariant>

#include <optional>

class QWidget;

// Every question, text prompt and message box of the program goes through here, so that a test
// can queue the next answers and read what would have been shown, without a human at the keys.
class UserPrompt
{
public:
    // In test mode nothing is shown: answers come from the queue (a missing answer means the
    // user cancelled) and every box is recorded in shown().
    static void set_test_mode(bool on);
    static bool test_mode();
    static void preset_text(const std::optional<QString> &text);
    static void preset_answer(QMessageBox::StandardButton answer);
    static QStringList &shown();
    // The texts of the question and message boxes shown in test mode, beside their titles.
    static QStringList &shown_texts();

    // A one-line text input; nothing when cancelled.
    static std::optional<QString> get_text(QWidget *parent, const QString &title,
                                           const QString &label, const QString &text = {});
    // A whole number between minimum and maximum; nothing when cancelled.
    static std::optional<int> get_int(QWidget *parent, const QString &title, const QString &label,
                                      int value, int minimum, int maximum, int step = 1);
    // An existing folder; nothing when cancelled.
    static std::optional<QString> get_directory(QWidget *parent, const QString &title,
                                                const QString &start);
    // A file to write (the file dialog asks before it replaces one) or an existing file to read,
    // chosen from `start` (a folder, or a folder and a file name) with the given name filter;
    // nothing when cancelled.
    static std::optional<QString> get_save_file_name(QWidget *parent, const QString &title,
                                                     const QString &start, const QString &filter);
    static std::optional<QString> get_open_file_name(QWidget *parent, const QString &title,
                                                     const QString &start, const QString &filter);
    static QMessageBox::StandardButton question(QWidget *parent, const QString &title,
                                                const QString &text,
                                                QMessageBox::StandardButtons buttons
                                                = QMessageBox::Yes | QMessageBox::No,
                                                QMessageBox::StandardButton default_button
                                                = QMessageBox::No);
    // The same question with other texts on some of its standard buttons ("Restore" on Yes).
    static QMessageBox::StandardButton question_labelled(
        QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton default_button,
        const QMap<QMessageBox::StandardButton, QString> &labels);
    static void information(QWidget *parent, const QString &title, const QString &text);
    static void warning(QWidget *parent, const QString &title, const QString &text);
    static void about(QWidget *parent, const QString &title, const QString &text);

    // Message boxes whose text a test reads back: these and information() record the title in
    // shown() and the whole text (with the detail, after a line feed) in shown_texts().
    static void critical(QWidget *parent, const QString &title, const QString &text);
    // An information box with an extra line under its text (none when the detail is empty).
    static void information_detail(QWidget *parent, const QString &title, const QString &text,
                                   const QString &detail);

private:
    // Records a box shown in test mode and takes its preset answer; nothing means cancelled.
    static std::optional<QVariant> take_answer(const QString &title);
    static QQueue<QVariant> &answers();
};
