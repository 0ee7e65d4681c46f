import QtQuick
import Orvane

// The date and time in "MMM dd, yyyy h:mm a"; no tap.
JpdFieldRow {
    id: row
    objectName: "jpdDateField"
    JpdText {
        objectName: "jpdDateText"
        visible: text !== ""
        height: 35
        width: row.valueWidth > 0 ? row.valueWidth : implicitWidth
        text: row.cell.text || ""
    }
}
