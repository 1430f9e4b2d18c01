/*
 * Reads and writes the preferences through a QSettings store held by each object, while the record
 * of a failed write is shared by all of them. set() and set_values() sync at once and then have
 * check_written() look at the store's status; set_soon() leaves the sync to Qt or to the
 * destructor. check_written() records or clears the failed file, and tell_failure() hands it to
 * the report. Typed reads meet in value(), which converts what is stored or falls back to the
 * default.
 */
#include "utils/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <stdexcept>

namespace {

const QString kAudioDirectoryKey = QStringLiteral("AudioDirectory");
const QString kLastDirectoryKey = QStringLiteral("LastDirectory");

// The settings are used from the window's thread only.
struct FailureState
{
    AppSettings::FailureReport report;
    QString failed_file; // empty while every write succeeded
    bool told = false;
};

FailureState &failure_state()
{
    // One state for the whole program, since a write may fail in an object that is gone before a
    // report is set.
    static FailureState state;
    return state;
}

void tell_failure()
{
    FailureState &state = failure_state();
    if (state.told || state.failed_file.isEmpty() || !state.report)
        return;
    // Set before the call, so a report that itself writes settings and fails again does not call
    // itself without end.
    state.told = true;
    state.report(state.failed_file);
}

} // namespace

AppSettings::AppSettings()
    : m_store(QSettings::NativeFormat, QSettings::UserScope, organization_name(),
              application_name())
{
}

AppSettings::~AppSettings()
{
    // What set_soon() left is written now, while its failure can still be told.
    if (m_written_later) {
        // The sync comes first because the status shows a failed write only once the write was
        // tried.
        m_store.sync();
        check_written();
    }
}

void AppSettings::set_failure_report(FailureReport report)
{
    FailureState &state = failure_state();
    state.report = std::move(report);
    state.told = false;
    tell_failure();
}

void AppSettings::check_written() const
{
    switch (m_store.status()) {
    case QSettings::NoError:
        // Written again (the disk has room again): a later failure is a new one.
        failure_state().failed_file.clear();
        return;
    case QSettings::AccessError:
        failure_state().failed_file = m_store.fileName();
        tell_failure();
        return;
    case QSettings::FormatError:
        // A file that could not be read; it is written anew.
        return;
    }
}

void AppSettings::set_soon(const QString &key, const QVariant &value)
{
    // An earlier write that Qt made on its own shows here.
    check_written();
    m_store.setValue(key, value);
    m_written_later = true;
}

QVariant AppSettings::get(const QString &key, const QVariant &default_value) const
{
    return m_store.value(key, default_value);
}

void AppSettings::set(const QString &key, const QVariant &value)
{
    m_store.setValue(key, value);
    m_store.sync();
    check_written();
}

void AppSettings::set_values(const QVector<QPair<QString, QVariant>> &values)
{
    for (const auto &[key, value] : values)
        m_store.setValue(key, value);
    m_store.sync();
    check_written();
}

bool AppSettings::get_bool(const QString &key, bool default_value) const
{
    return value(key, default_value, Type::Bool).toBool();
}

QVariant AppSettings::value(const QString &key, const QVariant &default_value, Type type) const
{
    // A missing key hands the default back as given, without converting it to the type.
    if (!m_store.contains(key))
        return default_value;
    const QVariant stored = m_store.value(key);
    switch (type) {
    case Type::None:
        return stored;
    case Type::Bool:
        // The native store keeps booleans as the texts "true" and "false".
        if (stored.type() == QVariant::String) {
            const QString text = stored.toString().trimmed().toLower();
            // So " False ", "0" and an empty text read as false, while "no" reads as true.
            return QVariant(!(text.isEmpty() || text == u"false" || text == u"0"));
        }
        return QVariant(stored.toBool());
    case Type::Int: {
        bool ok = false;
        const int number = stored.toInt(&ok);
        // Text such as "12px" gives the default, whereas a stored "0" stays 0.
        return ok ? QVariant(number) : default_value;
    }
    case Type::String:
        return QVariant(stored.toString());
    case Type::List:
        // A list of one item comes back from the native store as a plain text, so it is wrapped
        // into a list again.
        if (stored.type() == QVariant::String)
            return QVariant(QStringList{stored.toString()});
        return QVariant(stored.toStringList());
    }
    return stored;
}

int AppSettings::get_int(const QString &key, int default_value) const
{
    return value(key, default_value, Type::Int).toInt();
}

QString AppSettings::default_audio_directory() const
{
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    const QString path = QDir(music).filePath(QStringLiteral("Zerudan Mujawwad"));
    if (!QDir().mkpath(path))
        throw std::runtime_error(
            QStringLiteral("Could not create the folder %1").arg(path).toStdString());
    return path;
}

QString AppSettings::get_audio_directory()
{
    // The folder is made before set() runs, so when that throws nothing is stored and the next
    // call tries again.
    if (!m_store.contains(kAudioDirectoryKey))
        set(kAudioDirectoryKey, default_audio_directory());
    return m_store.value(kAudioDirectoryKey).toString();
}

void AppSettings::set_audio_directory(const QString &path)
{
    set(kAudioDirectoryKey, path);
}

QString AppSettings::get_last_directory() const
{
    if (m_store.contains(kLastDirectoryKey))
        return m_store.value(kLastDirectoryKey).toString();
    // The home folder is only a fallback and is not stored.
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

void AppSettings::set_last_directory(const QString &file_path)
{
    set(kLastDirectoryKey, QFileInfo(file_path).path());
}

QString get_audio_directory()
{
    return AppSettings().get_audio_directory();
}

QString get_default_audio_directory()
{
    return AppSettings().default_audio_directory();
}
