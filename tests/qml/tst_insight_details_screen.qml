import QtQuick
import QtTest
import Orvane
import OrvaneTest

// The Insight object page's states against the fake Data Center site: the
// shimmer while loading, a row per attribute, the error view with its
// pull-to-refresh.
Item {
    id: root
    width: 420
    height: 800

    readonly property string object5: JSON.stringify({
        id: 5, objectKey: "ITSM-5", name: "Laptop 12",
        attributes: [
            { id: 1, objectTypeAttribute: { id: 141, name: "Name", defaultType: { id: 0, name: "Text" } },
              objectAttributeValues: [{ displayValue: "Laptop 12" }, { displayValue: "second" }] },
            { id: 2, objectTypeAttribute: { id: 142, name: "No kind" }, objectAttributeValues: [{ displayValue: "x" }] },
            { id: 3, objectTypeAttribute: { id: 143, name: "Bought", defaultType: { id: 4, name: "DATE" } },
              objectAttributeValues: [{ displayValue: "2024-03-01" }] }
        ]
    })

    Component {
        id: screenView
        InisghtDetailsScreen { width: 420; height: 800 }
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
        name: "InisghtDetailsScreen"
        when: windowShown

        function cleanup() { TempoFixtures.stop() }

        function test_loadingThenRows() {
            TempoFixtures.start(false)
            TempoFixtures.route("GET", "/rest/insight/1.0/object/ITSM-5", root.object5)
            const s = createTemporaryObject(screenView, root, { objectKey: "ITSM-5", second: "", third: "" })
            verify(s)
            compare(s.kind, "InsightDetailsScreenLoading")
            verify(find(s, "insightDetailsShimmer"))
            compare(find(s, "insightDetailsTitle").text, "ITSM-5")
            tryCompare(s, "kind", "InsightDetailsScreenLoaded", 5000)
            verify(!find(s, "insightDetailsShimmer"))
            const rows = find(s, "insightDetailsRows")
            verify(rows)
            compare(rows.count, 2) // the attribute without a value kind takes no row
            tryVerify(() => find(s, "dateChip_143") !== null)
            compare(find(s, "dateText_143").text, "3/1/2024")
            verify(!find(s, "insightDetailsError"))
        }

        function test_errorViewAndPullToRefresh() {
            TempoFixtures.start(false)
            // A refusal of rights: the view says there is no access.
            TempoFixtures.route("GET", "/rest/insight/1.0/object/ITSM-5", "{}", 403)
            const s = createTemporaryObject(screenView, root, { objectKey: "ITSM-5", second: "", third: "" })
            tryCompare(s, "kind", "InsightDetailsScreenError", 5000)
            const error = find(s, "insightDetailsError")
            verify(error)
            verify(!find(s, "insightDetailsRows"))
            tryVerify(() => find(s, "messageEntry") !== null)
            compare(find(s, "messageEntry").text, "You have no access to the details of this object")

            // The object becomes readable; a pull loads it again.
            TempoFixtures.start(false)
            TempoFixtures.route("GET", "/rest/insight/1.0/object/ITSM-5", root.object5)
            mouseDrag(error, error.width / 2, 40, 0, 300, Qt.LeftButton, Qt.NoModifier, 20)
            tryCompare(s, "kind", "InsightDetailsScreenLoaded", 5000)
            verify(find(s, "insightDetailsRows"))
        }
    }
}
