import QtQuick
import Orvane

// The card options of an idea: one row that archives the idea, or restores
// it in a view of archived ideas. A tap closes with {archive: true/false}.
Item {
    id: sheet
    objectName: "jpdCardOptionsSheet"
    property bool containsArchived: false
    width: parent ? parent.width : 300
    height: 70

    Row {
        objectName: containsArchived ? "jpdRestoreIdea" : "jpdArchiveIdea"
        anchors.centerIn: parent
        spacing: 8
        Item {
            width: 40; height: 40
            Text {
                anchors.centerIn: parent
                text: sheet.containsArchived ? "\u21BB" : "\u{1F5C3}"
                font.pixelSize: 22
                color: Theme.color(ColorKey.PrimaryColor)
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: sheet.containsArchived ? L.text("restoreIdea", "Restore idea") : L.text("archiveIdea", "Archive idea")
            font.family: "Montserrat"
            font.pixelSize: 15
            font.weight: 500
            color: Theme.color(ColorKey.GrayText)
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: AppNavigator.popRoute(sheet, { archive: !sheet.containsArchived })
    }
}
