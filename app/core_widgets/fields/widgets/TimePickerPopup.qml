import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// Hours (00 to 23) and minutes on two wheels. OK picks them; Cancel, Escape
// or a tap outside picks nothing.
Popup {
    id: root
    objectName: "timePicker"

    property int initialHour: 0
    property int initialMinute: 0
    property bool confirmed: false

    signal picked(int hour, int minute)
    signal cancelled()

    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    padding: 16
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle {
        radius: 12
        color: "white"
        border.color: "#DFE1E6"
    }

    onAboutToShow: {
        confirmed = false
        hours.currentIndex = initialHour
        minutes.currentIndex = initialMinute
    }
    onClosed: if (confirmed) picked(hours.currentIndex, minutes.currentIndex); else cancelled()

    function pad(n) { return n < 10 ? "0" + n : "" + n }

    contentItem: ColumnLayout {
        spacing: 8
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            Tumbler {
                id: hours
                objectName: "timePickerHours"
                model: 24
                visibleItemCount: 5
                delegate: Label {
                    textFormat: Text.PlainText
                    required property int index
                    text: root.pad(index)
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.family: "Montserrat"
                    font.pixelSize: 18
                    opacity: 1.0 - Math.abs(Tumbler.displacement) / (hours.visibleItemCount / 2)
                }
            }
            Label { text: ":"; font.pixelSize: 18 }
            Tumbler {
                id: minutes
                objectName: "timePickerMinutes"
                model: 60
                visibleItemCount: 5
                delegate: Label {
                    textFormat: Text.PlainText
                    required property int index
                    text: root.pad(index)
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.family: "Montserrat"
                    font.pixelSize: 18
                    opacity: 1.0 - Math.abs(Tumbler.displacement) / (minutes.visibleItemCount / 2)
                }
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Button {
                objectName: "timePickerCancel"
                flat: true
                text: L.text("cancel", "Cancel")
                onClicked: root.close()
            }
            Button {
                objectName: "timePickerOk"
                flat: true
                text: L.text("ok", "OK")
                onClicked: { root.confirmed = true; root.close() }
            }
        }
    }
}
