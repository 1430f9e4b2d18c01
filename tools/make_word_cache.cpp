// Build-time tool: writes the prepared word cache from the corpus of a tree root, using the engine
// itself so the cache always matches what the program would regenerate.
//
//   make_word_cache TREE_ROOT OUTPUT_FILE
#include "models/search_engine.h"
#include "models/quran_word_cache.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make_word_cache TREE_ROOT OUTPUT_FILE\n");
        return 2;
    }
    try {
        const SearchEngine engine(SearchEngine::development_layout(args.at(1)));
        QuranWordCache::write_cache_file(args.at(2), engine.get_all_simplified_words());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "make_word_cache: %s\n", e.what());
        return 1;
    }
    return 0;
}
