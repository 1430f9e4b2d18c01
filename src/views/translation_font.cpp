#include "views/translation_font.h"

#include "models/translations/translation.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QRawFont>
#include <QSet>

#include <algorithm>

namespace {

// The letters and marks of a translation, each once; blanks, punctuation and format characters
// may come from any font without harm.
QVector<uint> letters_of(const Translation &translation)
{
    QSet<uint> seen;
    // No surah has more than 286 verses; those a translation lacks read as empty.
    for (int surah = 1; surah <= 114; ++surah) {
        for (int ayah = 1; ayah <= 286; ++ayah) {
            const QStringView text = translation.text_view(surah, ayah);
            for (const uint ucs4 : text.toUcs4()) {
                const QChar::Category category = QChar::category(ucs4);
                const bool letter
                    = category >= QChar::Letter_Uppercase && category <= QChar::Letter_Other;
                const bool mark
                    = category >= QChar::Mark_NonSpacing && category <= QChar::Mark_Enclosing;
                if (letter || mark)
                    seen.insert(ucs4);
            }
        }
    }
    QVector<uint> letters(seen.begin(), seen.end());
    std::sort(letters.begin(), letters.end());
    return letters;
}

bool has_all(const QString &family, const QVector<uint> &letters)
{
    // The font Qt draws for that family name (an alias such as "DejaVu LGC Sans" resolves to
    // the installed family).
    const QRawFont raw = QRawFont::fromFont(QFont(family));
    if (!raw.isValid())
        return false;
    return std::all_of(letters.begin(), letters.end(),
                       [&raw](uint ucs4) { return raw.supportsCharacter(ucs4); });
}

struct ScriptFonts
{
    // The writing system the font database files the script's fonts under.
    QFontDatabase::WritingSystem system = QFontDatabase::Any;
    // A word in the names of the families made for the script ("Noto Sans CJK SC" for the
    // simplified Chinese of the translation, not its Japanese or Korean sisters).
    QString hint;
};

ScriptFonts script_fonts(uint ucs4)
{
    switch (QChar::script(ucs4)) {
    case QChar::Script_Arabic:
        return {QFontDatabase::Arabic, QStringLiteral("Arabic")};
    case QChar::Script_Bengali:
        return {QFontDatabase::Bengali, QStringLiteral("Bengali")};
    case QChar::Script_Han:
        return {QFontDatabase::SimplifiedChinese, QStringLiteral(" SC")};
    case QChar::Script_Cyrillic:
        return {QFontDatabase::Cyrillic, {}};
    case QChar::Script_Latin:
        return {QFontDatabase::Latin, {}};
    default:
        return {};
    }
}

QStringList choose(const Translation &translation, const QString &interface_family,
                   const QString &avoid)
{
    const QVector<uint> letters = letters_of(translation);
    if (letters.isEmpty() || has_all(interface_family, letters))
        return {interface_family};
    // The script the interface font lacks the most letters of: one family must have all its
    // letters. A stray letter of another script (the texts carry a few) is left to Qt's fallback.
    const QRawFont interface_font = QRawFont::fromFont(QFont(interface_family));
    QHash<int, int> lacking; // script → letters the interface font lacks
    for (const uint ucs4 : letters) {
        if (!interface_font.supportsCharacter(ucs4))
            ++lacking[QChar::script(ucs4)];
    }
    int main_script = -1;
    for (auto it = lacking.constBegin(); it != lacking.constEnd(); ++it) {
        if (main_script < 0 || it.value() > lacking.value(main_script))
            main_script = it.key();
    }
    QVector<uint> needed;
    for (const uint ucs4 : letters) {
        if (QChar::script(ucs4) == main_script)
            needed.append(ucs4);
    }
    const ScriptFonts script = script_fonts(needed.first());
    QStringList candidates = QFontDatabase().families(script.system);
    candidates.removeAll(interface_family);
    candidates.removeAll(avoid);
    // The interface font's own sister for the script first ("Noto Sans" → "Noto Sans Arabic"),
    // then families made for the script, sans-serif before the others.
    const auto rank = [&](const QString &family) {
        if (family.startsWith(interface_family + QLatin1Char(' ')))
            return 0;
        const bool made_for = !script.hint.isEmpty() && family.contains(script.hint);
        return 1 + (made_for ? 0 : 2) + (family.contains(QStringLiteral("Sans")) ? 0 : 1);
    };
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const QString &a, const QString &b) { return rank(a) < rank(b); });
    for (const QString &family : qAsConst(candidates)) {
        if (has_all(family, needed))
            return {family, interface_family};
    }
    return {interface_family};
}

} // namespace

QStringList translation_font_families(const Translation &translation,
                                      const QString &interface_family, const QString &avoid)
{
    static QHash<QString, QStringList> chosen;
    const QString key = translation.info().code + QLatin1Char('\n') + interface_family;
    const auto found = chosen.constFind(key);
    if (found != chosen.constEnd())
        return *found;
    const QStringList families = choose(translation, interface_family, avoid);
    chosen.insert(key, families);
    return families;
}

QString css_font_families(const QStringList &families)
{
    QStringList quoted;
    for (QString family : families) {
        family.remove(QLatin1Char('\'')).remove(QLatin1Char('"')).remove(QLatin1Char(';'));
        quoted << QLatin1Char('\'') + family + QLatin1Char('\'');
    }
    return quoted.join(QStringLiteral(", "));
}
