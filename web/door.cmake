# The lab page's door into the modelled disk (lab_modelled.cpp) and the French of both
# doors' refusals (faults.cpp), without the emscripten glue: linked into the page's module
# (web/CMakeLists.txt) and, in the native build, into the door's tests.
add_library(simdisque_lab_door STATIC ${CMAKE_CURRENT_LIST_DIR}/lab_modelled.cpp
                                      ${CMAKE_CURRENT_LIST_DIR}/faults.cpp)
target_include_directories(simdisque_lab_door PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(simdisque_lab_door PUBLIC simdisque_modelled)
