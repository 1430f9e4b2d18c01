/*
 * Provides one shared word list, read from a cache file or built from the engine when that file is
 * absent. Errors thrown while loading are logged rather than passed on: an unreadable cache is
 * replaced in memory by the engine's common words, while a failed regeneration leaves the list
 * empty.
 */
#include "models/quran_word_cache.h"

#include "models/search_engine.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextCodec>
#include <QDebug>

#include <memory>
#include <stdexcept>

namespace {

// A function-local static is built on first use, so it depends on no order among global objects.
std::unique_ptr<QuranWordCache> &holder()
{
    static std::unique_ptr<QuranWordCache> instance;
    return instance;
}

} // namespace

QuranWordCache &QuranWordCache::instance(const SearchEngine &engine)
{
    std::unique_ptr<QuranWordCache> &one = holder();
    if (!one)
        one.reset(new QuranWordCache(engine));
    return *one;
}

void QuranWordCache::_reset()
{
    // Destroys the object, so references obtained from instance() earlier must not be used after
    // this.
    holder().reset();
}

QuranWordCache::QuranWordCache(const SearchEngine &engine)
    : _search_engine(&engine)
{
    _load_cache();
}

void QuranWordCache::_load_cache()
{
    try {
        const QString path = _search_engine->resource_path(_cache_file);
        if (!QFileInfo::exists(path)) {
            _regenerate_cache();
            return;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(file.errorString().toStdString());
        const QByteArray data = file.readAll();
        QTextCodec::ConverterState state;
        const QString text = QTextCodec::codecForMib(106)->toUnicode(data.constData(), data.size(),
                                                                     &state);
        if (state.invalidChars > 0)
            throw std::runtime_error(path.toStdString() + " is not valid UTF-8 text");
        // A file "a\r\nb\n" splits into "a\r", "b" and an empty piece; the empty piece is dropped
        // and the carriage return cut, leaving "a" and "b".
        QStringList lines = text.split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.constLast().isEmpty())
            lines.removeLast();
        for (QString &line : lines) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
        }
        _words = lines;
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("Word cache error: ") + QString::fromStdString(e.what());
        _words = _search_engine->get_common_words();
    }
}

void QuranWordCache::_regenerate_cache()
{
    try {
        const QStringList words = _search_engine->get_all_simplified_words();
        // Written before the list is taken over, so a failed write ends in the handler below.
        write_cache_file(_search_engine->resource_path(_cache_file), words);
        _words = words;
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("Cache regeneration failed: ")
                + QString::fromStdString(e.what());
        _words.clear();
    }
}

void QuranWordCache::write_cache_file(const QString &path, const QStringList &words)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(path.toStdString() + ": " + file.errorString().toStdString());
    // QSaveFile writes to a temporary file and remembers a write error, so commit() reports it and
    // the old file stays in place until the commit succeeds.
    file.write(words.join(QLatin1Char('\n')).toUtf8());
    if (!file.commit())
        throw std::runtime_error(path.toStdString() + ": " + file.errorString().toStdString());
}
