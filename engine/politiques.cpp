#include "engine/politiques.h"

#include <array>

#include "engine/politique_clook.h"
#include "engine/politique_cscan.h"
#include "engine/politique_fifo.h"
#include "engine/politique_look.h"
#include "engine/politique_pctp.h"
#include "engine/politique_pctr.h"
#include "engine/politique_scan.h"

namespace {

template <class T>
constexpr std::array table = {
    P_FIFO<T>, P_PCTR<T>, P_SCAN<T>, P_LOOK<T>, P_CSCAN<T>, P_CLOOK<T>, P_PCTP<T>,
};

} // namespace

template <class T> std::span<const politique_de<T>> D_POLITIQUES() {
    return table<T>;
}

template <class T> std::span<const politique_de<T>> D_POLITIQUESFIDELES() {
    return std::span<const politique_de<T>>(table<T>).first(3);
}

template <class T> const politique_de<T>* D_POLITIQUE(std::string_view nom) {
    const text::PolicyName* noms = text::find_policy_name(nom);
    if (!noms) return nullptr;
    for (const politique_de<T>& p : table<T>)
        if (p.noms == noms) return &p;
    return nullptr;
}

// The table serves both clocks: the program's 16-bit one and the wide one.
template std::span<const politique_de<int16_t>> D_POLITIQUES<int16_t>();
template std::span<const politique_de<int64_t>> D_POLITIQUES<int64_t>();
template std::span<const politique_de<int16_t>> D_POLITIQUESFIDELES<int16_t>();
template std::span<const politique_de<int64_t>> D_POLITIQUESFIDELES<int64_t>();
template const politique_de<int16_t>* D_POLITIQUE<int16_t>(std::string_view);
template const politique_de<int64_t>* D_POLITIQUE<int64_t>(std::string_view);
