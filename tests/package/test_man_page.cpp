// The manual page of nurvelo-cli is made from its --help text: these tests hold the reading of
// that text and the scdoc it turns into.
#include "man_page.h"

#include <QtTest>

using namespace man_page;

namespace {

// Laid out as the program's help is: a long term whose text goes on the next line, an option
// term with a blank inside it, a section that is neither commands nor options with a paragraph at
// the margin.
const QString kHelp
    = QStringLiteral("usage: nurvelo-cli COMMAND [ARGUMENTS] [OPTIONS]\n"
                     "\n"
                     "commands:\n"
                     "  search QUERY [--surah N] [--json]   search the text (operators: # % @)\n"
                     "  surah N [FIRST [LAST]] [--highlight W1,W2,...] [--dark] [--json]\n"
                     "                                      list a surah or a range\n"
                     "                                      of its verses\n"
                     "  export KIND FILE [--data DIR]       write an archive\n"
                     "  words\n"
                     "\n"
                     "kinds:\n"
                     "KIND is one of these\n"
                     "  courses, notes, all\n"
                     "\n"
                     "options:\n"
                     "  --script uthmani|simplified   the text of the plain output\n"
                     "  --help              this text\n");

} // namespace

// QtTest runs the private slots in the order declared, and format_term_data() supplies the rows of
// format_term(). The other three tests all parse kHelp, so changing its wording or its column
// layout changes their expected values too.
class TestManPage : public QObject
{
    Q_OBJECT

private slots:
    void reads_sections_entries_and_continuations();
    void format_term_data();
    void format_term();
    void sections_read_as_man_page_entries();
    void examples_follow_the_commands_of_the_help();
};

void TestManPage::reads_sections_entries_and_continuations()
{
    const HelpText help = parse_help(kHelp);
    QCOMPARE(help.usage, QStringList{QStringLiteral("nurvelo-cli COMMAND [ARGUMENTS] [OPTIONS]")});
    QCOMPARE(help.sections.size(), 3);
    QCOMPARE(help.sections.at(0).title, QStringLiteral("commands"));
    QCOMPARE(help.sections.at(1).title, QStringLiteral("kinds"));
    QCOMPARE(help.sections.at(2).title, QStringLiteral("options"));

    const QList<HelpEntry> &commands = help.sections.at(0).entries;
    // The section has six lines but four entries: the two lines under surah, indented as far as
    // the text column, belong to its text.
    QCOMPARE(commands.size(), 4);
    QCOMPARE(commands.at(0).term, QStringLiteral("search QUERY [--surah N] [--json]"));
    QCOMPARE(commands.at(0).text, QStringLiteral("search the text (operators: # % @)"));
    QCOMPARE(commands.at(1).term,
             QStringLiteral("surah N [FIRST [LAST]] [--highlight W1,W2,...] [--dark] [--json]"));
    QCOMPARE(commands.at(1).text, QStringLiteral("list a surah or a range of its verses"));
    QCOMPARE(commands.at(3).term, QStringLiteral("words"));
    // No text follows words on its line and the next line is blank, so the entry stays with an
    // empty text instead of being dropped.
    QVERIFY(commands.at(3).text.isEmpty());

    // One blank inside a term does not split it.
    const QList<HelpEntry> &options = help.sections.at(2).entries;
    QCOMPARE(options.size(), 2);
    QCOMPARE(options.at(0).term, QStringLiteral("--script uthmani|simplified"));
    QCOMPARE(options.at(1).term, QStringLiteral("--help"));
    QCOMPARE(options.at(1).text, QStringLiteral("this text"));

    // The first word of each command's term, in the order of the help and not sorted. The
    // parentheses around the list keep the preprocessor from taking its commas as separators
    // between macro arguments.
    QCOMPARE(command_names(help),
             (QStringList{QStringLiteral("search"), QStringLiteral("surah"),
                          QStringLiteral("export"), QStringLiteral("words")}));
}

