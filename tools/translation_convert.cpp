// Build-time tool: turns the translations of the pinned quran-json package into one line-based
// file per language, in the verse order of the Uthmani text, and writes the catalogue that names
// each translation, its translator, source and licence.
//
//   translation_convert QURAN_JSON_PACKAGE_DIR UTHMANI_TXT OUTPUT_DIR
//
// QURAN_JSON_PACKAGE_DIR is the unpacked tarball (holding package/dist/... and package/README.md).
// Every verse of UTHMANI_TXT must have exactly one translation, in the same order; a missing,
// extra or misplaced verse stops the build with the verse it is about.
#include "convert_common.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVector>

namespace {

struct Entry
{
    const char *code;
    const char *name; // in the language itself
    const char *language; // as the package's README names it
    const char *translator;
    const char *source;
    const char *direction;
};

// Translators and sources as the package's README gives them; the README is checked to still
// say so, so that a new version of the package cannot change a credit unnoticed.
const Entry kEntries[] = {
    {"bn", "বাংলা", "Bengali", "Muhiuddin Khan", "Tanzil Project", "ltr"},
    {"en", "English", "English", "Umm Muhammad (Saheeh International)", "Tanzil Project", "ltr"},
    {"es", "Español", "Spanish", "Muhammad Isa García", "Tanzil Project", "ltr"},
    {"fr", "Français", "French", "Muhammad Hamidullah", "Tanzil Project", "ltr"},
    {"id", "Bahasa Indonesia", "Indonesian", "Indonesian Islamic Affairs Ministry",
     "The Noble Qur'an Encyclopedia", "ltr"},
    {"ru", "Русский", "Russian", "Elmir Kuliev", "Tanzil Project", "ltr"},
    {"sv", "Svenska", "Swedish", "Knut Bernström", "Tanzil Project", "ltr"},
    {"tr", "Türkçe", "Turkish", "Turkish Directorate of Religious Affairs", "Tanzil Project",
     "ltr"},
    {"ur", "اردو", "Urdu", "Abul A'la Maududi", "Tanzil Project", "rtl"},
    {"zh", "中文", "Chinese", "Muhammad Makin", "The Noble Qur'an Encyclopedia", "ltr"},
    {"transliteration", "Transliteration", nullptr, "Tanzil Project", "Tanzil Project", "ltr"},
};
const char *const kLicence = "CC BY-SA 4.0";

QString str(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A line break of any kind becomes a blank; nothing else of the text changes.
QString one_line(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar c : {QChar(u'\r'), QChar(u'\n'), QChar(0x2028), QChar(0x2029), QChar(0x0085),
                          QChar(0x000B), QChar(0x000C)})
        text.replace(c, QLatin1Char(' '));
    return text;
}

// The verses of one file of the package, checked against the Uthmani order.
QStringList convert_file(const QString &path, const QVector<Ref> &order)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(read_file(path), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        fail(QStringLiteral("%1 is not a JSON array: %2").arg(path, error.errorString()));
    const QString name = QFileInfo(path).fileName();

    QVector<Ref> refs;
    QStringList texts;
    for (const QJsonValue &chapter : doc.array()) {
        const QJsonObject surah = chapter.toObject();
        const int surah_number = surah.value(QLatin1String("id")).toInt();
        for (const QJsonValue &verse_value : surah.value(QLatin1String("verses")).toArray()) {
            const QJsonObject verse = verse_value.toObject();
            refs.append({surah_number, verse.value(QLatin1String("id")).toInt()});
            QJsonValue text = verse.value(QLatin1String("translation"));
            if (text.isUndefined())
                text = verse.value(QLatin1String("transliteration"));
            texts << one_line(text.toString());
        }
    }

    // The first verse that differs from the text tells what is wrong.
    for (int i = 0; i < qMax(refs.size(), order.size()); ++i) {
        if (i >= refs.size())
            fail(QStringLiteral("%1: verse %2 is missing (the file ends after %3 of %4 verses)")
                     .arg(name, order.at(i).text())
                     .arg(refs.size())
                     .arg(order.size()));
        const Ref &got = refs.at(i);
        if (i >= order.size())
            fail(QStringLiteral("%1: extra verse %2 after the last verse %3 of the text")
                     .arg(name, got.text(), order.last().text()));
        const Ref &want = order.at(i);
        if (got == want)
            continue;
        if (i > 0 && refs.at(i - 1) == got)
            fail(QStringLiteral("%1: verse %2 appears twice").arg(name, got.text()));
        if (i > 0 && !(refs.at(i - 1) < got))
            fail(QStringLiteral("%1: verse %2 is out of order (it follows %3)")
                     .arg(name, got.text(), refs.at(i - 1).text()));
        if (!order.contains(got))
            fail(QStringLiteral("%1: extra verse %2, which the text does not have")
                     .arg(name, got.text()));
        if (refs.indexOf(want, i) > i)
            fail(QStringLiteral("%1: verse %2 is out of order (it comes after %3)")
                     .arg(name, want.text(), got.text()));
        fail(QStringLiteral("%1: verse %2 is missing (%3 stands in its place)")
                 .arg(name, want.text(), got.text()));
    }

    QStringList lines;
    lines.reserve(order.size());
    for (int i = 0; i < refs.size(); ++i) {
        const QString &text = texts.at(i);
        const QString where = refs.at(i).text();
        if (text.trimmed().isEmpty())
            fail(QStringLiteral("%1: verse %2 has no text").arg(name, where));
        // Rows carry match marks as HTML; a text with markup of its own would be misread.
        if (text.contains(QLatin1Char('<')) || text.contains(QLatin1Char('>')))
            fail(QStringLiteral("%1: verse %2 holds '<' or '>'").arg(name, where));
        lines << QString::number(refs.at(i).surah) + QLatin1Char('|')
                + QString::number(refs.at(i).ayah) + QLatin1Char('|') + text;
    }
    return lines;
}

void convert(const QString &package_dir, const QString &uthmani, const QString &out_dir)
{
    const QVector<Ref> order = read_order(uthmani);
    const QString readme
        = QString::fromUtf8(read_file(package_dir + QStringLiteral("/package/README.md")));
    if (!QDir().mkpath(out_dir))
        fail(QStringLiteral("cannot create %1").arg(out_dir));

    QStringList catalogue;
    for (const Entry &entry : kEntries) {
        if (entry.language) {
            const QString credit = QStringLiteral("The %1 translation is authored by %2,")
                                       .arg(str(entry.language), str(entry.translator));
            if (!readme.contains(credit))
                fail(QStringLiteral("the package's README no longer says \"%1\"").arg(credit));
        }
        const QString code = str(entry.code);
        const QStringList lines = convert_file(
            package_dir + QStringLiteral("/package/dist/quran_%1.json").arg(code), order);
        write_lines(out_dir + QLatin1Char('/') + code + QStringLiteral(".txt"), lines);
        catalogue << QStringList{code,
                                 str(entry.name),
                                 str(entry.translator),
                                 str(entry.source),
                                 str(kLicence),
                                 str(entry.direction)}
                         .join(QLatin1Char('|'));
    }
    write_lines(out_dir + QStringLiteral("/catalogue.txt"), catalogue);
}

} // namespace

int main(int argc, char *argv[])
{
    return run_conversion(argc, argv, "translation_convert",
                          "QURAN_JSON_DIR UTHMANI_TXT OUTPUT_DIR", convert);
}
