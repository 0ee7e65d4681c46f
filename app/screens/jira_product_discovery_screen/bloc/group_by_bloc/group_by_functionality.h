#pragma once

// Grouping the shown cards by the group-by field, one container per group in
// an order fixed by the field's kind. A card without an entry for the field
// counts as having no value. Kinds that do not group give no groups.

#include "app/screens/jira_product_discovery_screen/bloc/jpd_board_state.h"

namespace orvane::jpd_screen {

// The texts of group headers, translated by the caller.
struct GroupTexts {
    QString unassigned = QStringLiteral("Unassigned");
    QString noValue = QStringLiteral("No Value");
    QString status = QStringLiteral("Status");
    QString noFieldValue = QStringLiteral("No field value");
};

// Replaces groupByContainers; needs groupByField.
void groupByFunc(JpdBoardState &state, const GroupTexts &texts);

// A colour text: its first character dropped and "0xFF" put in front, read
// as hexadecimal ("#RRGGBB" → 0xFFRRGGBB, "FFFFF" → 0x00FFFFFF); none when
// that is no hexadecimal number.
std::optional<quint32> colourFromText(const QString &text);

// Whether dark text reads on the colour: (L + 0.05)² > 0.15, L the WCAG 2
// relative luminance of its red, green and blue.
bool isLightColour(quint32 argb);

} // namespace orvane::jpd_screen
