#pragma once

// Inlining decided by hand on the paths the batch takes millions of times: the rare way of a fast
// path kept out of line (so that the fast path neither carries its code nor saves the registers it
// needs), and a small step forced into its caller. Other compilers inline as they see fit.

#if defined(__GNUC__)
#define ZENTORRA_OUT_OF_LINE [[gnu::noinline]]
// Out of line and laid out away from the hot code: a way taken by few inputs.
#define ZENTORRA_COLD [[gnu::noinline, gnu::cold]]
#define ZENTORRA_IN_LINE [[gnu::always_inline]] inline
#else
#define ZENTORRA_OUT_OF_LINE
#define ZENTORRA_COLD
#define ZENTORRA_IN_LINE inline
#endif
