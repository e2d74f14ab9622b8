// Loops the compiler vectorises are built for the wider vectors too where
// the system picks a function's build at load time (ELF on x86-64), and the
// processor's own is taken.
#pragma once

#if defined(__x86_64__) && defined(__ELF__) && defined(__GNUC__)
#define VZ_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define VZ_VECTOR_CLONES
#endif
