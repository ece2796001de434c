// A StackView that shows a Navigator's pages and follows its pushes, pops and replacements.
import QtQuick
import QtQuick.Controls
import Vorbel

StackView {
    id: view

    required property Navigator navigator

    function show(route, operation) {
        route.attach(view.push(route.page, route.properties, operation))
    }

    Connections {
        target: view.navigator
        function onPushed(route) { view.show(route, StackView.PushTransition) }
        function onPopped() { view.pop() }
        function onReplaced(route) {
            route.attach(view.replace(null, route.page, route.properties, StackView.Immediate))
        }
        function onCleared() { view.clear(StackView.Immediate) }
    }

    Component.onCompleted: {
        const routes = navigator.routes()
        for (let i = 0; i < routes.length; ++i) show(routes[i], StackView.Immediate)
    }
}
