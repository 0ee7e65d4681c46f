import QtQuick
import QtQuick.Controls
import Orvane

// The shared boxed text input: a light grey rounded box around a borderless
// input in Montserrat 15. It starts at one line and grows up to `maxLines`,
// then scrolls; with `maxLines` 1 or `password` it is a single line, a
// password masked. `changed(text)` follows each edit of the user that leaves
// text, `emptyValue("")` one that leaves the input empty; a change of the
// controller made by code sends neither.
Item {
    id: root

    property TextEditingController textEditingController: null
    // The first text when no controller is given.
    property string bodyText: ""
    property string hintText: ""
    property int inputMethodHints: Qt.ImhNone
    property int maxLines: 5
    property bool readOnly: false
    property bool disableTextField: false
    property bool isFocused: false
    property bool password: false
    property real padding: 0
    property real leftMargin: 10
    property real rightMargin: 10
    property real topMargin: 0
    property real bottomMargin: 0
    property real borderRadius: 7
    property bool showElevation: false

    signal changed(string text)
    signal emptyValue(string text)

    readonly property string text: input.item ? input.item.text : ""
    readonly property Item inputItem: input.item
    readonly property bool singleLine: maxLines <= 1 || password
    readonly property real lineHeight: Math.ceil(metrics.height)
    readonly property real boxHeight: box.height

    implicitWidth: 200
    implicitHeight: box.height + topMargin + bottomMargin

    FontMetrics {
        id: metrics
        font.family: "Montserrat"
        font.pixelSize: 15
    }

    // The last text put in by code or taken from the user; what differs from
    // it is a new edit of the user.
    property string knownText: textEditingController ? textEditingController.text : bodyText

    // An edit of the user: the controller takes it, then the callers hear of it.
    function userEdited(text) {
        if (text === root.knownText)
            return
        root.knownText = text
        if (root.textEditingController)
            root.textEditingController.text = text
        if (text.length > 0)
            root.changed(text)
        else
            root.emptyValue("")
    }

    Rectangle {
        id: shadow
        visible: root.showElevation
        x: box.x
        y: box.y + 1
        width: box.width
        height: box.height
        radius: root.borderRadius
        color: "#33000000"
    }

    Rectangle {
        id: box
        objectName: "createTextInputBox"
        x: root.leftMargin
        y: root.topMargin
        width: Math.max(0, root.width - root.leftMargin - root.rightMargin)
        height: (input.item ? input.item.shownHeight : metrics.height) + 2 * root.padding + 16
        radius: root.borderRadius
        color: "#F4F5F7"
        clip: root.showElevation
        readonly property bool raised: root.showElevation

        Loader {
            id: input
            x: root.padding + 4
            y: root.padding + 8
            width: parent.width - 2 * root.padding - 8
            sourceComponent: root.singleLine ? singleLineInput : multiLineInput
        }
    }

    Connections {
        target: root.textEditingController
        function onTextChanged() {
            root.knownText = root.textEditingController.text
            if (input.item && input.item.text !== root.textEditingController.text)
                input.item.text = root.textEditingController.text
        }
    }

    Component {
        id: singleLineInput
        TextField {
            objectName: "createTextInputField"
            readonly property real shownHeight: root.lineHeight
            height: shownHeight
            padding: 0
            topPadding: 0
            bottomPadding: 0
            leftPadding: 0
            rightPadding: 0
            topInset: 0
            bottomInset: 0
            background: null
            text: root.knownText
            placeholderText: root.hintText
            placeholderTextColor: Theme.color(ColorKey.Hint)
            color: Theme.color(ColorKey.GrayText)
            font.family: "Montserrat"
            font.pixelSize: 15
            font.weight: 400
            echoMode: root.password ? TextInput.Password : TextInput.Normal
            inputMethodHints: root.inputMethodHints | (root.password ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText : 0)
            readOnly: root.readOnly
            enabled: !root.disableTextField
            verticalAlignment: TextInput.AlignVCenter
            onTextEdited: root.userEdited(text)
            Component.onCompleted: if (root.isFocused) forceActiveFocus()
        }
    }

    Component {
        id: multiLineInput
        Flickable {
            id: flick
            objectName: "createTextInputScroll"
            readonly property real fullHeight: Math.max(root.lineHeight, area.contentHeight)
            readonly property real shownHeight: Math.min(fullHeight, root.lineHeight * root.maxLines)
            property alias text: area.text
            height: shownHeight
            contentWidth: width
            contentHeight: fullHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            interactive: fullHeight > shownHeight
            ScrollBar.vertical: ScrollBar { policy: flick.interactive ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

            TextArea.flickable: TextArea {
                id: area
                objectName: "createTextInputField"
                padding: 0
                topPadding: 0
                bottomPadding: 0
                leftPadding: 0
                rightPadding: 0
                topInset: 0
                bottomInset: 0
                background: null
                text: root.knownText
                placeholderText: root.hintText
                placeholderTextColor: Theme.color(ColorKey.Hint)
                color: Theme.color(ColorKey.GrayText)
                font.family: "Montserrat"
                font.pixelSize: 15
                font.weight: 400
                wrapMode: TextEdit.Wrap
                inputMethodHints: root.inputMethodHints
                readOnly: root.readOnly
                enabled: !root.disableTextField
                // Code puts the controller's text in first; only what differs
                // from it afterwards is the user's.
                onTextChanged: root.userEdited(text)
                Component.onCompleted: if (root.isFocused) forceActiveFocus()
            }
        }
    }
}
