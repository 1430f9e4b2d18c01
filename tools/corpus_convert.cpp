// Build-time tool: turns the JSON of the two pinned text packages into the three line-based corpus
// files the engine reads.
//
//   corpus_convert VALIDATOR_PACKAGE_DIR GHORAN_PACKAGE_DIR OUTPUT_DIR
//
// VALIDATOR_PACKAGE_DIR is the unpacked quran-validator tarball (holding package/data/...),
// GHORAN_PACKAGE_DIR the unpacked @ghoran/text tarball (holding package/json/...).
#include "convert_common.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Parses the whole file at once. A file that cannot be opened or parsed ends the conversion
// through fail, which throws, so a caller that gets control back holds a real array, though it may
// be empty.
QJsonArray read_array(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // Well-formed JSON with an object at its top level raises no parse error, so the kind of the
    // document is tested as well.
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        fail(QStringLiteral("%1 is not a JSON array: %2").arg(path, error.errorString()));
    return doc.array();
}

// The simple-clean text of the package carries pause marks, sajdah signs and no-break spaces that
// the plain Tanzil text does not; strip them so that queries typed with ordinary blanks match.
QString clean_simplified(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // These marks are dropped without leaving a blank in their place.
        if ((u >= 0x06D6 && u <= 0x06DC) || u == 0x06DE || u == 0x06E9)
            continue;
        // isSpace also covers tabs and line feeds, so the result never holds a line break; convert
        // relies on this when it tests the simplified text for '|' only.
        const QChar blank = (u == 0x00A0 || c.isSpace()) ? QLatin1Char(' ') : c;
        // Skips a blank at the start or after another one. For "a", blank, U+06D6, blank, "b" the
        // mark is already gone, so the second blank follows the first directly and the result is
        // "a b".
        if (blank == QLatin1Char(' ') && (out.isEmpty() || out.endsWith(QLatin1Char(' '))))
            continue;
        out.append(blank);
    }
    return out.trimmed();
}

// All input is read and checked before the output directory is made, so a rejected package leaves
// the output untouched. Each file is then committed separately: if a later one fails, the earlier
// ones stay.
void convert(const QString &validator_dir, const QString &ghoran_dir, const QString &out_dir)
{
    const QJsonArray verses
        = read_array(validator_dir + QStringLiteral("/package/data/quran-verses.json"));
    const QJsonArray surahs
        = read_array(validator_dir + QStringLiteral("/package/data/quran-surahs.json"));
    const QJsonArray simple = read_array(
        ghoran_dir + QStringLiteral("/package/json/quran-text-tanzil-simple-clean.json"));

    // The simplified array holds bare strings without surah or ayah, so the two texts are paired
    // by index alone. That works only with equal counts and the same verse order.
    if (verses.size() != 6236 || simple.size() != verses.size())
        fail(QStringLiteral("unexpected verse counts: %1 Uthmani, %2 simplified")
                 .arg(verses.size())
                 .arg(simple.size()));
    if (surahs.size() != 114)
        fail(QStringLiteral("unexpected surah count %1").arg(surahs.size()));

    QStringList chapters;
    // Names are written without a number, so the order of the array decides which line a surah
    // gets.
    for (const QJsonValue &s : surahs) {
        const QString name = s.toObject().value(QLatin1String("name")).toString().trimmed();
        // A missing or non-string name reads as an empty string and is caught here too.
        if (name.isEmpty())
            fail(QStringLiteral("a surah without a name"));
        chapters << name;
    }

    QStringList uthmani;
    QStringList simplified;
    for (int i = 0; i < verses.size(); ++i) {
        const QJsonObject v = verses.at(i).toObject();
        // toInt gives 0 for a missing or non-numeric field, which the range test below rejects.
        const int surah = v.value(QLatin1String("surah")).toInt();
        const int ayah = v.value(QLatin1String("ayah")).toInt();
        const QString text = v.value(QLatin1String("text")).toString().trimmed();
        const QString plain = clean_simplified(simple.at(i).toString());
        if (surah < 1 || surah > 114 || ayah < 1 || text.isEmpty() || plain.isEmpty())
            fail(QStringLiteral("bad verse entry at index %1").arg(i));
        // A verse is one line with '|' between its fields, so either character inside the Uthmani
        // text would break the record.
        if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('|'))
            || plain.contains(QLatin1Char('|')))
            fail(QStringLiteral("verse %1:%2 holds a line break or '|'").arg(surah).arg(ayah));
        const QString ref
            = QString::number(surah) + QLatin1Char('|') + QString::number(ayah) + QLatin1Char('|');
        // Both files get the same prefix, such as "2|255|", and stay parallel line by line.
        uthmani << ref + text;
        simplified << ref + plain;
    }

    if (!QDir().mkpath(out_dir))
        fail(QStringLiteral("cannot create %1").arg(out_dir));
    write_lines(out_dir + QStringLiteral("/chapters.txt"), chapters);
    write_lines(out_dir + QStringLiteral("/uthmani.txt"), uthmani);
    write_lines(out_dir + QStringLiteral("/simplified.txt"), simplified);
}

} // namespace

int main(int argc, char *argv[])
{
    return run_conversion(argc, argv, "corpus_convert", "VALIDATOR_DIR GHORAN_DIR OUTPUT_DIR",
                          convert);
}
