import QtQuick
import QtQuick.Controls
import Orvane

// One labelled entry of the Tempo screens: a text editor, a checkbox, or a
// row that opens the date picker, the time picker, a static list or the
// work attribute's external list. It reports every change (changed, clear,
// editingComplete); the form keeps the value and passes it back as
// initialValue. With `secret` the editor masks what is typed (tokens).
Item {
    id: root
    objectName: "logTimeField"

    property string label
    property string externalUrl: ""
    property string attributeType: ""
    property string issueKey: ""
    property string hint
    property bool isRequired: false
    property var initialValue
    property bool isDate: false
    property bool isTime: false
    property var listValues: []
    property bool isTextInput: false
    property bool secret: false

    signal changed(var value)
    signal clear()
    signal editingComplete(string text)

    readonly property alias controller: controller
    readonly property alias editor: editor
    readonly property alias datePicker: datePicker
    readonly property alias timePicker: timePicker
    readonly property alias sheet: sheet
    readonly property bool ticked: checkbox.checked

    implicitWidth: 320
    implicitHeight: column.implicitHeight

    LogTimeFieldController {
        id: controller
        externalUrl: root.externalUrl
        attributeType: root.attributeType
        issueKey: root.issueKey
        initialValue: root.initialValue
        isDate: root.isDate
        isTime: root.isTime
        listValues: root.listValues || []
        isTextInput: root.isTextInput
        onValueEdited: value => root.changed(value)
        onCleared: root.clear()
        onExternalListReady: entries => {
            sheet.entries = entries.map(e => ({ text: String(e.value), entry: e }))
            sheet.external = true
            sheet.open()
        }
        // The editor follows a shown value that is text.
        onShownValueChanged: root.fillEditor()
    }

    function fillEditor() {
        const v = controller.shownValue
        if (typeof v === "string" && editor.text !== v)
            editor.text = v
    }
    Component.onCompleted: fillEditor()

    function tapRow() {
        const what = controller.tap()
        if (what === "date") {
            const now = AppClock.now()
            datePicker.initialYear = now.getFullYear()
            datePicker.initialMonth = now.getMonth() + 1
            datePicker.initialDay = now.getDate()
            datePicker.open()
        } else if (what === "time") {
            const now = AppClock.now()
            timePicker.initialHour = now.getHours()
            timePicker.initialMinute = now.getMinutes()
            timePicker.open()
        } else if (what === "static") {
            sheet.entries = controller.staticEntries.map((t, i) => ({ text: t, index: i }))
            sheet.external = false
            sheet.open()
        }
    }

    Column {
        id: column
        width: parent.width
        spacing: 10

        Row {
            spacing: 2
            Text {
                textFormat: Text.PlainText
                objectName: "logTimeFieldLabel"
                text: root.label
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.color(ColorKey.PrimaryColor)
            }
            Text {
                objectName: "logTimeFieldRequired"
                visible: root.isRequired
                text: "*"
                font.pixelSize: 14
                color: Theme.color(ColorKey.RedColor)
            }
        }

        CheckBox {
            id: checkbox
            objectName: "logTimeFieldCheckbox"
            visible: controller.kind === "checkbox"
            checked: false
            onToggled: controller.valueEdited(checked)
        }

        Rectangle {
            objectName: "logTimeFieldEditorBox"
            visible: controller.kind === "text"
            width: parent.width
            height: 44
            radius: 6
            color: "#F4F5F7"

            TextField {
                id: editor
                objectName: "logTimeFieldEditor"
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.right: clearButton.visible ? clearButton.left : parent.right
                anchors.verticalCenter: parent.verticalCenter
                placeholderText: root.hint
                placeholderTextColor: Theme.color(ColorKey.LightGrayText)
                color: Theme.color(ColorKey.LightGrayText)
                font.family: Theme.fontFamily
                font.pixelSize: 14
                echoMode: root.secret ? TextInput.Password : TextInput.Normal
                inputMethodHints: (controller.numeric ? Qt.ImhFormattedNumbersOnly : Qt.ImhNone)
                                  | (root.secret ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText : Qt.ImhNone)
                background: Item {}
                onTextEdited: controller.typed(text)
                onAccepted: root.editingComplete(text)
            }
            ToolButton {
                id: clearButton
                objectName: "logTimeFieldEditorClear"
                visible: editor.text.length > 0
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                text: "×"
                font.pixelSize: 18
                palette.buttonText: "grey"
                onClicked: {
                    editor.clear()
                    controller.clearValue()
                }
            }
        }

        Rectangle {
            TabStop.onActivated: root.tapRow()
            objectName: "logTimeFieldRow"
            visible: controller.kind === "picker"
            width: parent.width
            height: 44
            radius: 6
            color: "#F4F5F7"

            MouseArea {
                objectName: "logTimeFieldRowTap"
                anchors.fill: parent
                onClicked: root.tapRow()
            }
            Row {
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                CalendarIcon {
                    objectName: "logTimeFieldCalendar"
                    visible: root.isDate
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "logTimeFieldShown"
                    anchors.verticalCenter: parent.verticalCenter
                    text: controller.hasValue ? controller.shownText : root.hint
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    color: Theme.color(ColorKey.LightGrayText)
                }
            }
            KestronaSvgIcon {
                objectName: "logTimeFieldArrow"
                visible: !controller.hasValue
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                name: "selectFieldRightIcon"
            }
            ToolButton {
                objectName: "logTimeFieldRowClear"
                visible: controller.hasValue
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 32
                height: 32
                text: "×"
                font.pixelSize: 14
                palette.buttonText: "grey"
                onClicked: controller.clearValue()
            }
        }
    }

    DatePickerPopup {
        id: datePicker
        parent: Overlay.overlay
        firstDate: new Date(2000, 0, 1)
        lastDate: new Date(2101, 0, 1)
        onPicked: (year, month, day) => controller.pickDate(year, month, day)
    }

    TimePickerPopup {
        id: timePicker
        parent: Overlay.overlay
        onPicked: (hour, minute) => controller.pickTime(hour, minute)
    }

    // The list sheet: from the bottom over a dimmed backdrop that closes it.
    Popup {
        id: sheet
        objectName: "logTimeFieldSheet"
        parent: Overlay.overlay
        property var entries: []
        property bool external: false
        modal: true
        dim: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        x: 0
        width: parent ? parent.width : 0
        height: parent ? Math.min(Math.max(parent.height * 0.2, list.contentHeight + 50), parent.height * 0.9 - 50) : 0
        y: parent ? parent.height - height : 0
        padding: 0
        enter: Transition { NumberAnimation { property: "y"; from: sheet.parent.height; to: sheet.parent.height - sheet.height; duration: 300 } }
        background: Rectangle { color: "white"; radius: 16 }

        contentItem: Column {
            spacing: 0
            Item {
                width: parent.width
                height: 30
                Rectangle {
                    anchors.centerIn: parent
                    width: 40
                    height: 4
                    radius: 2
                    color: "#C1C7D0"
                }
            }
            AppListView {
                id: list
                objectName: "logTimeFieldSheetList"
                width: parent.width
                height: sheet.height - 30
                clip: true
                spacing: 10
                model: sheet.entries
                delegate: ItemDelegate {
                    // A tab stop, pressed by Enter and Space as a click does.
                    focusPolicy: Qt.StrongFocus
                    required property var modelData
                    required property int index
                    objectName: "logTimeFieldEntry_" + index
                    width: ListView.view.width
                    height: 40
                    text: modelData.text
                    font.pixelSize: 16
                    // The site's value: drawn as text, never as markup.
                    contentItem: Text {
                        text: parent.text
                        textFormat: Text.PlainText
                        font: parent.font
                        color: Theme.color(ColorKey.PrimaryText)
                        elide: Text.ElideRight
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: {
                        sheet.close()
                        if (sheet.external)
                            controller.pickExternal(modelData.entry)
                        else
                            controller.pickStatic(modelData.index)
                    }
                }
            }
        }
    }
}
