/*
 * Holds the options of one run and the data they select. The loaders build their object at the
 * first call and return the same one afterwards, so a command pays just for what it reads; the
 * options do not change during a run, so one cached object of each kind is enough. The other
 * methods turn option strings into checked values, and rows() is the common last step of commands
 * that print a list of verses.
 */
#include "cli/cli_session.h"

#include "cli/cli_divisions.h"
#include "cli/cli_mushaf.h"
#include "cli/cli_translations.h"
#include "cli/cli_usage_error.h"
#include "models/divisions/divisions.h"
#include "models/mushaf/mushaf_pages.h"
#include "models/recitation/reciter_folder.h"
#include "models/search_engine.h"
#include "models/translations/translation.h"
#include "models/translations/translation_library.h"

using cli_args::check;
using cli_args::parse_number;

// Keeps a reference, not a copy: the options must outlive the session.
CliSession::CliSession(const CliOptions &options) : m_options(options) { }

// Defined here, where the classes behind the unique pointers are complete; the header just
// declares them, and deleting through an incomplete type would not compile.
CliSession::~CliSession() = default;

const SearchEngine &CliSession::engine()
{
    if (!m_engine) {
        const QString folder = value(QStringLiteral("--corpus"));
        m_engine = std::make_unique<SearchEngine>(
            folder.isEmpty() ? SearchEngine() : SearchEngine::from_folder(folder));
    }
    return *m_engine;
}

const TranslationLibrary &CliSession::translations()
{
    if (!m_translations) {
        // Beside the text: resources/quran_text/ and resources/translations/.
        const QString folder = value(QStringLiteral("--corpus"));
        // With --corpus resources/quran_text the path becomes
        // resources/quran_text/../translations, which is resources/translations.
        m_translations = folder.isEmpty()
            ? std::make_unique<TranslationLibrary>()
            : std::make_unique<TranslationLibrary>(folder + QStringLiteral("/../translations"));
    }
    return *m_translations;
}

// The shipped divisions serve the default print as they are. For the other print a second object
// is derived from them, and both are kept, since divisions_as_shipped() may still be asked for.
const Divisions &CliSession::divisions()
{
    const MushafPrint print = edition();
    if (print == MushafPrint::Madinah1421)
        return divisions_as_shipped();
    if (!m_divisions_in_print)
        m_divisions_in_print = std::make_unique<Divisions>(divisions_as_shipped().in_print(print));
    return *m_divisions_in_print;
}

const Divisions &CliSession::divisions_as_shipped()
{
    const QString folder = value(QStringLiteral("--corpus"));
    // The program's own divisions are returned by reference and not stored here; m_divisions is
    // filled for a --corpus folder alone.
    if (folder.isEmpty())
        return Divisions::of_running_program();
    // Beside the text: resources/quran_text/ and resources/divisions.txt.
    if (!m_divisions)
        m_divisions = std::make_unique<Divisions>(Divisions::load(
            folder + QStringLiteral("/../divisions.txt"), QStringLiteral("divisions.txt")));
    return *m_divisions;
}

MushafPrint CliSession::edition() const
{
    // A missing option means the 1421 print, while a value that names no print is an error and
    // does not fall back to it.
    if (!has(QStringLiteral("--edition")))
        return MushafPrint::Madinah1421;
    const std::optional<MushafPrint> print = cli_mushaf::print(value(QStringLiteral("--edition")));
    if (!print)
        throw UsageError(QStringLiteral("--edition must be 1421 or 1405"));
    return *print;
}

const MushafPages &CliSession::mushaf()
{
    const QString folder = value(QStringLiteral("--corpus"));
    if (folder.isEmpty())
        return MushafPages::of_running_program();
    // Beside the text: resources/quran_text/ and resources/mushaf.txt.
    if (!m_mushaf)
        m_mushaf = std::make_unique<MushafPages>(MushafPages::load(
            folder + QStringLiteral("/../mushaf.txt"), QStringLiteral("mushaf.txt")));
    return *m_mushaf;
}

// Null tells the callers that no translation is to be shown; they test the pointer for that.
std::shared_ptr<const Translation> CliSession::shown_translation()
{
    if (!has(QStringLiteral("--translation")))
        return nullptr;
    return cli_translations::require(translations(), value(QStringLiteral("--translation")));
}

QString CliSession::data_folder() const
{
    return value(QStringLiteral("--data"));
}

QString CliSession::reciters_root() const
{
    const QString dir = value(QStringLiteral("--dir"));
    return dir.isEmpty() ? reciter_folder::root() : dir;
}

cli_output::Script CliSession::script() const
{
    // The default applies when the option is absent. A value that is given must match exactly, so
    // "Uthmani" with a capital is refused.
    const QString name
        = m_options.values.value(QStringLiteral("--script"), QStringLiteral("simplified"));
    if (name == QStringLiteral("uthmani"))
        return cli_output::Script::Uthmani;
    if (name == QStringLiteral("simplified"))
        return cli_output::Script::Simplified;
    throw UsageError(QStringLiteral("--script must be uthmani or simplified"));
}

QStringList CliSession::highlight_words() const
{
    QStringList words;
    const QString highlight = value(QStringLiteral("--highlight"));
    // Blanks around a word are dropped and doubled commas skipped: "a, b,,c" gives a, b and c.
    for (const QString &word : highlight.split(QLatin1Char(','), Qt::SkipEmptyParts))
        words << word.trimmed();
    return words;
}

std::optional<int> CliSession::surah_option()
{
    if (!has(QStringLiteral("--surah")))
        return std::nullopt;
    const int surah = parse_number(value(QStringLiteral("--surah")), QStringLiteral("the surah"));
    // Needs the text, so this may be the call that loads it.
    check(engine().validate_reference(surah));
    return surah;
}

VerseSpan CliSession::division_range(DivisionKind kind, int number)
{
    // Must come before the range is read, because the optional below is dereferenced without a
    // test. Both lines use the divisions of the chosen edition, so a page is checked and looked up
    // in the same print.
    check(cli_divisions::validate(divisions(), kind, number));
    return *divisions().range(kind, number);
}

// Takes the rows by value and changes its own copy: first the theme, then the translation, then
// the printing.
QByteArray CliSession::rows(VerseResults rows, qint64 total)
{
    for (VerseResult &row : rows)
        row = cli_output::in_theme(std::move(row), flag("--dark"));
    const std::shared_ptr<const Translation> translation = shown_translation();
    if (translation)
        cli_translations::fill(rows, *translation);
    // The script is read for the plain form alone, so --script has no effect on JSON output.
    return flag("--json") ? cli_output::json_rows(rows, total, bool(translation))
                          : cli_output::plain_rows(rows, total, script(), bool(translation));
}
