#pragma once

// The process-wide key-value preference store: an INI file in the
// application's configuration folder, loaded at first use and kept in memory.
// A write changes the in-memory value at once and reaches the file later;
// flush() writes everything now (the close path calls it).
//
// Keys are any texts. QSettings treats "/" and "\" as group separators, folds
// repeated slashes and, on Windows, compares INI keys without case, so every
// key is stored encoded: lower-case letters, digits, "_", "-" and "." stay as
// they are, every other UTF-8 byte becomes "~" and two lower-case hex digits.
// The encoding is one-to-one and case-stable, so a logical key such as
// "https://a.example_Ann_showResolvedIssues" round-trips exactly and never
// collides with another. Each value carries its kind, and reading a value as
// another kind fails.

#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

class QSettings;

namespace orvane::local_data {

class PreferenceError : public std::runtime_error
{
public:
    explicit PreferenceError(const QString &message);
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

class PreferenceStore
{
public:
    // The process-wide store.
    static PreferenceStore &instance();
    // Writes the current store and loads it again from the configuration
    // folder at the next use.
    static void reload();

    explicit PreferenceStore(const QString &filePath);
    ~PreferenceStore();

    static QString encodeKey(const QString &key);
    static QString decodeKey(const QString &encoded);

    bool contains(const QString &key) const;
    // Absent when the key is not stored; PreferenceError when it holds another kind.
    std::optional<bool> boolValue(const QString &key) const;
    std::optional<qint64> intValue(const QString &key) const;
    std::optional<double> doubleValue(const QString &key) const;
    std::optional<QString> textValue(const QString &key) const;

    void setBool(const QString &key, bool value);
    void setInt(const QString &key, qint64 value);
    void setDouble(const QString &key, double value);
    void setText(const QString &key, const QString &value);
    void remove(const QString &key);

    // Writes every pending change to the file; PreferenceError when that fails.
    void flush();

    QString filePath() const;

private:
    std::optional<QString> raw(const QString &key, char kind) const;
    void put(const QString &key, char kind, const QString &value);

    std::unique_ptr<QSettings> m_settings;
};

} // namespace orvane::local_data
