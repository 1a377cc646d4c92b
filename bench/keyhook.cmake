# Per-keystroke cost of the keyboard hook's matching, against a plain loop
# over the same entries.
add_executable(orvel_keystroke_match_bench ${CMAKE_CURRENT_LIST_DIR}/keystroke_match_bench.cpp)
target_link_libraries(orvel_keystroke_match_bench PRIVATE orvel_keystroke_matching benchmark::benchmark)
