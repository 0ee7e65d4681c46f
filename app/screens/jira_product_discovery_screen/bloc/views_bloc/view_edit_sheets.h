#pragma once

// The sheets a view edit asks its questions with: the rename sheet and the
// emoji dialog, and the emoji texts views store.

#include "app/screens/jira_product_discovery_screen/bloc/jpd_flows.h"

#include <QString>
#include <QVariant>

namespace orvane::jpd_screen {

// The code points of an emoji as lower-case hexadecimal numbers joined by
// ", " (a flag of two code points gives two numbers); "" for an empty text.
QString emojiHexOf(const QString &emoji);

// What the rename sheet's close means: {"name": text} when it closed with
// {"updated": true, "name": text}; nothing for any other close.
QVariantMap renameAnswer(const QVariant &closed);

// The picked emoji's stored text, {"emoji": hex}, or nothing without a pick.
QVariantMap emojiAnswer(const QVariant &closed);

QCoro::Task<> renameViewFlow(JiraProductDiscoveryBloc &bloc, JpdFlowRequest request);
QCoro::Task<> pickEmojiFlow(JiraProductDiscoveryBloc &bloc, JpdFlowRequest request);

} // namespace orvane::jpd_screen
