#pragma once

// Marks a function that each cycle of a running block passes through. Such functions are placed
// together, so that the first call after the task has slept finds their code in a few cache lines
// and pages rather than spread over the whole library.
#define VNDATA_HOT [[gnu::hot]]
