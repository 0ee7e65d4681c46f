import QtQuick
import QtQuick.Controls
import Orvane

// Tells a service-desk customer that they are signed in as a customer and
// recommends the customer app. Three layouts: tablet portrait, tablet
// landscape (the screen's shorter side over 600) and phone, taken from the
// window's size, not the page's, and decided again whenever it changes; the
// margins and boxes are shares of the window's height too. Skip closes this
// page and the one beneath it.
Rectangle {
    id: screen
    objectName: "switchToHlvScreen"
    color: "white"

    readonly property real screenWidth: Window.width
    readonly property real screenHeight: Window.height
    readonly property bool tablet: Math.min(screenWidth, screenHeight) > 600
    readonly property bool landscape: screenWidth > screenHeight
    // "tabletPortrait", "tabletLandscape" or "phone"
    readonly property string layoutClass: !tablet ? "phone" : landscape ? "tabletLandscape" : "tabletPortrait"
    readonly property var sizes: ({
        tabletPortrait: { heading: 33, message: 22, button: 18, gapHeading: 40, gapMessage: 40, installW: 444, installH: 75,
                          textBox: 0.31, background: "bgTabletP.png", picture: "vlmToHlv2.png" },
        tabletLandscape: { heading: 33, message: 22, button: 18, gapHeading: 20, gapMessage: 25, installW: 380, installH: 60,
                           textBox: 0.35, background: "bgTabletL.png", picture: "vlmToHlv3.png" },
        phone: { heading: 22, message: 16, button: 14, gapHeading: 20, gapMessage: 25, installW: 289, installH: 40,
                 textBox: 0.32, background: "bg.png", picture: "vlmToHlv1.png" }
    })
    readonly property var current: sizes[layoutClass]
    readonly property color darkBlue: "#0B2E6F"

    Image {
        objectName: "hlvBackground"
        anchors.fill: parent
        anchors.topMargin: screen.screenHeight * 0.1
        source: PageElements.assetUrl("assets/vlm_hlv/" + screen.current.background)
        fillMode: Image.Stretch
    }

    Image {
        objectName: "hlvPicture"
        anchors.top: parent.top
        anchors.topMargin: screen.screenHeight * 0.1
        anchors.horizontalCenter: parent.horizontalCenter
        height: screen.screenHeight * 0.5
        width: parent.width
        source: PageElements.assetUrl("assets/vlm_hlv/" + screen.current.picture)
        fillMode: Image.PreserveAspectFit
    }

    Item {
        objectName: "hlvTextBox"
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        height: screen.screenHeight * screen.current.textBox

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width

            Text {
                objectName: "hlvHeading"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: L.text("loggedInAsCustomer", "You\u2019re logged in as a customer!")
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.weight: 700
                font.pixelSize: screen.current.heading
                color: screen.darkBlue
            }
            Item { width: 1; height: screen.current.gapHeading }
            Text {
                objectName: "hlvMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: L.text("switchToHLV", "Switch to Halvery for seamless request creation, efficient collaboration with agents, and instant push notifications.")
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: screen.current.message
                color: screen.darkBlue
            }
            Item { width: 1; height: screen.current.gapMessage }
            Button {
                id: install
                objectName: "hlvInstallNow"
                anchors.horizontalCenter: parent.horizontalCenter
                width: screen.current.installW
                height: screen.current.installH
                background: Rectangle { radius: 10; color: install.down ? Qt.darker(screen.darkBlue, 1.2) : screen.darkBlue }
                contentItem: Text {
                    text: L.text("installNow", "Install Now")
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.family: Theme.fontFamily
                    font.pixelSize: screen.current.button
                    color: "white"
                }
                onClicked: CommonFunctions.showToast(L.text("accessingTheStoresIssue", "Oops! We're Having Trouble Accessing the Store"))
            }
            Button {
                id: skip
                objectName: "hlvSkip"
                anchors.horizontalCenter: parent.horizontalCenter
                flat: true
                contentItem: Text {
                    text: L.text("skip", "Skip".toUpperCase())
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    font.family: Theme.fontFamily
                    font.pixelSize: screen.current.button
                    color: Theme.color(ColorKey.AccentColor)
                }
                onClicked: {
                    AppNavigator.popRoute(screen)
                    AppNavigator.pop()
                }
            }
        }
    }
}
