#pragma once

// The cell keys of the discussion, document, delivery and description kinds
// of a field entry (see presentFieldEntry):
//   comments, insights   count, positive
//   documents            url (shown on a card only in the view and with a value)
//   deliveryProgress     segments (see deliveryProgressSegments)
//   deliveryStatus       status (see deliveryStatus)
//   description          blocks (see renderAdfValue)

#include "app/screens/jira_product_discovery_screen/bloc/jpd_board_state.h"

#include <QVariantMap>

namespace orvane::jpd_screen {

void presentDetailsKinds(const JpdBoardState &state, const JpdFieldEntry &entry, QVariantMap &cell, bool &shown);

} // namespace orvane::jpd_screen
