import QtQuick
import QtTest
import Orvane

Item {
    id: root
    width: 1280
    height: 720

    Component {
        id: navigatorView
        AppNavigatorView {
            anchors.fill: parent
            initialItem: Component { Rectangle { color: "white" } }
        }
    }
    Component {
        id: chooser
        Rectangle {
            objectName: "chooser"
            property string answer: "none"
            implicitHeight: 80
            color: "#E3F2FD"
            MouseArea {
                objectName: "chooserButton"
                anchors.fill: parent
                onClicked: AppNavigator.pop(parent.answer)
            }
        }
    }

    function find(item, name) {
        if (!item || !item.visible)
            return null
        if (item.objectName === name)
            return item
        for (let i = item.children.length - 1; i >= 0; --i) {
            const found = find(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    TestCase {
        id: testCase
        name: "NavigatorFromQml"
        when: windowShown

        function init() {
            createTemporaryObject(navigatorView, root)
            verify(AppNavigator.attached)
        }

        function test_aDialogOpenedFromQmlHandsBackThePoppedValue() {
            CommonFunctions.showDialogOrBottomsheet(chooser, { answer: "PROJ-3" }, "Pick",
                                                    { dialogMinHeight: 150, padding: 4 })
                .then(value => { testCase._result = value })
            tryVerify(() => find(root, "chooserButton") !== null)
            compare(find(root, "dialogTitle").text, "Pick")
            compare(find(root, "chooser").mapToItem(find(root, "dialogBox"), 0, 0).x, 4, "the given padding")
            mouseClick(find(root, "chooserButton"))
            tryCompare(testCase, "_result", "PROJ-3", 2000)
        }
        property var _result
        function test_pushedPagesAndAlertCallbacksFromQml() {
            let popped = "pending"
            AppNavigator.pushPage(Qt.resolvedUrl("../fixtures/qml/TestPage.qml"), { label: "from qml" })
                .then(value => { popped = value })
            tryVerify(() => find(root, "testPage") !== null)
            compare(AppNavigator.depth, 1)
            verify(AppNavigator.pop({ result: 204 }))
            tryVerify(() => popped !== "pending")
            compare(popped.result, 204)

            let confirmed = 0
            CommonFunctions.alertDialog("Delete", "Sure?", () => { confirmed++ }, "", undefined)
            tryVerify(() => find(root, "dialogSubmit") !== null)
            verify(find(root, "dialogCancel") === null, "an empty cancelText leaves the button out")
            mouseClick(find(root, "dialogSubmit"))
            compare(confirmed, 1)
            compare(AppNavigator.depth, 0)
        }
    }
}
