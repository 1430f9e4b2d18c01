#pragma once

#include "models/verse_span.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Translation;

// What a verse row looks like besides its record: whether the verse is pinned, the permanent
// highlight words and whether they are coloured, the theme and the translation shown under the
// verses. The owner of that state fills it in (the window, or a test); the painter only asks.
// Every lookup has a plain answer until it is given: no pin, no words, the light theme, no
// translation.
class RowPresentation
{
public:
    using VerseLookup = std::function<bool(const VerseRef &)>;
    using WordsSource = std::function<QStringList()>;
    using SwitchSource = std::function<bool()>;
    using TranslationSource = std::function<std::shared_ptr<const Translation>()>;

    void set_pinned_lookup(VerseLookup lookup) { m_pinned = std::move(lookup); }
    void set_highlight_words(WordsSource words) { m_words = std::move(words); }
    void set_highlighting_on(SwitchSource on) { m_highlighting = std::move(on); }
    void set_translation_source(TranslationSource source) { m_translation = std::move(source); }
    void set_dark(bool dark) { m_dark = dark; }

    bool is_pinned(const VerseRef &verse) const { return m_pinned && m_pinned(verse); }
    QStringList highlight_words() const { return m_words ? m_words() : QStringList(); }
    bool highlighting_on() const { return m_highlighting && m_highlighting(); }
    bool dark() const { return m_dark; }
    // Null while no translation is shown.
    std::shared_ptr<const Translation> translation() const;

    // The colour of the permanent words in the current theme; empty when they are not coloured
    // (highlighting off, or no words).
    QString highlight_colour(const QStringList &words) const;

private:
    VerseLookup m_pinned;
    WordsSource m_words;
    SwitchSource m_highlighting;
    TranslationSource m_translation;
    bool m_dark = false;
};
