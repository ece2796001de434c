target_sources(app PRIVATE holder_scope.h holder_scope.cpp)
