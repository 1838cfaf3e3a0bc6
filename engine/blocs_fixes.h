// A store of records in blocks that never move, numbered from 0 by 32-bit numbers: it
// grows a block at a time, with no copy of what it holds and no spare beyond the last
// block, and a record's address stays valid while the store lives. Used by the pending
// index only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

template <class E> struct blocs_fixes {
    static constexpr uint32_t par_bloc = 4096;
    std::vector<std::unique_ptr<E[]>> blocs;
    uint32_t nombre = 0; // records made, numbered 0..nombre-1

    E& operator[](uint32_t i) { return blocs[i / par_bloc][i % par_bloc]; }
    const E& operator[](uint32_t i) const { return blocs[i / par_bloc][i % par_bloc]; }
    // A new record, as E{} makes it.
    uint32_t ajouter() {
        if (nombre % par_bloc == 0) blocs.push_back(std::make_unique<E[]>(par_bloc));
        return nombre++;
    }
};
