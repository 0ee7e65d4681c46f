import QtQuick
import Orvane

// The votes' value as plain text.
JpdFieldRow {
    id: row
    objectName: "jpdVotesField"
    JpdText {
        objectName: "jpdVotesText"
        height: 35
        width: row.valueWidth > 0 ? row.valueWidth : implicitWidth
        text: row.cell.text || ""
    }
}
