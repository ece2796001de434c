# Dialogs and short messages awaited by the state classes, shown by the root.
target_sources(app PRIVATE services/dialog_service.h services/dialog_service.cpp)
