#pragma once

// The change log of one issue for the history page: one card per change,
// newest first, with its author, its age and every field it changed. A fresh
// bloc serves each opening of the page.

#include "app/core/bloc/bloc.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <variant>

namespace orvane::issue_history {

// --- events ---

struct LoadHistory {
    QString issueKey;
    // A pull to refresh: the list on screen stays until the answer is in.
    bool refresh = false;
};

using HistoryEvent = std::variant<LoadHistory>;

// --- states ---

struct HistoryInitial {
    friend bool operator==(const HistoryInitial &, const HistoryInitial &) = default;
};
// The entries are in the bloc's list model; each answer is a new serial.
struct HistoryLoaded {
    int count = 0;
    quint64 serial = 0;
    friend bool operator==(const HistoryLoaded &, const HistoryLoaded &) = default;
};
struct HistoryError {
    QString message;
    quint64 serial = 0;
    friend bool operator==(const HistoryError &, const HistoryError &) = default;
};

using HistoryState = std::variant<HistoryInitial, HistoryLoaded, HistoryError>;

// One change item of a card: the label and the old and new texts.
struct HistoryItem {
    QString label;
    QString from;
    QString to;
    bool operator==(const HistoryItem &) const = default;
};

// One card.
struct HistoryEntry {
    QString authorName;
    QString avatarUrl;
    QString age;
    QList<HistoryItem> items;
    bool operator==(const HistoryEntry &) const = default;
};

class HistoryListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the entries belong to a HistoryBloc")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

public:
    enum Role {
        AuthorNameRole = Qt::UserRole,
        AvatarUrlRole,
        AgeRole,
        ItemsRole,
    };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<HistoryEntry> &entries() const { return m_entries; }
    void setEntries(QList<HistoryEntry> entries);
    bool loading() const { return m_loading; }
    void setLoading(bool loading);

Q_SIGNALS:
    void countChanged();
    void loadingChanged();

private:
    QList<HistoryEntry> m_entries;
    bool m_loading = false;
};

class HistoryBloc : public bloc::Bloc<HistoryEvent, HistoryState>
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::issue_history::HistoryListModel *entries READ entries CONSTANT)

public:
    explicit HistoryBloc(QObject *parent = nullptr);

    HistoryListModel *entries() { return &m_entries; }

    Q_INVOKABLE void load(const QString &issueKey) { add(LoadHistory{issueKey, false}); }
    Q_INVOKABLE void refresh(const QString &issueKey) { add(LoadHistory{issueKey, true}); }

    // --- the rules of a card ---

    // "1 day ago", "2 days ago", "2 hours ago", "1 hour ago", "0 hour ago".
    static QString ageText(const QDateTime &created, const QDateTime &now);
    // Four slots "<w>w <d>d <h>h <m>m" joined by blanks; a slot of 0 is
    // empty and its blanks stay (0 and negative counts give three blanks).
    static QString convertFromSecondsToTime(qint64 seconds);
    // The label and texts of one change item (a map of Jira's item).
    static HistoryItem itemTexts(const QVariantMap &item);
    // The cards of a change log ("histories", newest first).
    static QList<HistoryEntry> entriesOf(const QVariantMap &changelog, const QDateTime &now);

protected:
    QVariantMap toMap(const HistoryState &state) const override;

private:
    QCoro::Task<> onLoad(LoadHistory event, bloc::Emitter<HistoryState> emitter);

    HistoryListModel m_entries;
    quint64 m_serial = 0;
};

} // namespace orvane::issue_history

extern template class orvane::bloc::Bloc<orvane::issue_history::HistoryBloc::EventType, orvane::issue_history::HistoryBloc::StateType>;
