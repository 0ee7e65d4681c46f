import QtQuick
import QtQuick.Controls
import Orvane

// Changing a filter's name, description and JQL. "Edit" closes the page with
// the three values when the name and the JQL are set; going back sends nothing.
Rectangle {
    id: page
    objectName: "editFilterScreen"

    property string filterId

    color: Theme.color(ColorKey.Background)

    EditFilterController {
        id: controller
        filterId: page.filterId
    }
    Component.onCompleted: {
        AnalyticsManager.logEvent("editFilterPage")
        controller.loadData()
    }

    Item {
        id: appBar
        width: parent.width
        height: 56
        ToolButton {
            objectName: "editFilterBack"
            x: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 40; height: 40
            contentItem: Text {
                text: "\u2190"; font.pixelSize: 22
                horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                color: Theme.color(ColorKey.PrimaryText)
            }
            onClicked: AppNavigator.popRoute(page)
        }
        Text {
            x: 52
            anchors.verticalCenter: parent.verticalCenter
            text: L.text("editCurrentFilter", "Edit Current Filter")
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: Theme.color(ColorKey.PrimaryText)
        }
        Button {
            objectName: "editFilterSubmit"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            flat: true
            text: L.text("edit", "Edit")
            onClicked: {
                const edits = controller.takeEdits()
                if (edits.name !== undefined)
                    AppNavigator.popRoute(page, edits)
            }
        }
    }

    BusyIndicator {
        objectName: "editFilterLoading"
        anchors.centerIn: parent
        visible: controller.loading
        running: visible
    }

    Flickable {
        id: form
        objectName: "editFilterForm"
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: !controller.loading
        contentHeight: fields.height + 32
        clip: true
        onDragEnded: if (contentY < -60) controller.loadData()
        Column {
            id: fields
            x: 16
            y: 16
            width: form.width - 32
            spacing: 4
            TextInputField { width: parent.width; model: controller.nameField }
            TextInputField { width: parent.width; model: controller.descriptionField }
            TextInputField { width: parent.width; model: controller.jqlField }
        }
    }
}
