// The natural logarithm the modelled disk's random draws go through, computed by our own
// code so that a seed names the same doubles in every build: the desktop's C library and the
// page's (WebAssembly) give different last bits for some arguments, and even one C library
// may pick another variant by the processor it finds.
//
// The function gives, for every argument, the double that GNU libc 2.36's log gives on an
// x86-64 processor with fused multiply-add (its FMA build, the one chosen on the machines the
// committed outputs were made on), so that the figures written before it came are unchanged.
// It follows the method that libc's log documents (Arm's optimized-routines log, in
// sysdeps/ieee754/dbl-64/e_log.c): a 128-entry table of 1/c and log(c) around the argument's
// mantissa, a degree-5 polynomial for log1p of the small rest, and an 11-term polynomial with
// a split square near 1; every step rounded where libc's FMA build rounds it, the fused ones
// through std::fma, which is exact on every platform.
#pragma once

namespace model {

// log(x) for x > 0, +0 for 1, -inf for 0, NaN for x < 0 or NaN, +inf for +inf.
double logarithm(double x);

} // namespace model
