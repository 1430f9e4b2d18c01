// Contrast ratios as WCAG defines them, the nearest readable colour, and the colours the program
// chooses (the dark theme's, the guide's dark page and the definition markers) checked against
// both.
#include "utils/colour_contrast.h"
#include "utils/definition_markers.h"
#include "utils/help_page_style.h"
#include "utils/theme_colours.h"

#include <QTest>

using namespace colour_contrast;

namespace {

// A literal that cannot be parsed becomes -1, -1, -1, which is outside the 0 to 255 range of a
// channel, so a mistyped colour is not taken for a real one such as black.
Rgb hex(const char *text)
{
    return parse(QString::fromLatin1(text)).value_or(Rgb{-1, -1, -1});
}

} // namespace

// These declarations let Rgb and the list of requirements travel through QTest columns, which
// store their values as QVariant. They have to stand outside any namespace.
Q_DECLARE_METATYPE(colour_contrast::Rgb)
Q_DECLARE_METATYPE(QVector<colour_contrast::Requirement>)

class TestColourContrast : public QObject
{
    Q_OBJECT

private slots:
    void parses_colours_data();
    void parses_colours();
    void ratio_data();
    void ratio();
    void nearest_passing_data();
    void nearest_passing();
    void dark_theme_data();
    void dark_theme();
    void light_markers_are_kept_data();
    void light_markers_are_kept();
    void rules_for_grey_text_and_placeholders_data();
    void rules_for_grey_text_and_placeholders();
};

void TestColourContrast::parses_colours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<Rgb>("colour");
    QTest::newRow("long form") << QStringLiteral("#4A4a2A") << true << Rgb{74, 74, 42};
    // Each digit is doubled: f becomes ff = 255, a becomes aa = 170 and 0 becomes 00.
    QTest::newRow("short form") << QStringLiteral("#fa0") << true << Rgb{255, 170, 0};
    QTest::newRow("no hash") << QStringLiteral("4a4a2a") << false << Rgb{};
    QTest::newRow("not hex") << QStringLiteral("#4g4a2a") << false << Rgb{};
    // The length is right, but each pair is "+1", which a number conversion that accepts signs
    // would read as 1.
    QTest::newRow("signed") << QStringLiteral("#+1+1+1") << false << Rgb{};
    QTest::newRow("name") << QStringLiteral("red") << false << Rgb{};
    QTest::newRow("too long") << QStringLiteral("#4a4a2a0") << false << Rgb{};
}

void TestColourContrast::parses_colours()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(Rgb, colour);
    const std::optional<Rgb> parsed = colour_contrast::parse(text);
    QCOMPARE(parsed.has_value(), valid);
    if (valid) {
        QVERIFY(*parsed == colour);
        // to_hex() writes the long form in lower case. "#4A4a2A" has 7 characters and must come
        // back as "#4a4a2a"; "#fa0" cannot come back as it was, so it is compared with the long
        // form of the expected colour, "#ffaa00".
        QCOMPARE(to_hex(*parsed), text.size() == 7 ? text.toLower() : to_hex(colour));
    }
}

void TestColourContrast::ratio_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    // The ratio is (lighter + 0.05) / (darker + 0.05) over relative luminances, so black on white
    // gives 1.05 / 0.05 = 21, the highest value there is.
    QTest::addColumn<double>("expected");
    // Figures as the WCAG contrast checkers give them.
    QTest::newRow("black on white")
        << QStringLiteral("#000000") << QStringLiteral("#ffffff") << 21.0;
    QTest::newRow("same colour") << QStringLiteral("#777777") << QStringLiteral("#777777") << 1.0;
    // White comes first here and second in the next row: the lighter colour goes on top of the
    // fraction in either order, so no ratio of two colours falls below 1.
    QTest::newRow("symmetric") << QStringLiteral("#ffffff") << QStringLiteral("#767676") << 4.54;
    // One step lighter than #767676 and already under the 4.5 that WCAG AA asks of normal text.
    QTest::newRow("just below AA")
        << QStringLiteral("#777777") << QStringLiteral("#ffffff") << 4.48;
    // Pure red has the luminance 0.2126, so the ratio is 1.05 / 0.2626 = 3.998. A plain mean of
    // the channels would give another figure.
    QTest::newRow("pure red on white")
        << QStringLiteral("#ff0000") << QStringLiteral("#ffffff") << 4.0;
    QTest::newRow("notes status on dark")
        << QStringLiteral("#666666") << QStringLiteral("#333333") << 2.2;
    QTest::newRow("dark pinned rows")
        << QStringLiteral("#4A4A2A") << QStringLiteral("#3b3b1f") << 1.26;
    // "#12" is no colour, and the ratio 0 lies below the 1 of two equal colours, so it fails any
    // positive minimum.
    QTest::newRow("unreadable input") << QStringLiteral("#12") << QStringLiteral("#ffffff") << 0.0;
}

