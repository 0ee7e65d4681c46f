import QtQuick
import QtQuick.Controls
import Orvane

// The save-filter sheet: the name field and "Save Filter". An empty name is
// refused with a toast and the sheet stays open.
Item {
    id: sheet
    objectName: "createFilterBottomSheet"
    implicitWidth: 600
    implicitHeight: column.implicitHeight + 24
    height: implicitHeight

    CreateFilterSheetController { id: controller }

    Column {
        id: column
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 12
        TextInputField {
            width: parent.width
            model: controller.field
        }
        Button {
            objectName: "createFilterSave"
            anchors.right: parent.right
            flat: true
            contentItem: Text {
                text: L.text("saveFilter", "Save Filter")
                font.family: Theme.fontFamily
                font.pixelSize: 15
                color: Theme.color(ColorKey.AccentColor)
            }
            onClicked: {
                const name = controller.takeName()
                if (name.length > 0)
                    AppNavigator.popRoute(sheet, name)
            }
        }
    }
}
