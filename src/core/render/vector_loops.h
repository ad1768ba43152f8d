#pragma once

// Marks a pixel loop that is built twice on x86-64, for the baseline and for AVX2, the build
// chosen once at start by what the processor has. Besides being twice as wide, the AVX2 build's
// instructions clear the upper halves of the vector registers that glibc's AVX-512 memcpy and
// memset leave set; the baseline's SSE instructions keep them and run far slower after those.
// Both builds compute the same integers, so pictures do not depend on the processor.
// GLYFANA_BASELINE_LOOPS builds the baseline alone, so that tests can check it on any processor.
#if defined(GLYFANA_BASELINE_LOOPS)
#define GLYFANA_VECTOR_LOOP
#elif defined(__x86_64__) && defined(__ELF__) && (defined(__GNUC__) || defined(__clang__))
#define GLYFANA_VECTOR_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define GLYFANA_VECTOR_LOOP
#endif
