// RESERVE: a store of small fixed-size records (a list's cells) taken and given back one
// at a time and released all at once. The records come from blocks that double in size up
// to a bound, so that a short list costs one small block and a long one a few hundred
// allocations, where a record a call to malloc cost that call and its overhead each; a
// record given back is the next one taken. A record never moves while it is taken, so
// pointers to it stay good. A store is used by one thread at a time, as the list that
// owns it is.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

template <class E> class reserve_de {
    static_assert(std::is_trivially_copyable_v<E> && std::is_trivially_destructible_v<E>);

  public:
    reserve_de() = default;
    reserve_de(const reserve_de&) = delete;
    reserve_de& operator=(const reserve_de&) = delete;

    // A record, its contents unset.
    E* prendre() {
        ++prises_;
        if (libres_) {
            place* p = libres_;
            libres_ = p->libre;
            return &p->e;
        }
        if (restantes_ == 0) nouveau_bloc();
        --restantes_;
        return &(suivante_++)->e;
    }

    // Gives back a record taken from this store; it must not be used again.
    void rendre(E* e) {
        place* p = reinterpret_cast<place*>(e);
        p->libre = libres_;
        libres_ = p;
        // With every record back, only the first block is kept: a list that empties
        // gives back the memory of its longest length, and one that keeps going from
        // empty to a few records allocates nothing.
        if (--prises_ == 0) vider();
    }

    // Records taken and not given back.
    size_t prises() const { return prises_; }

  private:
    union place {
        E e;
        place* libre; // while the record is given back: the next one given back
    };

    static constexpr size_t premier_bloc = 8;
    // 8192 records: a block of a few hundred kilobytes at most.
    static constexpr size_t plus_grand_bloc = size_t{1} << 13;

    void nouveau_bloc() {
        const size_t n =
            blocs_.empty() ? premier_bloc : std::min(plus_grand_bloc, taille_dernier_ * 2);
        // Not value-initialised: a record's contents are the taker's to set.
        blocs_.emplace_back(new place[n]);
        taille_dernier_ = n;
        suivante_ = blocs_.back().get();
        restantes_ = n;
    }

    void vider() {
        blocs_.resize(1);
        libres_ = nullptr;
        taille_dernier_ = premier_bloc;
        suivante_ = blocs_.front().get();
        restantes_ = premier_bloc;
    }

    std::vector<std::unique_ptr<place[]>> blocs_;
    place* libres_ = nullptr;   // the records given back, the last first
    place* suivante_ = nullptr; // the next never-taken record of the last block
    size_t restantes_ = 0;      // never-taken records left in the last block
    size_t taille_dernier_ = 0;
    size_t prises_ = 0;
};
