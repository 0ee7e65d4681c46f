import QtQuick
import QtQuick.Controls
import Orvane

// The worklogs of one day; a card opens the log-time form to edit it, an
// empty day offers Log Time and Plan Time.
Rectangle {
    id: screen
    objectName: "submitTempoTimesheetsWorklogs"
    color: "white"
    implicitWidth: 640
    implicitHeight: 720

    property string day: ""
    property var worklogs: []
    property bool worklogsGiven: false
    readonly property DayWorklogsController controller: ownController

    DayWorklogsController { id: ownController }
    Component.onCompleted: controller.setUp(day, worklogs || [], worklogsGiven)

    function openLogTime(props) {
        AppNavigator.pushPage(TempoHomePages.screen("log_time/view/LogTempoTimeScreen.qml"), props).then(() => controller.getData())
    }

    WorkLogBar {
        id: bar
        width: parent.width
        title: screen.day
        showBack: true
        onBack: () => AppNavigator.popRoute(screen)
    }

    TempoUnavailableView {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: controller.error
        actionText: "Install Now"
        onReload: controller.getData()
    }

    Column {
        objectName: "dayWorklogsLoading"
        visible: controller.loading && !controller.error
        anchors.top: bar.bottom
        anchors.topMargin: 12
        x: 16
        width: parent.width - 32
        spacing: 10
        Repeater {
            model: 6
            Rectangle { width: parent.width; height: 56; radius: 4; color: Theme.color(ColorKey.ShadowGrey); opacity: 0.6 }
        }
    }

    Column {
        objectName: "dayWorklogsEmpty"
        visible: !controller.loading && !controller.error && controller.cards.length === 0
        anchors.top: bar.bottom
        anchors.topMargin: 24
        width: parent.width
        spacing: 10
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 230; height: 230
            sourceSize: Qt.size(230, 230)
            source: PageElements.assetUrl("assets/Icons/tempo_empty_state.svg")
        }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: L.text("noTimeLogsFoundTitle", "No Time Logs Found"); font.bold: true; font.pixelSize: 18; color: Theme.color(ColorKey.GrayText) }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: L.text("noTimeLogsFoundSubtitle", "Log your first time entry to get started"); color: Theme.color(ColorKey.LightGrayText) }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            Text {
                TabStop.onActivated: screen.openLogTime({ date: screen.day })
                objectName: "dayWorklogsLogTime"
                text: L.text("logTime", "Log Time"); color: Theme.color(ColorKey.AccentColor)
                MouseArea { anchors.fill: parent; onClicked: screen.openLogTime({ date: screen.day }) }
            }
            Text { text: " " + L.text("or", "or") + " "; color: Theme.color(ColorKey.GrayText) }
            Text {
                TabStop.onActivated: AppNavigator.pushPage(TempoHomePages.screen("plan_time/view/PlanTempoTimeScreen.qml"), { date: screen.day })
                objectName: "dayWorklogsPlanTime"
                text: L.text("planTime", "Plan Time"); color: Theme.color(ColorKey.AccentColor)
                MouseArea { anchors.fill: parent; onClicked: AppNavigator.pushPage(TempoHomePages.screen("plan_time/view/PlanTempoTimeScreen.qml"), { date: screen.day }) }
            }
        }
    }

    AppListView {
        id: list
        objectName: "dayWorklogsList"
        visible: !controller.loading && !controller.error && controller.cards.length > 0
        anchors.top: bar.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        x: 16
        width: parent.width - 32
        spacing: 10
        clip: true
        model: controller.cards
        onDragEnded: if (contentY < -60) controller.getData()
        delegate: WorkLogWidget {
            required property var modelData
            required property int index
            objectName: "dayWorklog_" + index
            width: list.width
            entry: modelData
            onTapped: screen.openLogTime({ workLog: modelData.item })
        }
    }
}