void TestColourContrast::ratio()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(double, expected);
    QVERIFY2(qAbs(contrast_ratio(a, b) - expected) < 0.01,
             qPrintable(QString::number(contrast_ratio(a, b))));
}

void TestColourContrast::nearest_passing_data()
{
    QTest::addColumn<Rgb>("colour");
    QTest::addColumn<QVector<Requirement>>("requirements");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("unchanged");
    const Rgb white = hex("#ffffff");
    QTest::newRow("passing colour is kept")
        << hex("#666666") << QVector<Requirement>{{hex("#efefef")}} << true << true;
    QTest::newRow("grey on dark grey is lightened")
        << hex("#666666") << QVector<Requirement>{{hex("#333333")}} << true << false;
    QTest::newRow("grey on white is darkened")
        << hex("#808080") << QVector<Requirement>{{white}} << true << false;
    // White caps the luminance at 1.05 / 4.5 - 0.05 = 0.183, and 2.5 against #3b3b1f needs at
    // least 0.179. The start has 1.26 there, so it has to be lightened into that narrow band.
    QTest::newRow("between two limits")
        << hex("#4a4a2a") << QVector<Requirement>{{white, 4.5}, {hex("#3b3b1f"), 2.5}} << true
        << false;
    // For a single colour the ratio to white times the ratio to black is 1.05 / 0.05 = 21. The two
    // minimums multiply to 21.15, so nothing can meet both and the result is empty.
    QTest::newRow("impossible") << hex("#808080")
                                << QVector<Requirement>{{white, 4.5}, {hex("#000000"), 4.7}}
                                << false << false;
}

void TestColourContrast::nearest_passing()
{
    QFETCH(Rgb, colour);
    QFETCH(QVector<Requirement>, requirements);
    QFETCH(bool, found);
    QFETCH(bool, unchanged);
    // Qualified because the test slot nearest_passing() hides the function of that name.
    const std::optional<Rgb> chosen = colour_contrast::nearest_passing(colour, requirements);
    QCOMPARE(chosen.has_value(), found);
    if (!found)
        return;
    QCOMPARE(*chosen == colour, unchanged);
    for (const Requirement &req : requirements)
        QVERIFY(contrast_ratio(*chosen, req.other) >= req.minimum);
    // Nearest: one channel step closer to the start fails at least one requirement.
    if (!unchanged) {
        // Points back to the start: one down if the chosen colour is lighter, one up if it is
        // darker. All three channels move together and qBound() holds them within 0 to 255.
        const int step = relative_luminance(*chosen) > relative_luminance(colour) ? -1 : 1;
        const Rgb closer{qBound(0, chosen->red + step, 255), qBound(0, chosen->green + step, 255),
                         qBound(0, chosen->blue + step, 255)};
        bool closer_passes = true;
        for (const Requirement &req : requirements)
            closer_passes = closer_passes && contrast_ratio(closer, req.other) >= req.minimum;
        QVERIFY(!closer_passes);
    }
}

