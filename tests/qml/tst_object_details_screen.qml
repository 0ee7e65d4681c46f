import QtQuick
import QtTest
import Orvane
import OrvaneTest

// The Assets object page against a fake Cloud site: the filter button only
// on the Activity tab and its badge, the filter sheet's Done and dismissal,
// paging at half the timeline's extent, the scroll-down button at 200, a
// comment sent and refused; the connected-issue row's sizes and lozenge.
Item {
    id: suite
    width: 420
    height: 500

    Component {
        id: screenComponent
        ObjectDetailsScreen {
            anchors.fill: parent
            workspaceId: "ws-1"
            schemaJson: '{"id": "6"}'
            objectJson: AssetsObjectFixtures.objectJson()
        }
    }
    Component {
        id: rowComponent
        LinkSubTasksRow {
            width: 400
            row: ({ key: "ITSM-1", title: "Replace the dock", picture: "https://site.example/type/xsmall/1.png",
                    lozengeText: "In Progress", lozengeColorKey: "SecondStatusCategoryBackground", id: "10010" })
        }
    }

    TestCase {
        name: "ObjectDetailsScreen"
        when: windowShown

        function save(item, name) {
            const png = AssetsObjectFixtures.pngPath(name)
            if (png.length)
                grabImage(item).save(png + ".png")
        }

        function openActivity(refuse) {
            AssetsObjectFixtures.start(!!refuse)
            const screen = createTemporaryObject(screenComponent, suite)
            tryVerify(() => screen.activityBloc.state.kind === "ObjectActivityLoaded", 15000)
            compare(findChild(screen, "objectDetailsFilter").visible, false)
            mouseClick(findChild(screen, "objectDetailsTab_1"))
            tryVerify(() => findChild(screen, "objectActivityTab") !== null, 5000)
            return screen
        }

        function test_filterButtonBadgeAndSheet() {
            const screen = openActivity()
            const filter = findChild(screen, "objectDetailsFilter")
            verify(filter.visible)
            tryVerify(() => filter.width > 0 && filter.x + filter.width <= findChild(screen, "objectDetailsEdit").x, 2000)
            compare(findChild(screen, "objectDetailsFilterBadge").visible, true)
            compare(findChild(screen, "objectDetailsFilterCount").text, "1")
            const tab = findChild(screen, "objectActivityTab")
            tryVerify(() => tab.rows.length === 10, 5000)

            // Both kinds off: badge 2, the empty view, the panel still there.
            mouseClick(filter)
            const sheet = tab.filterSheet
            tryCompare(sheet, "position", 0.4, 2000)
            save(screen, "object_activity_filter_sheet")
            mouseClick(findChild(sheet, "activityFilter_comments"))
            compare(findChild(sheet, "activityFilter_comments").checked, false)
            mouseClick(findChild(sheet, "activityFiltersDone"))
            tryCompare(sheet, "visible", false, 2000)
            compare(screen.hiddenActivityKinds, 2)
            compare(findChild(screen, "objectDetailsFilterCount").text, "2")
            tryVerify(() => findChild(tab, "objectActivityEmpty").visible, 2000)
            compare(findChild(tab, "objectActivityMessage").text, "No activities")
            verify(findChild(tab, "objectActivityCommentPanel").visible)

            // Both on: the plain icon.
            mouseClick(filter)
            tryCompare(sheet, "position", 0.4, 2000)
            compare(findChild(sheet, "activityFilter_comments").checked, false)
            mouseClick(findChild(sheet, "activityFilter_comments"))
            mouseClick(findChild(sheet, "activityFilter_history"))
            mouseClick(findChild(sheet, "activityFiltersDone"))
            tryCompare(sheet, "visible", false, 2000)
            compare(screen.hiddenActivityKinds, 0)
            compare(findChild(screen, "objectDetailsFilterBadge").visible, false)
            tryVerify(() => tab.rows.length === 20, 2000)

            // Dismissed after a change: nothing changes, and the next opening
            // starts from what was applied.
            mouseClick(filter)
            tryCompare(sheet, "position", 0.4, 2000)
            mouseClick(findChild(sheet, "activityFilter_history"))
            mouseClick(findChild(sheet, "slidingSheetBackdrop"), 200, 20)
            tryCompare(sheet, "visible", false, 2000)
            compare(screen.hiddenActivityKinds, 0)
            compare(tab.showHistory, true)
            compare(tab.rows.length, 20)
            mouseClick(filter)
            tryCompare(sheet, "position", 0.4, 2000)
            compare(findChild(sheet, "activityFilter_history").checked, true)
            mouseClick(findChild(sheet, "slidingSheetBackdrop"), 200, 20)
            tryCompare(sheet, "visible", false, 2000)

            // Back on Details the button goes.
            mouseClick(findChild(screen, "objectDetailsTab_0"))
            compare(filter.visible, false)
        }

        function test_pagingAtHalfAndTheScrollDownButtonAt200() {
            const screen = openActivity()
            const tab = findChild(screen, "objectActivityTab")
            const list = tab.timeline
            tryVerify(() => list.visible && list.maxExtent > 400, 5000)
            let asked = 0
            tab.fetchMoreRequested.connect(() => asked += 1)

            list.cacheBuffer = 100000
            list.forceLayout()
            // Every entry built and measured (on a loaded machine the list
            // builds them over several frames): its height holds still.
            let still = 0
            for (let height = -1, turn = 0; still < 3 && turn < 100; ++turn) {
                still = list.contentHeight === height ? still + 1 : 0
                height = list.contentHeight
                wait(50)
            }
            verify(still >= 3, "the list keeps measuring its entries")
            list.contentY = list.bottomY - 199
            compare(tab.showScrollDown, false)
            list.contentY = list.bottomY - 200
            compare(tab.showScrollDown, true)
            // The list measures its entries as they come into view: let it
            // settle one pixel short of half, then move that pixel.
            list.contentY = list.bottomY - (list.maxExtent / 2 - 1)
            wait(100)
            list.contentY = list.bottomY - (list.maxExtent / 2 - 1)
            wait(100)
            compare(asked, 0)
            list.contentY = list.bottomY - list.maxExtent / 2
            tryVerify(() => asked >= 1, 2000)
            tryVerify(() => AssetsObjectFixtures.activityStarts().indexOf("20") >= 0, 10000)
            tryCompare(tab, "loadingMore", false, 10000)

            // The button brings the first entry back into view.
            wait(100)
            list.contentY = list.bottomY - 300
            wait(100)
            list.contentY = list.bottomY - 300
            const button = findChild(tab, "objectActivityScrollDown")
            tryCompare(button, "opacity", 1, 2000)
            mouseClick(button)
            tryVerify(() => Math.abs(list.offset) < 1, 3000)
            tryCompare(tab, "showScrollDown", false, 2000)
            const first = findChild(list, "activityRow_c0")
            verify(first)
            const y = first.mapToItem(list, 0, 0).y
            verify(y >= 0 && y + first.height <= list.height, "first entry in view at " + y)
        }

        function test_aCommentSentAndARefusedOne() {
            const screen = openActivity()
            const tab = findChild(screen, "objectActivityTab")
            const field = tab.commentField
            mouseClick(findChild(tab, "objectActivityCommentPanel"), 100, 10)
            tryCompare(tab, "panelState", "expanded", 2000)
            verify(field.activeFocus)
            field.text = "Moved to rack 4."
            save(screen, "object_activity_comment_panel")
            mouseClick(findChild(tab, "objectActivitySend"))
            tryCompare(tab, "panelState", "collapsed", 2000)
            tryVerify(() => tab.rows.length === 11 && tab.rows[0].id === "501", 10000)
            compare(field.text, "")
            compare(AssetsObjectFixtures.commentPosts(), 1)

            AssetsObjectFixtures.start(true)
            let failure = ""
            tab.controller.commentFailed.connect(m => failure = m)
            field.text = "Keep me"
            tab.send()
            tryVerify(() => failure === "The comment could not be added. a\nb", 10000)
            compare(tab.controller.sending, false)
            compare(field.text, "Keep me")
            compare(tab.rows.length, 11)
        }
        function test_rowSizesAndTheUnbrokenLozenge() {
            const row = createTemporaryObject(rowComponent, suite)
            row.shortestSide = 600
            compare(findChild(row, "linkRowPicture").width, 20)
            compare(findChild(row, "linkRowTitle").font.pixelSize, 12)
            row.shortestSide = 601
            compare(findChild(row, "linkRowPicture").width, 30)
            compare(findChild(row, "linkRowTitle").font.pixelSize, 14)
            compare(findChild(row, "linkRowLozengeText").text, "In\u00a0Progress")
            verify(row.pictureUrl.indexOf("xxxlarge") >= 0 && row.pictureUrl.indexOf("xsmall") < 0)
        }
    }
}
