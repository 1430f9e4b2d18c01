# The memorization schedule: every page scheduled again after a grade, and today's due list read
# from a store of 604 memorized pages and 20,000 grades.
nurvelo_add_benchmark(bench_hifz ${CMAKE_CURRENT_LIST_DIR}/bench_hifz.cpp)
