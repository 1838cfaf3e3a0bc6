// Fuzzes the options' one number syntax and the quoting of tokens (text/) with any bytes.
// Besides the sanitizers: a text is in the syntax exactly when some reader takes it; a
// whole number read back from its plain decimal is the same; a whole number is a decimal
// of about the same value; every decimal read is finite; a quoted token stays within its
// bound and holds no control byte.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/number.h"
#include "text/token.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view t(reinterpret_cast<const char*>(data), size);
    using text::NumberRead;

    int64_t whole = 0;
    const NumberRead w = text::read_whole(t, whole);
    double decimal = 0;
    const NumberRead d = text::read_decimal(t, decimal);
    check((w == NumberRead::not_a_number) == !text::number_syntax(t));
    check((d == NumberRead::not_a_number) == !text::number_syntax(t));
    if (d == NumberRead::ok) check(std::isfinite(decimal));
    if (w == NumberRead::ok) {
        int64_t again = 0;
        check(text::read_whole(std::to_string(whole), again) == NumberRead::ok && again == whole);
        check(d == NumberRead::ok);
        const double exact = static_cast<double>(whole);
        check(std::fabs(decimal - exact) <= std::fabs(exact) * 1e-15);
    }
    int64_t tenths = 0;
    if (text::read_fixed(t, 1, tenths) == NumberRead::ok && w == NumberRead::ok)
        check(tenths / 10 == whole && tenths % 10 == 0);
    uint64_t count = 0;
    if (text::read_whole(t, count) == NumberRead::ok && w == NumberRead::ok && whole >= 0)
        check(count == static_cast<uint64_t>(whole));

    const std::string q = text::quoted(t);
    const std::string s = text::shortened(t);
    for (const std::string* shown : {&q, &s}) {
        check(shown->size() <= 80);
        for (const char c : *shown) {
            const auto u = static_cast<unsigned char>(c);
            check(u >= 0x20 && u != 0x7f);
        }
    }
    return 0;
}
