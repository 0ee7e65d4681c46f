import QtQuick
import Orvane

JpdFieldRow {
    id: row
    objectName: "jpdIssueKeyField"
    JpdText {
        objectName: "jpdIssueKeyText"
        height: 35
        width: row.valueWidth > 0 ? row.valueWidth : implicitWidth
        text: row.cell.text || ""
    }
}