// Each row holds a colour of the theme, the colour it started from and the limits it must meet.
// dark_theme() works the result out again from the last two, so changing a background such as
// dark.list or dark.pinned can call for new values in the colours measured against it.
void TestColourContrast::dark_theme_data()
{
    using theme_colours::kStateMinimum;
    const theme_colours::DarkTheme &dark = theme_colours::dark();
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("given"); // what the theme had before it was checked
    QTest::addColumn<QVector<Requirement>>("requirements");
    const Rgb text = hex("#ffffff");
    const auto on = [](const QString &colour) { return parse(colour).value_or(Rgb{}); };

    QTest::newRow("text on window")
        << dark.text << QStringLiteral("#ffffff") << QVector<Requirement>{{on(dark.window)}};
    QTest::newRow("text on list") << dark.text << QStringLiteral("#ffffff")
                                  << QVector<Requirement>{{on(dark.list)}};
    QTest::newRow("text in fields")
        << dark.text << QStringLiteral("#ffffff") << QVector<Requirement>{{on(dark.field)}};
    // Disabled text is pulled two ways: far enough from the white of enabled text to be told
    // apart, and still readable on windows and in fields.
    QTest::newRow("disabled text")
        << dark.disabled_text << QStringLiteral("#ffffff")
        << QVector<Requirement>{{text, kStateMinimum}, {on(dark.window)}, {on(dark.field)}};
    // Here the colour is a background: white text must be readable on it, and it must stand out
    // from the list around it.
    QTest::newRow("selected row") << dark.selection << QStringLiteral("#308cc6")
                                  << QVector<Requirement>{{text}, {on(dark.list), kStateMinimum}};
    QTest::newRow("pinned row") << dark.pinned << QStringLiteral("#3b3b1f")
                                << QVector<Requirement>{{text}};
    QTest::newRow("selected pinned row")
        << dark.pinned_selected << QStringLiteral("#4a4a2a")
        << QVector<Requirement>{{text}, {on(dark.pinned), kStateMinimum}};

    // The translation line under the verses, on rows, pinned rows and the detail view; the
    // light theme's grey is checked the same way on its white list and khaki pinned rows.
    QTest::newRow("translation line")
        << theme_colours::translation_text(true) << QStringLiteral("#b3b3b3")
        << QVector<Requirement>{{on(dark.list)}, {on(dark.pinned)}, {on(dark.window)}};
    QTest::newRow("translation line, light theme")
        << theme_colours::translation_text(false) << QStringLiteral("#4d4d4d")
        << QVector<Requirement>{{hex("#ffffff")}, {hex("#f0e68c")}, {hex("#efefef")}};

    // The word dictionary's labels on its window.
    const QVector<Requirement> on_dictionary{{on(dark.dictionary)}};
    QTest::newRow("dictionary title (large text)")
        << dark.dictionary_title << QStringLiteral("#2e7d32")
        << QVector<Requirement>{{on(dark.dictionary), theme_colours::kLargeTextMinimum}};
    QTest::newRow("dictionary word")
        << dark.dictionary_word << QStringLiteral("#1565c0") << on_dictionary;
    QTest::newRow("dictionary timestamp")
        << dark.dictionary_timestamp << QStringLiteral("#666666") << on_dictionary;
    QTest::newRow("dictionary text")
        << QStringLiteral("#e0e0e0") << QStringLiteral("#e0e0e0") << on_dictionary;

    // Definition and note lines on every dark editor.
    const QVector<Requirement> on_editors{
        {on(dark.editor_read_only)}, {on(dark.editor)}, {on(dark.editor_editing)}};
    // Lower case because dark_theme() compares the strings exactly and to_hex() writes lower case.
    const auto marker = [](const char *line, bool dark_theme) {
        return definition_markers::style_of_line(QString::fromLatin1(line), dark_theme)
            .value_or(definition_markers::LineStyle{})
            .colour.toLower();
    };
    QTest::newRow("** lines") << marker("**", true) << QStringLiteral("#1565c0") << on_editors;
    QTest::newRow("## lines") << marker("##", true) << QStringLiteral("#2e7d32") << on_editors;
    QTest::newRow("!! lines") << marker("!!", true) << QStringLiteral("#c62828") << on_editors;
    // The other three markers start from their light theme colours; this one starts from #d66a2c
    // and not from the light theme's #9C2A00.
    QTest::newRow("-- lines") << marker("--", true) << QStringLiteral("#d66a2c") << on_editors;

    // The guide's dark page.
    const HelpDarkColours &guide = help_dark_colours();
    QTest::newRow("guide text") << guide.text.toLower() << QStringLiteral("#ffffff")
                                << QVector<Requirement>{{on(guide.page)}, {on(guide.section)}};
    // Compared without toLower(), so link and key have to be stored in lower case.
    QTest::newRow("guide links") << guide.link << QStringLiteral("#1a73e8")
                                 << QVector<Requirement>{{on(guide.page)}, {on(guide.section)}};
    QTest::newRow("guide key cells under white text")
        << guide.key << QStringLiteral("#ff0000")
        << QVector<Requirement>{{on(guide.text), theme_colours::kEnhancedTextMinimum}};
}

void TestColourContrast::light_markers_are_kept_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("colour");
    QTest::newRow("**") << QStringLiteral("**") << QStringLiteral("#1565C0");
    QTest::newRow("##") << QStringLiteral("##") << QStringLiteral("#2E7D32");
    QTest::newRow("--") << QStringLiteral("--") << QStringLiteral("#9C2A00");
    QTest::newRow("!!") << QStringLiteral("!!") << QStringLiteral("#C62828");
}

