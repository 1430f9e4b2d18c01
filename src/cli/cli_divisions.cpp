/*
 * Maps command and option words to division kinds, checks division and verse numbers, and prints
 * either the verses of one division or the divisions that one verse lies in. The session versions
 * of list and where read the arguments and lead to the output; the versions that take a Divisions
 * do the checking and formatting without a session. A verse has to pass validate before the
 * formatting version of where sees it.
 */
#include "cli/cli_divisions.h"

#include "cli/cli_session.h"
#include "models/divisions/divisions.h"
#include "models/search_engine.h"
#include "utils/json_writer.h"

namespace cli_divisions {

namespace {

// These words serve both as command names in listed_kind and as the names in messages, so changing
// one changes what the user has to type.
const QString kJuz = QStringLiteral("juz");
const QString kHizb = QStringLiteral("hizb");
const QString kQuarter = QStringLiteral("quarter");
const QString kPage = QStringLiteral("page");
const QString kManzil = QStringLiteral("manzil");

} // namespace

// Quarter is left out because there is no command that lists one. The empty result lets run_whole
// go on to its other commands.
std::optional<DivisionKind> listed_kind(const QString &command)
{
    if (command == kJuz)
        return DivisionKind::Juz;
    if (command == kHizb)
        return DivisionKind::Hizb;
    if (command == kPage)
        return DivisionKind::Page;
    if (command == kManzil)
        return DivisionKind::Manzil;
    return std::nullopt;
}

// Takes the option with its dashes, unlike listed_kind, and knows only the two kinds that a search
// can be limited to.
std::optional<DivisionKind> search_kind(const QString &option)
{
    if (option == QStringLiteral("--juz"))
        return DivisionKind::Juz;
    if (option == QStringLiteral("--page"))
        return DivisionKind::Page;
    return std::nullopt;
}

QString name(DivisionKind kind)
{
    switch (kind) {
    case DivisionKind::Juz:
        return kJuz;
    case DivisionKind::Hizb:
        return kHizb;
    case DivisionKind::Quarter:
        return kQuarter;
    case DivisionKind::Page:
        return kPage;
    case DivisionKind::Manzil:
        return kManzil;
    }
    // Reached only for a value outside the enumerators above. Having no default case lets the
    // compiler warn when a new kind is missing from the switch.
    return {};
}

// Numbers count from 1 and the limit comes from the data: with 30 juz, 31 gives "the juz must be
// between 1 and 30".
std::pair<bool, QString> validate(const Divisions &divisions, DivisionKind kind, int number)
{
    const int count = divisions.count(kind);
    if (number >= 1 && number <= count)
        return {true, QString()};
    return {false, QStringLiteral("the %1 must be between 1 and %2").arg(name(kind)).arg(count)};
}

std::pair<bool, QString> validate(const Divisions &divisions, int surah, int ayah)
{
    // A verse count of 0 stands for a surah that does not exist. This is tested first, since the
    // ayah message would otherwise offer the range 1-0.
    if (divisions.verse_count(surah) == 0)
        return {false,
                QStringLiteral("Invalid surah number. Must be between 1-%1")
                    .arg(divisions.surah_count())};
    // The message takes its upper limit from the surah itself: ayah 287 of surah 2, which has 286
    // verses, is told "Must be 1-286".
    if (divisions.index_of(surah, ayah) < 0)
        return {false,
                QStringLiteral("Invalid ayah for surah %1. Must be 1-%2")
                    .arg(surah)
                    .arg(divisions.verse_count(surah))};
    return {true, QString()};
}

QByteArray where(const Divisions &divisions, int surah, int ayah, bool json)
{
    // Needs a verse that validate has accepted, because the result is dereferenced at once.
    const VerseDivisions at = *divisions.of(surah, ayah);
    const QString revelation
        = divisions.is_meccan(surah) ? QStringLiteral("meccan") : QStringLiteral("medinan");
    const int order = divisions.revelation_order(surah);
    if (json) {
        JsonWriter writer;
        writer.begin_object()
            .member(QStringLiteral("surah"), surah)
            .member(QStringLiteral("ayah"), ayah)
            .member(QStringLiteral("juz"), at.juz)
            .member(QStringLiteral("hizb"), at.hizb)
            .member(QStringLiteral("quarter"), at.quarter)
            .member(QStringLiteral("page"), at.page)
            .member(QStringLiteral("manzil"), at.manzil)
            .member(QStringLiteral("ruku"), at.ruku)
            .member(QStringLiteral("sajdah"), at.sajdah)
            .member(QStringLiteral("revelation"), revelation)
            .member(QStringLiteral("revelation_order"), order)
            .end_object();
        return writer.data() + '\n';
    }
    // The stated return type makes the result a finished QString. With Qt's string builder
    // switched on, a deduced type could be an expression that still refers to the lambda's own
    // temporaries.
    const auto line = [](const char *field, const QString &value) -> QString {
        return QLatin1String(field) + QStringLiteral(": ") + value + QLatin1Char('\n');
    };
    const auto number = [](int n) -> QString { return QString::number(n); };
    // One "field: value" line per fact, in a fixed order. The hizb number appears twice, since the
    // quarter is given together with its hizb.
    return (line("verse", number(surah) + QLatin1Char(':') + number(ayah))
            + line("juz", number(at.juz)) + line("hizb", number(at.hizb))
            + line("quarter", number(at.quarter) + QStringLiteral(" of hizb ") + number(at.hizb))
            + line("page", number(at.page)) + line("manzil", number(at.manzil))
            + line("ruku", number(at.ruku))
            + line("sajdah", at.sajdah ? QStringLiteral("yes") : QStringLiteral("no"))
            + line("revelation", revelation + QStringLiteral(", order ") + number(order)))
        .toUtf8();
}

QByteArray list(CliSession &session, DivisionKind kind)
{
    // Comes first so that arg(1) is known to exist when it is read.
    cli_args::expect_positional(session.options(), 1, 1);
    // The kind's name goes into the number check, so "juz x" is refused with: the juz must be a
    // whole number, not "x".
    const VerseSpan range = session.division_range(
        kind, cli_args::parse_number(session.arg(1), QStringLiteral("the ") + name(kind)));
    return session.rows(session.engine().search_by_range(range, session.highlight_words()), 0);
}

QByteArray where(CliSession &session)
{
    cli_args::expect_positional(session.options(), 2, 2);
    const int surah = cli_args::parse_number(session.arg(1), QStringLiteral("the surah"));
    const int ayah = cli_args::parse_number(session.arg(2), QStringLiteral("the ayah"));
    // Throws for a verse that does not exist, which is what allows the call below to look it up
    // without a test.
    cli_args::check(validate(session.divisions(), surah, ayah));
    return where(session.divisions(), surah, ayah, session.flag("--json"));
}

} // namespace cli_divisions
