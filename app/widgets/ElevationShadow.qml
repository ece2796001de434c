// The Material style's elevation shadow, drawn straight under its source item. The style draws it (for
// buttons and bars) through two layers, each a texture the size of the item and a 100-pixel margin,
// allocated and filled on the first frame: on a software renderer that frame then holds the interface.
// It stands in the source's parent, under the source; turn the source's own layer off.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material.impl

Item {
    id: shadow

    required property Item source
    property int elevation: 0
    // The source spans its parent's width: the shadow does not round around its ends.
    property bool fullWidth: false

    // The style's three shadows (offset, blur, spread) for each elevation up to 8.
    readonly property var _levels: [
        [[0, 0, 0], [0, 0, 0], [0, 0, 0]],
        [[1, 3, 0], [1, 1, 0], [2, 1, -1]],
        [[1, 5, 0], [2, 2, 0], [3, 1, -2]],
        [[1, 8, 0], [3, 4, 0], [3, 3, -2]],
        [[2, 4, -1], [4, 5, 0], [1, 10, 0]],
        [[3, 5, -1], [5, 8, 0], [1, 14, 0]],
        [[3, 5, -1], [6, 10, 0], [1, 18, 0]],
        [[4, 5, -2], [7, 10, 1], [2, 16, 1]],
        [[5, 5, -3], [8, 10, 1], [3, 14, 2]]
    ]
    readonly property var _level: _levels[Math.max(0, Math.min(elevation, _levels.length - 1))]
    readonly property list<real> _alphas: [0.2, 0.14, 0.12]

    parent: source.parent
    x: source.x
    y: source.y
    width: source.width
    height: source.height
    z: source.z - 1
    visible: source.visible && elevation > 0

    Repeater {
        model: 3
        BoxShadow {
            required property int index
            offsetY: shadow._level[index][0]
            blurRadius: shadow._level[index][1]
            spreadRadius: shadow._level[index][2]
            color: Qt.rgba(0, 0, 0, shadow._alphas[index])
            fullWidth: shadow.fullWidth
            source: shadow.source
        }
    }
}
