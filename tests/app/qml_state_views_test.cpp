// Every loading and error state a bloc publishes is drawn: some page of the
// application compares its state's kind with it, so no failure or wait is
// left as a blank page (or shown as an empty list).

#include "tests/support/test_paths.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QMap<QString, QString> sources(const QString &pattern)
{
    QMap<QString, QString> out;
    QDirIterator it(orvane::test::sourceDir() + u"/app"_s, {pattern}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            out.insert(file.fileName(), QString::fromUtf8(file.readAll()));
    }
    return out;
}

} // namespace

TEST(QmlStateViewsTest, everyLoadingAndErrorStateOfABlocIsBoundToAView)
{
    // The kinds the blocs' state maps carry: {u"kind"_s, u"<Kind>"_s}.
    static const QRegularExpression published(uR"re(u"kind"_s\s*,\s*u"(\w+)"_s)re"_s);
    static const QRegularExpression waitOrFailure(u"Loading|Error|Failed|Failure"_s);
    QMap<QString, QString> kinds; // kind → a source that publishes it
    const auto cpp = sources(u"*.cpp"_s);
    for (auto it = cpp.cbegin(); it != cpp.cend(); ++it) {
        auto matches = published.globalMatch(it.value());
        while (matches.hasNext()) {
            const QString kind = matches.next().captured(1);
            // The specific kinds (the generic "loading"/"error" of small blocs
            // are shared by several pages and checked by their view tests).
            if (kind.front().isUpper() && waitOrFailure.match(kind).hasMatch())
                kinds.insert(kind, it.key());
        }
    }
    ASSERT_GT(kinds.size(), 20) << "the state maps were not found";

    const auto qml = sources(u"*.qml"_s);
    QStringList unbound;
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it) {
        const QString quoted = u'"' + QRegularExpression::escape(it.key()) + u'"';
        const QRegularExpression compared(u"(===|==|!==|!=|case)\\s*"_s + quoted + u"|"_s + quoted +
                                          u"\\s*(===|==|!==|!=)"_s);
        bool bound = false;
        for (const QString &text : qml)
            bound = bound || compared.match(text).hasMatch();
        if (!bound)
            unbound << it.key() + u" (" + QString(it.value()).section(u'/', -1) + u')';
    }
    EXPECT_TRUE(unbound.isEmpty()) << "states no page draws: " << unbound.join(u", "_s).toStdString();
}

TEST(QmlStateViewsTest, everyPageDrawingAFailedLoadOffersRetry)
{
    // Failures whose way on is not a Retry of a read: a chat message is sent
    // again from its input, and a mention search runs again as the user types.
    static const QSet<QString> otherWayOn{u"ChatErrorState"_s, u"ErrorLoadingAllUsers"_s};
    static const QRegularExpression published(uR"re(u"kind"_s\s*,\s*u"(\w+)"_s)re"_s);
    static const QRegularExpression failure(u"Error|Failed|Failure"_s);
    // The shared failure view, the Retry button that waits for a busy site,
    // or a button labelled with the Retry text.
    static const QRegularExpression retry(uR"re((FailureState|RetryButton)\s*\{|"retry")re"_s);
    QSet<QString> kinds;
    for (const QString &text : sources(u"*.cpp"_s)) {
        auto matches = published.globalMatch(text);
        while (matches.hasNext()) {
            const QString kind = matches.next().captured(1);
            if (kind.front().isUpper() && failure.match(kind).hasMatch() && !otherWayOn.contains(kind))
                kinds.insert(kind);
        }
    }
    ASSERT_GT(kinds.size(), 10) << "the state maps were not found";

    const auto qml = sources(u"*.qml"_s);
    QStringList withoutRetry;
    for (const QString &kind : std::as_const(kinds)) {
        const QString quoted = u'"' + QRegularExpression::escape(kind) + u'"';
        const QRegularExpression compared(u"(===|==|!==|!=|case)\\s*"_s + quoted + u"|"_s + quoted +
                                          u"\\s*(===|==|!==|!=)"_s);
        for (auto it = qml.cbegin(); it != qml.cend(); ++it) {
            if (compared.match(it.value()).hasMatch() && !retry.match(it.value()).hasMatch())
                withoutRetry << kind + u" (" + it.key().section(u'/', -1) + u')';
        }
    }
    withoutRetry.sort();
    EXPECT_TRUE(withoutRetry.isEmpty()) << "failures drawn without Retry: " << withoutRetry.join(u", "_s).toStdString();
}
