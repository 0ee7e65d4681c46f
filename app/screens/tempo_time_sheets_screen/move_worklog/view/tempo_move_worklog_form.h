#pragma once

// The move-worklog screen's logic: the sentence that says what moves where,
// the worklog's date and description, the chosen target issue and remaining
// estimate, and the move request itself.

#include "app/app_util/lost_answer/write_wait.h"
#include "app/core/either.h"
#include "app/core/json/json.h"
#include "app/screens/tempo_time_sheets_screen/move_worklog/bloc/tempo_move_worklog_bloc.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace orvane::tempo {

struct MoveSentence {
    QString lead;
    QString duration; // with its trailing blank where the language has one
    QString rest;
    friend bool operator==(const MoveSentence &, const MoveSentence &) = default;
};

class TempoMoveWorklogForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::tempo::TempoMoveWorklogBloc *bloc READ bloc WRITE setBloc NOTIFY changed)
    Q_PROPERTY(QString languageCode MEMBER m_languageCode NOTIFY changed)
    Q_PROPERTY(QString sourceIssueKey MEMBER m_sourceIssueKey NOTIFY changed)
    Q_PROPERTY(bool isMoving READ isMoving NOTIFY changed)
    // The move waits for the site's answer (not while Tempo is read back).
    Q_PROPERTY(bool waiting READ waiting NOTIFY changed)
    Q_PROPERTY(QString selectedIssueId READ selectedIssueId NOTIFY changed)
    Q_PROPERTY(QString sentenceLead READ sentenceLead NOTIFY changed)
    Q_PROPERTY(QString sentenceDuration READ sentenceDuration NOTIFY changed)
    Q_PROPERTY(QString sentenceRest READ sentenceRest NOTIFY changed)
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
    Q_PROPERTY(QString descriptionText READ descriptionText NOTIFY changed)

public:
    explicit TempoMoveWorklogForm(QObject *parent = nullptr);

    // The sentence for a language code (unknown codes: English).
    static MoveSentence sentence(const QString &languageCode, qint64 seconds, const QString &sourceIssueKey);
    // The move body; an error text when it cannot be built (no origin task,
    // or a remaining estimate that is no duration).
    static Either<QString, json::JsonValue> moveBody(const QVariantMap &worklog,
                                                     const std::optional<QString> &remainingEstimate,
                                                     const QString &userKey);

    Q_INVOKABLE void chooseIssue(const QVariant &issue);
    Q_INVOKABLE void clearIssue();
    Q_INVOKABLE void setRemainingEstimate(const QString &text) { m_remaining = text; }
    Q_INVOKABLE void clearRemainingEstimate() { m_remaining.reset(); }
    Q_INVOKABLE void confirm();
    QCoro::Task<> move();
    // Cancel on a long wait: stops waiting, not the move; Tempo is then read
    // back to tell which issue the worklog is on.
    Q_INVOKABLE void stopWaiting();

    TempoMoveWorklogBloc *bloc() const { return m_bloc; }
    void setBloc(TempoMoveWorklogBloc *bloc);
    bool isMoving() const { return m_moving; }
    bool waiting() const { return m_wait != nullptr; }
    QString selectedIssueId() const { return m_selectedIssueId; }
    QString sentenceLead() const { return current().lead; }
    QString sentenceDuration() const { return current().duration; }
    QString sentenceRest() const { return current().rest; }
    QString dateText() const;
    QString descriptionText() const;

Q_SIGNALS:
    void changed();
    // The move was answered: the screen closes.
    void finished();
    // A text shown to the user about the move (already translated; also a toast).
    void message(const QString &text);

private:
    void tell(const QString &text);
    QVariantMap worklog() const;
    MoveSentence current() const;

    QPointer<TempoMoveWorklogBloc> m_bloc;
    QString m_languageCode;
    QString m_sourceIssueKey;
    QString m_selectedIssueId;
    std::optional<QString> m_remaining;
    bool m_moving = false;
    std::shared_ptr<lost_answer::WriteWait> m_wait; // the wait of the move under way
};

} // namespace orvane::tempo
