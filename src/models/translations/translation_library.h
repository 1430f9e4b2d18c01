#pragma once

#include "models/resource_layout.h"
#include "models/translations/translation_info.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>

class Translation;

// The translations that ship with the program: the catalogue, read when first asked for, and
// each translation loaded from its file the first time it is used and kept for the run. Nothing
// is read before then, so a reader who shows no translation pays nothing for them. Safe to use
// from several threads.
class TranslationLibrary
{
public:
    // The translations of the running program.
    TranslationLibrary();
    // Those of another layout (tests point at small fixture trees).
    explicit TranslationLibrary(const ResourceLayout &layout);
    // Those of a folder holding catalogue.txt and the translation files.
    explicit TranslationLibrary(const QString &folder);
    ~TranslationLibrary();
    TranslationLibrary(const TranslationLibrary &) = delete;
    TranslationLibrary &operator=(const TranslationLibrary &) = delete;

    // The entries in catalogue order. Throws CorpusError when the catalogue cannot be read.
    TranslationInfos catalogue() const;
    std::optional<TranslationInfo> find(const QString &code) const;
    QStringList codes() const;

    // The translation of a code, loaded on first use; null for a code the catalogue does not
    // list. Throws CorpusError when its file cannot be read.
    std::shared_ptr<const Translation> get(const QString &code) const;
    // Whether a code's translation is already in memory.
    bool is_loaded(const QString &code) const;

    // Reads a catalogue file: "code|name|translator|source|licence|ltr-or-rtl" a line. Throws
    // CorpusError naming `name` and the line.
    static TranslationInfos read_catalogue(const QString &path, const QString &name);

private:
    const TranslationInfos &catalogue_locked() const;

    QString m_folder;
    mutable std::mutex m_mutex;
    mutable std::optional<TranslationInfos> m_catalogue;
    mutable QHash<QString, std::shared_ptr<const Translation>> m_loaded;
};
