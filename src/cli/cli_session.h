#pragma once

#include "cli/cli_args.h"
#include "cli/cli_output.h"
#include "models/divisions/division_kind.h"
#include "models/divisions/mushaf_print.h"
#include "models/verse_result.h"
#include "models/verse_span.h"

#include <memory>
#include <optional>

class Divisions;
class MushafPages;
class SearchEngine;
class Translation;
class TranslationLibrary;

// One run of a nurvelo-cli command: its options, and the text, translations, divisions and
// mushaf lines it reads, each loaded on first use from the folder --corpus names (the
// program's own files without it).
class CliSession
{
public:
    explicit CliSession(const CliOptions &options);
    ~CliSession();

    const CliOptions &options() const { return m_options; }
    const QString &command() const { return m_options.positional.first(); }
    const QString &arg(int i) const { return m_options.positional.at(i); }
    bool flag(const char *name) const { return m_options.flags.contains(QLatin1String(name)); }
    bool has(const QString &option) const { return m_options.values.contains(option); }
    QString value(const QString &option) const { return m_options.values.value(option); }

    const SearchEngine &engine();
    const TranslationLibrary &translations();
    // The divisions with the pages of the print --edition names.
    const Divisions &divisions();
    const Divisions &divisions_as_shipped();
    MushafPrint edition() const;
    const MushafPages &mushaf();
    // The translation --translation names, none without it.
    std::shared_ptr<const Translation> shown_translation();

    QString data_folder() const;
    QString reciters_root() const;
    cli_output::Script script() const;
    QStringList highlight_words() const;
    // The surah --surah names, checked against the text; none without it.
    std::optional<int> surah_option();
    // The verses of division `kind` number `number`, which must exist.
    VerseSpan division_range(DivisionKind kind, int number);
    // The rows as printed: in the theme, with the translation shown, plain or JSON.
    QByteArray rows(VerseResults rows, qint64 total);

private:
    const CliOptions &m_options;
    std::unique_ptr<SearchEngine> m_engine;
    std::unique_ptr<TranslationLibrary> m_translations;
    std::unique_ptr<Divisions> m_divisions;
    std::unique_ptr<Divisions> m_divisions_in_print;
    std::unique_ptr<MushafPages> m_mushaf;
};
