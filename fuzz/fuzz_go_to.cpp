// The go-to parser with any line a reader might type, against the shipped surah names and
// divisions: a line gives a target or a message, never both; a target always exists; reading
// the target written back as numbers gives the same target; completions are surah names in
// surah order. Input: one byte picks the form (UTF-8 or raw UTF-16, so that broken surrogates
// get in); the rest is the line.
#include "fuzz_check.h"
#include "models/divisions/divisions.h"
#include "models/divisions/go_to_parser.h"
#include "models/search_engine.h"

#include <QCoreApplication>

#include <cstdint>

namespace {

ResourceLayout tree()
{
    return ResourceLayout::development_at(QStringLiteral(NURVELO_TREE_ROOT));
}

const Divisions &divisions()
{
    static const Divisions instance = Divisions::load(tree());
    return instance;
}

const QStringList &names()
{
    static const QStringList instance = SearchEngine(tree()).get_chapters_names();
    return instance;
}

// The target as the parser's plainest form of it.
QString written(const GoToTarget &target)
{
    const QString number = QString::number(target.number);
    switch (target.kind) {
    case GoToTarget::Kind::Verse:
        return QStringLiteral("%1:%2").arg(target.surah).arg(target.ayah);
    case GoToTarget::Kind::Surah:
        return QString::number(target.surah);
    case GoToTarget::Kind::Juz:
        return QStringLiteral("juz ") + number;
    case GoToTarget::Kind::Hizb:
        return QStringLiteral("hizb ") + number;
    case GoToTarget::Kind::Quarter:
        return QStringLiteral("quarter %1 of hizb %2")
            .arg(Divisions::quarter_in_hizb(target.number))
            .arg(Divisions::hizb_of_quarter(target.number));
    case GoToTarget::Kind::Page:
        return QStringLiteral("page ") + number;
    case GoToTarget::Kind::Manzil:
        return QStringLiteral("manzil ") + number;
    }
    return {};
}

void check_target(const GoToTarget &target)
{
    const Divisions &d = divisions();
    switch (target.kind) {
    case GoToTarget::Kind::Verse:
        FUZZ_CHECK(d.index_of(target.surah, target.ayah) >= 0, "a verse that does not exist");
        break;
    case GoToTarget::Kind::Surah:
        FUZZ_CHECK(target.surah >= 1 && target.surah <= d.surah_count(), "a surah out of range");
        break;
    default:
        FUZZ_CHECK(target.number >= 1 && target.number <= d.count(*target.division_kind()),
                   "a division out of range");
        FUZZ_CHECK(d.range(*target.division_kind(), target.number), "a division without verses");
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    divisions();
    names();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 1024)
        return 0;
    const auto *rest = reinterpret_cast<const char *>(data + 1);
    const qsizetype length = qsizetype(size - 1);
    const QString line = data[0] & 1
        ? QString::fromUtf16(reinterpret_cast<const char16_t *>(rest), length / 2)
        : QString::fromUtf8(rest, length);

    const GoToParse parse = go_to::parse(line, names(), divisions());
    FUZZ_CHECK(parse.ok() == parse.error.isEmpty(), "a target with a message, or neither");
    if (parse.ok()) {
        check_target(*parse.target);
        const GoToParse again = go_to::parse(written(*parse.target), names(), divisions());
        FUZZ_CHECK(again.target == parse.target, "the target written back reads differently");
    }

    int last = -1;
    for (const QString &name : go_to::surah_completions(line, names())) {
        const int at = int(names().indexOf(name, last + 1));
        FUZZ_CHECK(at > last, "a completion that is no surah name, or out of order");
        last = at;
    }
    return 0;
}
