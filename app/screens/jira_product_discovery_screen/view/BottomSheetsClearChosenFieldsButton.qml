import QtQuick
import Orvane

// A pill-shaped text button ("Clear All").
Rectangle {
    TabStop.onActivated: button.tapped()
    id: button
    property alias text: label.text
    signal tapped()
    width: 120
    height: 40
    radius: 50
    color: Theme.color(ColorKey.IssueListCounter)
    Text {
        textFormat: Text.PlainText
        id: label
        anchors.centerIn: parent
        font.family: "Montserrat"
        font.weight: 500
        color: "#1B5494"
    }
    TapHandler { onTapped: button.tapped() }
}
