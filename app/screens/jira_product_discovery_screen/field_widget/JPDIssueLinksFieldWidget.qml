import QtQuick
import Orvane

JpdFieldRow {
    id: row
    objectName: "jpdIssueLinksField"
    JpdText {
        objectName: "jpdIssueLinksText"
        height: 35
        width: row.valueWidth > 0 ? row.valueWidth : implicitWidth
        text: row.cell.text || "0"
    }
}
