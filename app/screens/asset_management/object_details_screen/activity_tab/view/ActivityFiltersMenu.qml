import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Orvane

// The body of the activity filter sheet: working copies of the two kinds,
// taken from the tab when the sheet opens. Done hands them to `onDone`; any
// other way of closing the sheet forgets them.
Rectangle {
    id: menu
    objectName: "activityFiltersMenu"

    property bool showComments: true
    property bool showHistory: false
    property var onDone: null // function(showComments, showHistory)

    function reset(comments, history) {
        showComments = comments
        showHistory = history
    }

    color: "white"
    implicitHeight: Math.max(Window.height * 0.2, column.implicitHeight + doneButton.height + 16)

    Column {
        id: column
        x: 12
        y: 4
        spacing: 2
        Repeater {
            model: [
                { key: "comments", fallback: "Comments", label: "Show Comments" },
                { key: "history", fallback: "History", label: "Show History" }
            ]
            Row {
                required property var modelData
                required property int index
                spacing: 4
                CheckBox {
                    objectName: "activityFilter_" + modelData.key
                    Accessible.name: modelData.label
                    checked: index === 0 ? menu.showComments : menu.showHistory
                    palette.highlight: Theme.color(ColorKey.AccentColor)
                    onToggled: {
                        if (index === 0)
                            menu.showComments = checked
                        else
                            menu.showHistory = checked
                        // The copy stays what the box shows, also after a reset.
                        checked = Qt.binding(() => index === 0 ? menu.showComments : menu.showHistory)
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: L.text(modelData.key, modelData.fallback)
                    textFormat: Text.PlainText
                    color: Theme.color(ColorKey.LightGrayText)
                    font.family: "MontserratMedium"
                    font.pixelSize: 15
                }
            }
        }
    }
    Button {
        id: doneButton
        objectName: "activityFiltersDone"
        flat: true
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        contentItem: Text {
            text: L.text("done", "Done")
            textFormat: Text.PlainText
            color: Theme.color(ColorKey.AccentColor)
            font.family: "MontserratMedium"
            font.pixelSize: 15
        }
        onClicked: if (typeof menu.onDone === "function") menu.onDone(menu.showComments, menu.showHistory)
    }
}
