import QtQuick
import Orvane

// The panel the multi-choice editor opens: the search sheet and, at its
// bottom right, the "done" button that closes it. Every change has already
// reached the editor, so closing hands nothing back.
Item {
    id: panel
    objectName: "multiBoxSheetPanel"

    property MultiBoxSearchSheetController controller

    implicitWidth: sheet.implicitWidth
    implicitHeight: sheet.implicitHeight

    MultiBoxSearchBottomSheet {
        id: sheet
        width: parent.width
        height: parent.height
        controller: panel.controller
    }

    Text {
        TabStop.onActivated: panel.controller.close()
        objectName: "multiSheetDone"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        text: L.text("done", "DONE")
        textFormat: Text.PlainText
        font.family: "Montserrat"
        font.pixelSize: 15
        font.weight: 600
        color: Theme.color(ColorKey.AccentColor)
        TapHandler { onTapped: panel.controller.close() }
    }
}
