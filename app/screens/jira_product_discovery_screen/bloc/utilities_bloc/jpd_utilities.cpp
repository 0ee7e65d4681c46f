#include "app/screens/jira_product_discovery_screen/bloc/utilities_bloc/jpd_utilities.h"

namespace orvane::jpd_screen {

std::optional<QString> getField(const JpdBoardState &state, const QString &key)
{
    ProjectField field;
    for (const ProjectField &f : state.projectFields) {
        if (f && f->key == key) {
            field = f;
            break;
        }
    }
    if (!field)
        return std::nullopt;
    const QStringList clauses = field->clauseNames.value_or(QStringList());
    if (clauses.contains(u"Linked issues"_qs))
        return u"linkedIssues"_qs;
    if (clauses.contains(u"Insights"_qs))
        return u"insights"_qs;
    if (clauses.contains(u"Comments"_qs))
        return u"comments"_qs;
    for (const QString &clause : clauses) {
        if (clause == u"Delivery progress")
            return u"deliveryProgress"_qs;
        if (clause == u"Delivery status")
            return u"deliveryStatus"_qs;
    }
    return field->type;
}

int getNumberOfInsightsOfAnIssue(const JpdBoardState &state, qint64 ideaId)
{
    if (!state.insights)
        return 0;
    const QString id = QString::number(ideaId);
    int count = 0;
    for (const auto &insight : *state.insights) {
        if (!insight.container)
            continue;
        const QStringList parts = insight.container->split(u'/');
        if (parts.size() > 1 && parts.at(1) == id)
            ++count;
    }
    return count;
}

namespace {

int sign(int v) { return (v > 0) - (v < 0); }

} // namespace

int rankCompare(const QString &a, const QString &b)
{
    const QStringList pa = a.split(u'|');
    const QStringList pb = b.split(u'|');
    bool okA = false;
    bool okB = false;
    const qlonglong bucketA = pa.first().toLongLong(&okA);
    const qlonglong bucketB = pb.first().toLongLong(&okB);
    if (okA != okB)
        return okA ? -1 : 1;
    if (okA && bucketA != bucketB)
        return bucketA < bucketB ? -1 : 1;
    if (!okA) {
        const int c = sign(QString::compare(pa.first(), pb.first(), Qt::CaseSensitive));
        if (c != 0)
            return c;
    }
    const qsizetype n = std::min(pa.size(), pb.size());
    for (qsizetype i = 1; i < n; ++i) {
        const int c = sign(QString::compare(pa.at(i), pb.at(i), Qt::CaseSensitive));
        if (c != 0)
            return c;
    }
    return sign(int(pa.size() - pb.size()));
}

bool rankLess(const QString &a, const QString &b) { return rankCompare(a, b) < 0; }

} // namespace orvane::jpd_screen