void TestColourContrast::light_markers_are_kept()
{
    // The light editors: read-only, open (white) and being edited; "--" has its own tint.
    QFETCH(QString, line);
    QFETCH(QString, colour);
    const definition_markers::LineStyle style = *definition_markers::style_of_line(line, false);
    QCOMPARE(style.colour, colour);
    // A marker with a background of its own is checked on that one only; the others on the three
    // editor backgrounds.
    const QStringList backgrounds = style.background.isEmpty()
        ? QStringList{QStringLiteral("#F9F9F9"), QStringLiteral("#FFFFFF"),
                      QStringLiteral("#FFF8E1")}
        : QStringList{style.background};
    for (const QString &background : backgrounds)
        QVERIFY2(contrast_ratio(style.colour, background) >= kTextMinimum, qPrintable(background));
}

void TestColourContrast::dark_theme()
{
    QFETCH(QString, colour);
    QFETCH(QString, given);
    QFETCH(QVector<Requirement>, requirements);
    // The theme colour must equal the nearest passing colour, not just pass: #3b3b1f reads at
    // about 11.5 under white text, so the pinned row must keep it unchanged.
    const std::optional<Rgb> chosen = colour_contrast::nearest_passing(*parse(given), requirements);
    QVERIFY(chosen);
    QCOMPARE(colour, to_hex(*chosen));
}

void TestColourContrast::rules_for_grey_text_and_placeholders_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("expected");
    QTest::newRow("status grey on light window")
        << QStringLiteral("readable") << QStringLiteral("#666666") << QStringLiteral("#efefef")
        << QStringLiteral("#666666");
    // #9b9b9b reads at 4.55 on #333333 and #9a9a9a at 4.49, so it is the first grey to reach 4.5.
    QTest::newRow("status grey on dark window")
        << QStringLiteral("readable") << QStringLiteral("#666666") << QStringLiteral("#333333")
        << QStringLiteral("#9b9b9b");
    QTest::newRow("unreadable colour is left alone")
        << QStringLiteral("readable") << QStringLiteral("grey") << QStringLiteral("#333333")
        << QStringLiteral("grey");
    // The expected grey lies midway between text and field: (255 + 34) / 2 = 144.5, rounded to 145
    // = 0x91. It reads at about 5 on #222222.
    QTest::newRow("placeholder in a dark field")
        << QStringLiteral("placeholder") << QStringLiteral("#ffffff") << QStringLiteral("#222222")
        << QStringLiteral("#919191");
    // Midway would be #808080, which has only 3.95 on white; #767676 is the lightest grey that
    // reaches 4.5.
    QTest::newRow("placeholder in a light field")
        << QStringLiteral("placeholder") << QStringLiteral("#000000") << QStringLiteral("#ffffff")
        << QStringLiteral("#767676");
    // The bookmark time on the selected row: #666 read at 1.6:1 on the light theme's blue, the
    // dark list's grey at 1.2:1 on the dark one's.
    QTest::newRow("time on the light selection")
        << QStringLiteral("readable") << QStringLiteral("#666") << QStringLiteral("#308cc6")
        << QStringLiteral("#1e1e1e");
    QTest::newRow("time on the dark selection")
        << QStringLiteral("readable") << QStringLiteral("#858585")
        << theme_colours::dark().selection << QStringLiteral("#ffffff");
    // The dark dictionary's search field and definition editor.
    QTest::newRow("placeholder in the dictionary's search field")
        << QStringLiteral("placeholder") << QStringLiteral("#ffffff")
        << theme_colours::dark().dictionary_field << QStringLiteral("#a3a3a3");
    QTest::newRow("placeholder in the dictionary's definition")
        << QStringLiteral("placeholder") << QStringLiteral("#ffffff")
        << theme_colours::dark().editor_read_only << QStringLiteral("#959595");
}

void TestColourContrast::rules_for_grey_text_and_placeholders()
{
    QFETCH(QString, rule);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, expected);
    // Any rule other than "readable" goes to placeholder_text(). Both take the text colour first
    // and the background second.
    const QString chosen = rule == u"readable" ? theme_colours::readable_text(first, second)
                                               : theme_colours::placeholder_text(first, second);
    QCOMPARE(chosen, expected);
}

QTEST_APPLESS_MAIN(TestColourContrast)
#include "test_colour_contrast.moc"
