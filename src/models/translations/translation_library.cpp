/*
 * Serves the catalogue and the translations from one folder, filling two caches that a single
 * mutex guards. Lookups by code go through the catalogue first, and get() builds a file path only
 * for a code found there. The mutex is not recursive, so public methods that call one another do
 * so without holding it, while catalogue_locked() expects its caller to hold it.
 */
#include "models/translations/translation_library.h"

#include "models/corpus_error.h"
#include "models/translations/translation.h"

#include <QFile>

namespace {

const QString kFolder = QStringLiteral("resources/translations/");
const QString kCatalogue = QStringLiteral("catalogue.txt");

} // namespace

TranslationLibrary::TranslationLibrary() : TranslationLibrary(ResourceLayout::of_running_program())
{
}

TranslationLibrary::TranslationLibrary(const ResourceLayout &layout)
    : TranslationLibrary(layout.resolve(QStringLiteral("../") + kFolder))
{
}

TranslationLibrary::TranslationLibrary(const QString &folder) : m_folder(folder)
{
    // Paths are made by plain concatenation, so the folder must end in a slash.
    if (!m_folder.endsWith(QLatin1Char('/')))
        m_folder += QLatin1Char('/');
}

TranslationLibrary::~TranslationLibrary() = default;

TranslationInfos TranslationLibrary::read_catalogue(const QString &path, const QString &name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CorpusError(QStringLiteral("Cannot read the list of translations %1: %2")
                              .arg(name, file.errorString()));
    TranslationInfos infos;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char('|'));
        // The size is tested first, so at(5) is never out of range. A bar inside a name would make
        // a seventh field and the line is refused.
        const bool direction_ok = fields.size() == 6
            && (fields.at(5) == QStringLiteral("ltr") || fields.at(5) == QStringLiteral("rtl"));
        if (!direction_ok || fields.at(0).isEmpty())
            throw CorpusError(QStringLiteral("The list of translations %1 is damaged at line %2")
                                  .arg(name)
                                  .arg(i + 1));
        infos.append({fields.at(0), fields.at(1), fields.at(2), fields.at(3), fields.at(4),
                      fields.at(5) == QStringLiteral("rtl")});
    }
    return infos;
}

const TranslationInfos &TranslationLibrary::catalogue_locked() const
{
    // If reading throws, the cache stays empty and the next call reads again. Once set it is not
    // replaced, so the returned reference stays good.
    if (!m_catalogue)
        m_catalogue = read_catalogue(m_folder + kCatalogue, kFolder + kCatalogue);
    return *m_catalogue;
}

TranslationInfos TranslationLibrary::catalogue() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return catalogue_locked();
}

std::optional<TranslationInfo> TranslationLibrary::find(const QString &code) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    for (const TranslationInfo &info : catalogue_locked()) {
        if (info.code == code)
            return info;
    }
    return std::nullopt;
}

QStringList TranslationLibrary::codes() const
{
    QStringList codes;
    for (const TranslationInfo &info : catalogue())
        codes << info.code;
    return codes;
}

std::shared_ptr<const Translation> TranslationLibrary::get(const QString &code) const
{
    // find() takes and releases the mutex itself, so it has to run before the lock below.
    const std::optional<TranslationInfo> info = find(code);
    if (!info)
        return nullptr;
    // Held while the file loads, so two threads asking for one code load it once; other callers
    // wait meanwhile.
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (const auto loaded = m_loaded.value(code))
        return loaded;
    const QString name = kFolder + code + QStringLiteral(".txt");
    auto translation = std::make_shared<const Translation>(
        Translation::load(*info, m_folder + code + QStringLiteral(".txt"), name));
    // Reached only after a successful load, so a failed one is tried again at the next call.
    m_loaded.insert(code, translation);
    return translation;
}

bool TranslationLibrary::is_loaded(const QString &code) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_loaded.contains(code);
}
