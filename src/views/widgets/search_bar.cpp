#include "views/widgets/search_bar.h"

#include "models/script_version.h"
#include "models/search_engine.h"
#include "models/search_method.h"
#include "views/widgets/search_input.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The height each layout gives its rows; the narrow rows have some room above and below.
constexpr int kWideRowsHeight = 40;
constexpr int kNarrowRowsHeight = 80;
constexpr int kWideMargin = 2;
constexpr int kNarrowMargin = 10;
// A query of a few words stays readable in the wide layout's search field.
constexpr int kWideFieldMinimum = 150;
constexpr int kNarrowFieldHeight = 40;
constexpr int kToolbarWidgetHeight = 30;

void size_toolbar_widget(QWidget *widget)
{
    widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    widget->setMaximumHeight(kToolbarWidgetHeight);
}

// A combo as wide as its longest entry would keep the window from narrowing far enough for the
// two-row layout; the wide layout lets the combos ask for their longest entry ("Surah FirstAyah
// LastAyah") and get it where the window has room, the search field taking the rest.
void fit_combo(QComboBox *combo, bool wide)
{
    combo->setSizeAdjustPolicy(wide ? QComboBox::AdjustToContents
                                    : QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

} // namespace

SearchBar::SearchBar(const SearchEngine &search_engine, QWidget *parent) : QWidget(parent)
{
    // Made in the order of the Tab chain.
    m_surah_label = new QLabel(tr("Surah:"), this);
    m_surah_combo = new QComboBox(this);
    m_version_label = new QLabel(tr("Version:"), this);
    m_version_combo = new QComboBox(this);
    m_method_label = new QLabel(tr("Method:"), this);
    m_search_method_combo = new QComboBox(this);
    m_search_input = new SearchLineEdit(search_engine, this);
    m_clear_button = new QPushButton(tr("Clear"), this);

    m_surah_combo->addItems(search_engine.get_chapters_names());
    for (const ScriptVersion script : {ScriptVersion::Uthmani, ScriptVersion::Simplified})
        m_version_combo->addItem(tr(script_version_label(script)), QVariant::fromValue(script));
    for (const SearchMethod *m = search_methods_begin(); m != search_methods_end(); ++m)
        m_search_method_combo->addItem(search_method_label(*m), QVariant::fromValue(*m));

    for (QWidget *w : std::initializer_list<QWidget *>{
             m_surah_label, m_version_label, m_method_label, m_surah_combo, m_version_combo,
             m_search_method_combo, m_clear_button})
        size_toolbar_widget(w);
    for (QComboBox *combo : {m_surah_combo, m_version_combo, m_search_method_combo})
        combo->setMinimumContentsLength(6);

    auto *rows = new QVBoxLayout(this);
    rows->setSpacing(2);
    place_wide();
}

void SearchBar::set_narrow(bool narrow)
{
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    if (narrow)
        place_narrow();
    else
        place_wide();
}

// The rows are made anew for each layout; the widgets stay where they are in the widget tree,
// so none of them is hidden, loses its focus or its state.
void SearchBar::place_wide()
{
    delete m_first_row;
    delete m_second_row;
    m_second_row = nullptr;
    m_first_row = new QHBoxLayout;
    m_first_row->setSpacing(2);
    m_first_row->addWidget(m_surah_label, 0);
    m_first_row->addWidget(m_surah_combo, 0);
    m_first_row->addWidget(m_version_label, 0);
    m_first_row->addWidget(m_version_combo, 0);
    m_first_row->addWidget(m_method_label, 0);
    m_first_row->addWidget(m_search_method_combo, 0);
    m_first_row->addWidget(m_search_input, 1);
    m_first_row->addWidget(m_clear_button, 0);
    static_cast<QVBoxLayout *>(layout())->addLayout(m_first_row);

    for (QComboBox *combo : {m_surah_combo, m_version_combo, m_search_method_combo})
        fit_combo(combo, true);
    size_toolbar_widget(m_search_input);
    m_search_input->setMinimumSize(kWideFieldMinimum, 0);

    // The wide layout is used from 800 pixels on only, where its widgets fit: its width never
    // holds the window wider than the narrow layout needs.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout()->setContentsMargins(5, kWideMargin, 5, kWideMargin);
    setFixedHeight(kWideRowsHeight + 2 * kWideMargin);
}

void SearchBar::place_narrow()
{
    delete m_first_row;
    delete m_second_row;
    m_first_row = new QHBoxLayout;
    m_first_row->setSpacing(5);
    m_first_row->addWidget(m_surah_label, 0);
    m_first_row->addWidget(m_surah_combo, 1);
    m_first_row->addWidget(m_version_label, 0);
    m_first_row->addWidget(m_version_combo, 1);
    m_first_row->addWidget(m_method_label, 0);
    m_first_row->addWidget(m_search_method_combo, 1);
    m_second_row = new QHBoxLayout;
    m_second_row->setSpacing(5);
    m_second_row->addWidget(m_search_input, 1);
    m_second_row->addWidget(m_clear_button, 0);
    auto *rows = static_cast<QVBoxLayout *>(layout());
    rows->addLayout(m_first_row);
    rows->addLayout(m_second_row);

    for (QComboBox *combo : {m_surah_combo, m_version_combo, m_search_method_combo})
        fit_combo(combo, false);
    m_search_input->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_search_input->setMinimumSize(0, kNarrowFieldHeight);
    m_search_input->setMaximumHeight(QWIDGETSIZE_MAX);

    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout()->setContentsMargins(5, kNarrowMargin, 5, kNarrowMargin);
    setFixedHeight(kNarrowRowsHeight + 2 * kNarrowMargin);
}

void SearchBar::select_method_quietly(SearchMethod method)
{
    // Quietly: a method change alone would search the old text first.
    const QSignalBlocker blocker(m_search_method_combo);
    const int index = m_search_method_combo->findData(QVariant::fromValue(method));
    if (index >= 0)
        m_search_method_combo->setCurrentIndex(index);
}
