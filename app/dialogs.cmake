# Dialogs and short messages awaited by the state classes, shown by the root.
target_sources(app PRIVATE services/dialog_service.h services/dialog_service.cpp)
# The QML type registration includes each QML type's header by its file name.
target_include_directories(app PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/services)
