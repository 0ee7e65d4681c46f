import QtQuick
import Orvane

// A formula's value as plain text.
JpdFieldRow {
    id: row
    objectName: "jpdFormulaField"
    JpdText {
        objectName: "jpdFormulaText"
        height: 35
        width: row.valueWidth > 0 ? row.valueWidth : implicitWidth
        text: row.cell.text || ""
    }
}
