#pragma once

#include "models/search_method.h"

#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class SearchEngine;
class SearchLineEdit;

// The window's search bar: the surah, script and method pickers, the search field and Clear.
// There is one set of these widgets; the wide layout puts them on one row and the narrow one
// puts the pickers above the field, so switching moves the same widgets and keeps what they
// hold and where the focus is.
class SearchBar : public QWidget
{
    Q_OBJECT

public:
    explicit SearchBar(const SearchEngine &search_engine, QWidget *parent = nullptr);

    void set_narrow(bool narrow);
    bool is_narrow() const { return m_narrow; }

    SearchLineEdit *search_input() const { return m_search_input; }
    QComboBox *version_combo() const { return m_version_combo; }
    QComboBox *search_method_combo() const { return m_search_method_combo; }
    QComboBox *surah_combo() const { return m_surah_combo; }
    QPushButton *clear_button() const { return m_clear_button; }

    // The method picker to `method` without the search a method change starts.
    void select_method_quietly(SearchMethod method);

private:
    void place_wide();
    void place_narrow();

    QComboBox *m_surah_combo = nullptr;
    QComboBox *m_version_combo = nullptr;
    QComboBox *m_search_method_combo = nullptr;
    SearchLineEdit *m_search_input = nullptr;
    QPushButton *m_clear_button = nullptr;
    QLabel *m_surah_label = nullptr;
    QLabel *m_version_label = nullptr;
    QLabel *m_method_label = nullptr;
    QHBoxLayout *m_first_row = nullptr;
    QHBoxLayout *m_second_row = nullptr;
    bool m_narrow = false;
};
