import QtQuick
import QtQuick.Controls
import Orvane

StackView {
    id: stack
    width: 320
    height: 240
    property string screenUrl: ""
    property int closeRequests: 0

    initialItem: Item {}

    Component {
        id: screenComponent
        WebViewScreen {
            url: stack.screenUrl
            title: "Help"
            isDocumentation: true
            onCloseRequested: stack.closeRequests++
        }
    }

    Component.onCompleted: push(screenComponent)
}