void TestManPage::format_term_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<bool>("command");
    QTest::addColumn<QString>("scdoc");
    // The first word is bold because command is true. Words in capitals are underlined as
    // placeholders, and the brackets stay outside the markup, as in [*--surah* _N_].
    QTest::newRow("command with placeholders and options")
        << QStringLiteral("search QUERY [--surah N]") << true
        << QStringLiteral("*search* _QUERY_ [*--surah* _N_]");
    QTest::newRow("option with literal values")
        << QStringLiteral("--script uthmani|simplified") << false
        << QStringLiteral("*--script* uthmani|simplified");
    QTest::newRow("placeholders inside a list") << QStringLiteral("--highlight W1,W2,...") << false
                                                << QStringLiteral("*--highlight* _W1_,_W2_,...");
    QTest::newRow("markup characters are literal")
        << QStringLiteral("--glob *_x\\") << false << QStringLiteral("*--glob* \\*\\_x\\\\");
    QTest::newRow("capitals inside a word are not a placeholder")
        << QStringLiteral("mp3 toMP3") << true << QStringLiteral("*mp3* toMP3");
}

void TestManPage::format_term()
{
    QFETCH(QString, term);
    QFETCH(bool, command);
    QFETCH(QString, scdoc);
    // The slot has the same name as the function under test and hides it inside the class, so the
    // call needs the namespace.
    QCOMPARE(man_page::format_term(term, command), scdoc);
}

void TestManPage::sections_read_as_man_page_entries()
{
    // Titles are put in capitals, and an entry's text gets a capital first letter and a full stop.
    // A section other than the commands and options, such as kinds, comes out as plain paragraphs
    // without bold terms or tabs.
    const QString out = sections(parse_help(kHelp));
    QVERIFY2(out.startsWith(QStringLiteral("# COMMANDS\n\n"
                                           "*search* _QUERY_ [*--surah* _N_] [*--json*]\n"
                                           "\tSearch the text (operators: # % @).\n\n")),
             qPrintable(out));
    QVERIFY(out.contains(QStringLiteral("\tList a surah or a range of its verses.\n")));
    // A line at the margin inside a section is a paragraph of its own.
    QVERIFY(out.contains(QStringLiteral(
        "*words*\n\n# KINDS\n\nKIND is one of these.\n\ncourses, notes, all\n\n# OPTIONS\n\n")));
    QVERIFY(out.endsWith(QStringLiteral("*--help*\n\tThis text.")));
    QCOMPARE(synopsis(parse_help(kHelp)),
             QStringLiteral("*nurvelo-cli* _COMMAND_ [_ARGUMENTS_] [_OPTIONS_]"));
}

void TestManPage::examples_follow_the_commands_of_the_help()
{
    const QMap<QString, QString> blocks = parse_examples(
        QStringLiteral("Words before the first block are not used.\n"
                       "[surah]\nList surah 1:\n\n```\nnurvelo-cli surah 1\n```\n\n"
                       "[import]\nA command the help does not list yet.\n"
                       "[search]\nFind it:\n```\nnurvelo-cli search x\n```\n"));
    // QMap returns its keys sorted, so this order says nothing about the order in the text, where
    // surah comes first.
    QCOMPARE(
        blocks.keys(),
        (QStringList{QStringLiteral("import"), QStringLiteral("search"), QStringLiteral("surah")}));
    QCOMPARE(blocks.value(QStringLiteral("surah")),
             QStringLiteral("List surah 1:\n\n```\nnurvelo-cli surah 1\n```"));

    QStringList missing;
    // Search is put before surah although the examples text has them the other way round, with one
    // blank line between the blocks. The import block is left out since the help has no such
    // command.
    const QString page = fill_template(QStringLiteral("# EXAMPLES\n\n@EXAMPLES@\n"),
                                       parse_help(kHelp), blocks, &missing);
    QCOMPARE(page,
             QStringLiteral("# EXAMPLES\n\nFind it:\n```\nnurvelo-cli search x\n```\n\n"
                            "List surah 1:\n\n```\nnurvelo-cli surah 1\n```\n"));
    QCOMPARE(missing, (QStringList{QStringLiteral("export"), QStringLiteral("words")}));
}

// No application object is created, as the tests only handle strings. The .moc include has to
// follow because the Q_OBJECT class is declared in this .cpp file.
QTEST_APPLESS_MAIN(TestManPage)
#include "test_man_page.moc"
