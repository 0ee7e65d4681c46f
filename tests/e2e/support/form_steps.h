#pragma once

// Steps the form tests share: choosing a row of the single-choice sheet that
// an editor opens, finding rows of the multi-choice sheet, and reading back
// the bodies the site was sent.

#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/demo_site.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace orvane::e2e {

// Clicks `opener`, waits for row `row` of the single-choice sheet and clicks
// it, then waits for the sheet to close. False (with a PNG of the window
// named after the opener) when the row never shows.
bool pickSheetRow(E2eDriver &driver, const QString &opener, int row);
// The name of the single-choice sheet's row `row`, its group headers not counted; empty when it never
// shows in time.
QString sheetRow(E2eDriver &driver, int row, int timeoutMs = 15000);

// The name of the n-th candidate row the multi-choice sheet shows (headers
// and the select-all row skipped); empty when none shows in time.
QString multiSheetCandidate(E2eDriver &driver, int n);
// The name of the multi-choice sheet's candidate row that reads `text`; empty
// when none shows in time.
QString multiSheetRowReading(E2eDriver &driver, const QString &text);

// The JSON bodies of the requests of one method and path, in order.
QList<QJsonObject> sentBodies(const DemoSite &site, const QString &method, const QString &path);
inline QList<QJsonObject> postedBodies(const DemoSite &site, const QString &path)
{
    return sentBodies(site, QStringLiteral("POST"), path);
}

} // namespace orvane::e2e
