# Sourced by the scripts that build or run the sanitized tree.
# ASAN_OPTIONS holds what every run of the sanitized tree needs, the program on a real display
# included. Slow unwinding at each allocation (fast_unwind_on_malloc=0) is left out of it: under
# Mesa's software renderer the slow unwinder re-enters libgcc's unwind lock from inside llvmpipe's
# generated code, and the program locks up for good as soon as the guide's web view draws.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1
# The headless runs (the build's own tools, the core and GUI tests on the offscreen platform,
# which draw no OpenGL) take full allocation stacks, so that the known Qt leaks in
# tests/lsan.supp are matched by name: Qt is built without frame pointers.
headless_asan_options=$ASAN_OPTIONS:fast_unwind_on_malloc=0
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
