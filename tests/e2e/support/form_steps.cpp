#include "tests/e2e/support/form_steps.h"

#include <QJsonDocument>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace orvane::e2e {

QString sheetRow(E2eDriver &driver, int row, int timeoutMs)
{
    QString found;
    driver.waitUntil([&] {
        // The sheet names its entries by their place in the list, headers included.
        int seen = 0;
        for (int i = 0; i < 60; ++i) {
            const QString name = u"searchSheetRow_"_s + QString::number(i);
            if (driver.find(name) && seen++ == row) {
                found = name;
                return true;
            }
        }
        return false;
    }, timeoutMs);
    return found;
}

bool pickSheetRow(E2eDriver &driver, const QString &opener, int row)
{
    driver.click(opener);
    const QString name = sheetRow(driver, row);
    if (name.isEmpty()) {
        driver.saveScreenshot(u"no_sheet_for_"_s + opener);
        return false;
    }
    driver.click(name);
    driver.waitGone(u"baseSearchBottomSheet"_s);
    return true;
}

namespace {

// The first candidate row (in list order) for which `take` holds, counting
// the candidate rows seen so far.
QString findCandidate(E2eDriver &driver, const std::function<bool(const QString &, int)> &take)
{
    QString found;
    driver.waitUntil([&] {
        int seen = 0;
        for (int i = 0; i < 40; ++i) {
            const QString name = u"multiSheetRow_"_s + QString::number(i);
            if (!driver.find(name))
                continue;
            if (take(name, seen++)) {
                found = name;
                return true;
            }
        }
        return false;
    }, 15000);
    return found;
}

} // namespace

QString multiSheetCandidate(E2eDriver &driver, int n)
{
    return findCandidate(driver, [n](const QString &, int seen) { return seen == n; });
}

QString multiSheetRowReading(E2eDriver &driver, const QString &text)
{
    return findCandidate(driver, [&](const QString &name, int) { return driver.text(name) == text; });
}

QList<QJsonObject> sentBodies(const DemoSite &site, const QString &method, const QString &path)
{
    QList<QJsonObject> out;
    for (const auto &r : site.jira().requests())
        if (r.method == method && r.path == path)
            out << QJsonDocument::fromJson(r.body).object();
    return out;
}

} // namespace orvane::e2e
