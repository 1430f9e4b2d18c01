# Sourced by the scripts that build or run the sanitized tree. Full allocation stacks let the
# known Qt leaks in tests/lsan.supp be matched by name.
export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0:detect_stack_use_after_return=1
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
