#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

// Typed access to the one preferences store of the program (organization "KAVRON", application
// "Nurvelo", user scope). Any number of instances may exist; they all see the same values.
class AppSettings
{
public:
    // The type a value() read converts to.
    enum class Type { None, Bool, Int, String, List };

    AppSettings();
    ~AppSettings();
    AppSettings(const AppSettings &) = delete;
    AppSettings &operator=(const AppSettings &) = delete;

    // The preferences file could not be written (a full disk, a folder that cannot be
    // written): what was set lasts only until the program ends. `report` is told the file's
    // path once, at the first such failure after it was set (at once when one came before).
    using FailureReport = std::function<void(const QString &file)>;
    static void set_failure_report(FailureReport report);

    QVariant get(const QString &key, const QVariant &default_value = {}) const;
    void set(const QString &key, const QVariant &value);
    // Sets a value that every settings object of the program sees at once, but leaves writing
    // the file to Qt: it happens on the next turn of the event loop, or when this object goes.
    void set_soon(const QString &key, const QVariant &value);
    // Several values written to the store in one go: one write of the file, not one per value.
    void set_values(const QVector<QPair<QString, QVariant>> &values);
    bool get_bool(const QString &key, bool default_value = false) const;
    QVariant value(const QString &key, const QVariant &default_value = {},
                   Type type = Type::None) const;

    // Integer read that falls back to the default for a stored value that is not a number, so
    // a hand-edited store never turns into a size of 0.
    int get_int(const QString &key, int default_value) const;

    // The recitation folder; the first read creates the default folder and remembers it.
    // Throws std::runtime_error when the default folder cannot be created.
    QString get_audio_directory();
    void set_audio_directory(const QString &path);
    // The default recitation folder under the user's music folder, created when missing.
    // Throws std::runtime_error when it cannot be created.
    QString default_audio_directory() const;

    QString get_last_directory() const;
    // Takes the path of a chosen file and remembers its folder.
    void set_last_directory(const QString &file_path);

    static QString organization_name() { return QStringLiteral("KAVRON"); }
    static QString application_name() { return QStringLiteral("Nurvelo"); }

private:
    // Tells the failure report when the store met an error writing the file.
    void check_written() const;

    QSettings m_store;
    bool m_written_later = false;
};

QString get_audio_directory();
QString get_default_audio_directory();
