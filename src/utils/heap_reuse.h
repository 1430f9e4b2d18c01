#pragma once

// Asks the C library to keep memory the program frees for its next allocations instead of
// handing it back to the system at once. A search result list of thousands of highlighted rows
// is tens of megabytes, freed when the next search replaces it; given back and taken again, each
// of its pages costs a fresh page fault, which on a virtual machine made up most of the time of a
// broad search. Call once at start, before any thread starts.
void keep_freed_heap_for_reuse();
