// Build-time tool: writes the prepared image of the corpus of a tree root (see
// SearchEngine::save_image), made by the engine itself from the text files.
//
//   make_corpus_image TREE_ROOT OUTPUT_FILE
#include "models/search_engine.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make_corpus_image TREE_ROOT OUTPUT_FILE\n");
        return 2;
    }
    try {
        // An earlier image would be read instead of the text: the new one comes from the text.
        QFile::remove(args.at(2));
        const SearchEngine engine(SearchEngine::development_layout(args.at(1)));
        engine.save_image(args.at(2));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "make_corpus_image: %s\n", e.what());
        return 1;
    }
    return 0;
}
