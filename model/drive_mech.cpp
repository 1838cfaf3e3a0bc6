#include "model/drive_mech.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace model {

namespace {

bool slips_shift_angles(Sparing s) {
    // Where the spares lie in every cylinder or track, a slip pushes the following tracks'
    // first blocks on by a sector; elsewhere the skews alone place them.
    return s == Sparing::sectors_per_cylinder || s == Sparing::sectors_per_cylinder_end ||
           s == Sparing::sectors_per_cylinder_front ||
           s == Sparing::sectors_per_cylinder_front_more || s == Sparing::sectors_per_track;
}

// Slips that move the blocks on to the disk's end rather than into the cylinder's spares.
bool slips_to_end(Sparing s) {
    return s == Sparing::sectors_per_cylinder_end ||
           s == Sparing::sectors_per_cylinder_front_more || s == Sparing::sectors_at_disk_end;
}

// The slips at or after `from` (sorted, in `slips`) that a block x sectors past `base` steps
// over: walking them in order, each at or before the block's place so far pushes it on by
// one. The k-th from `from` is stepped over while slip − base − k <= x, which rises with k.
uint64_t slipped_before(const std::vector<uint64_t>& slips, uint64_t from, uint64_t base,
                        uint64_t x) {
    const auto lo = std::lower_bound(slips.begin(), slips.end(), from);
    size_t a = 0, b = static_cast<size_t>(slips.end() - lo);
    while (a < b) {
        const size_t mid = (a + b) / 2;
        if (lo[static_cast<std::ptrdiff_t>(mid)] - base - mid <= x)
            a = mid + 1;
        else
            b = mid;
    }
    return a;
}

// Bits of a value beyond those a bucket index of `buckets` holds.
unsigned bucket_shift(uint64_t largest, uint64_t buckets) {
    unsigned shift = 0;
    while (shift < 64 && (largest >> shift) >= buckets)
        ++shift;
    return shift;
}

// The blocks a zone maps, or -1 when its spares leave it none.
int64_t zone_lbns(const Zone& z, uint32_t surfaces, Sparing sparing, uint32_t range) {
    const int64_t cyls = int64_t{z.last_cylinder} - z.first_cylinder + 1;
    const int64_t tracks = cyls * surfaces;
    const int64_t spt = z.blocks_per_track;
    const auto spares = static_cast<int64_t>(z.spares);
    const auto slips = static_cast<int64_t>(z.slips.size());
    int64_t n = tracks * spt - static_cast<int64_t>(z.empty_front);
    switch (sparing) {
    case Sparing::none:
        break;
    case Sparing::tracks_per_zone:
        n -= spares * spt;
        break;
    case Sparing::sectors_per_track:
        n -= spares * tracks;
        break;
    case Sparing::sectors_at_disk_end:
        n -= slips;
        break;
    case Sparing::sectors_per_zone:
        n -= spares;
        break;
    case Sparing::sectors_per_zone_more:
        n -= spares + slips;
        break;
    case Sparing::sectors_per_cylinder:
    case Sparing::sectors_per_cylinder_front:
        n -= spares * cyls;
        break;
    case Sparing::sectors_per_cylinder_end:
    case Sparing::sectors_per_cylinder_front_more:
        n -= spares * cyls + slips;
        break;
    case Sparing::sectors_per_range:
        n -= spares * (cyls / std::max<uint32_t>(range, 1));
        break;
    }
    return n;
}

} // namespace

void Layout::Slips::index(const std::vector<uint64_t>& v, std::vector<size_t>& starts,
                          unsigned& shift) {
    // About one value a bucket: a bucket for each, rounded up to a power of two (two at
    // least, so that the shift stays below 64).
    starts.clear();
    if (v.empty()) return;
    uint64_t buckets = 2;
    while (buckets < v.size())
        buckets *= 2;
    shift = bucket_shift(v.back(), buckets);
    starts.resize(static_cast<size_t>(buckets) + 1);
    size_t i = 0;
    for (uint64_t b = 0; b <= buckets; ++b) {
        while (i < v.size() && (v[i] >> shift) < b)
            ++i;
        starts[static_cast<size_t>(b)] = i;
    }
}

size_t Layout::Slips::search(const std::vector<uint64_t>& v, const std::vector<size_t>& starts,
                             unsigned shift, uint64_t x, bool past) {
    // The first value at or past x (`past`: past x) lies within x's bucket or is the first
    // of the buckets after it.
    if (v.empty()) return 0;
    const uint64_t b = x >> shift;
    if (b + 1 >= starts.size()) return v.size();
    size_t lo = starts[static_cast<size_t>(b)];
    const size_t hi = starts[static_cast<size_t>(b) + 1];
    const auto p = v.begin();
    if (hi - lo > 8)
        return static_cast<size_t>(
            (past ? std::upper_bound(p + lo, p + hi, x) : std::lower_bound(p + lo, p + hi, x)) - p);
    while (lo < hi && (past ? v[lo] <= x : v[lo] < x))
        ++lo;
    return lo;
}

void Layout::Slips::make() {
    std::sort(at.begin(), at.end());
    distinct = std::adjacent_find(at.begin(), at.end()) == at.end();
    steps.clear();
    if (distinct)
        for (size_t k = 0; k < at.size(); ++k)
            steps.push_back(at[k] - k);
    index(at, at_starts_, at_shift_);
    index(steps, steps_starts_, steps_shift_);
}

uint64_t Layout::Slips::next_after(uint64_t p) const {
    const size_t k = search(at, at_starts_, at_shift_, p, true);
    return k == at.size() ? std::numeric_limits<uint64_t>::max() : at[k];
}

uint64_t Layout::Slips::before(uint64_t from, uint64_t base, uint64_t x) const {
    if (at.empty()) return 0;
    if (!distinct) return slipped_before(at, from, base, x);
    // Distinct slips from the L-th on, the first at or after `from`: the k-th of them is
    // stepped over while at[L + k] − base − k <= x, that is while steps[L + k], at[L + k]
    // less L + k, is at most x + base − L (not negative, since the L slips before `from`
    // are distinct and below it). steps does not fall, so those are the ones before the
    // first past that bound.
    const size_t first = from == 0 ? 0 : lower_bound(from);
    const size_t n = search(steps, steps_starts_, steps_shift_, x + base - first, true);
    return n > first ? n - first : 0;
}

Layout::Layout(const Drive& drive)
    : mapping_(drive.mapping), sparing_(drive.sparing), range_(std::max(drive.sparing_range, 1u)),
      surfaces_(drive.surfaces), by_surfaces_(drive.surfaces) {
    zone_by_cylinder_.assign(drive.cylinders, std::numeric_limits<uint32_t>::max());
    for (size_t i = 0; i < drive.zones.size(); ++i) {
        const Zone& z = drive.zones[i];
        ZoneMap m;
        m.first = z.first_cylinder;
        m.last = z.last_cylinder;
        m.spt = z.blocks_per_track;
        m.first_lbn = blocks_;
        const int64_t n = zone_lbns(z, surfaces_, sparing_, range_);
        m.lbns = n > 0 ? static_cast<uint64_t>(n) : 0;
        m.empty = z.empty_front;
        m.spares = z.spares;
        m.by_spt = Divisor(m.spt);
        {
            const uint64_t spc = uint64_t{m.spt} * surfaces_;
            uint64_t spares = m.spares;
            switch (sparing_) {
            case Sparing::sectors_per_track:
                m.unit = m.spt;
                break;
            case Sparing::sectors_per_range:
                m.unit = spc * range_;
                break;
            case Sparing::sectors_at_disk_end:
                m.unit = spc;
                spares = 0;
                break;
            default:
                m.unit = spc;
                break;
            }
            if (m.unit > spares) m.by_logical = Divisor(m.unit - spares);
            // The blocks a cylinder holds where no slip is: its sectors less the spares
            // the scheme puts in each track, cylinder or range (those at the zone's or the
            // disk's end come after every cylinder's blocks).
            uint64_t per_cylinder = spc;
            if (sparing_ == Sparing::sectors_per_track)
                per_cylinder = (m.spt - std::min(m.spares, m.spt)) * uint64_t{surfaces_};
            else if (sparing_ == Sparing::sectors_per_range)
                per_cylinder = (m.unit - std::min<uint64_t>(spares, m.unit)) / range_;
            else if (m.unit == spc && sparing_ != Sparing::none &&
                     sparing_ != Sparing::tracks_per_zone &&
                     sparing_ != Sparing::sectors_per_zone &&
                     sparing_ != Sparing::sectors_per_zone_more)
                per_cylinder = spc - std::min<uint64_t>(spares, spc);
            m.by_cylinder_blocks = Divisor(std::max<uint64_t>(per_cylinder, 1));
            tracks_ += (uint64_t{m.last} - m.first + 1) * surfaces_;
        }
        m.offset = z.first_block_offset;
        m.track_skew = z.track_skew;
        m.cyl_skew = z.cylinder_skew;
        m.slips.at = z.slips;
        m.slips.make();
        runs_on_ = runs_on_ && m.slips.distinct;
        {
            // The largest sum angle() makes, bounded far below 2^53 (a bound worked out in
            // doubles, which may round: hence the margin).
            const double cyls = drive.cylinders - 1.0 - m.first;
            const double heads = surfaces_ - 1.0;
            const double most =
                std::fabs(m.offset) + (heads + heads * cyls) * std::fabs(m.track_skew) +
                cyls * std::fabs(m.cyl_skew) + static_cast<double>(m.slips.at.size()) + m.spt;
            const auto whole = [](double v) { return v == std::floor(v); };
            m.whole = whole(m.offset) && whole(m.track_skew) && whole(m.cyl_skew) && most < 0x1p50;
            if (m.whole) {
                m.whole_offset = static_cast<int64_t>(m.offset);
                m.whole_track_skew = static_cast<int64_t>(m.track_skew);
                m.whole_cyl_skew = static_cast<int64_t>(m.cyl_skew);
            }
        }
        if (slips_to_end(sparing_)) {
            // The slips among the sectors that hold blocks, counted over those sectors alone.
            const uint64_t spc = uint64_t{m.spt} * surfaces_;
            const uint64_t spares = sparing_ == Sparing::sectors_at_disk_end ? 0 : m.spares;
            const uint64_t lead = sparing_ == Sparing::sectors_per_cylinder_front_more ? spares : 0;
            for (uint64_t s : m.slips.at) {
                const uint64_t w = s % spc;
                if (w >= lead && w < lead + spc - spares)
                    m.usable_slips.at.push_back(s / spc * (spc - spares) + w - lead);
            }
            m.usable_slips.make();
        }
        m.defects = z.defects;
        std::sort(m.defects.begin(), m.defects.end());
        blocks_ += m.lbns;
        zone_blocks_.push_back(m.lbns);
        zone_ends_.push_back(blocks_);
        for (uint32_t c = z.first_cylinder; c <= z.last_cylinder && c < drive.cylinders; ++c)
            zone_by_cylinder_[c] = static_cast<uint32_t>(i);
        zones_.push_back(std::move(m));
    }
    // A cylinder between two zones belongs to the one before it (it maps no block).
    uint32_t last = 0;
    for (uint32_t& z : zone_by_cylinder_) {
        if (z == std::numeric_limits<uint32_t>::max()) z = last;
        last = z;
    }
}

const Layout::ZoneMap& Layout::zone_of(uint32_t cylinder) const {
    return zones_[zone_by_cylinder_[cylinder]];
}

const Layout::ZoneMap& Layout::zone_of_lbn(uint64_t lbn) const {
    // The block's zone is the first that ends past it: for a drive's few zones, the count of
    // those that end at or before it, which has no branch to mispredict (a zone mapping
    // nothing ends where the one before it does, and is counted with it).
    if (zones_.size() <= 32) {
        size_t k = 0;
        for (const uint64_t end : zone_ends_)
            k += end <= lbn;
        return zones_[k];
    }
    // Among more zones, a binary search over their first blocks.
    size_t lo = 0, hi = zones_.size();
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        if (zones_[mid].first_lbn <= lbn)
            lo = mid;
        else
            hi = mid;
    }
    // Skip zones that map nothing.
    while (lo + 1 < zones_.size() && lbn >= zones_[lo].first_lbn + zones_[lo].lbns)
        ++lo;
    return zones_[lo];
}

uint32_t Layout::surface(const ZoneMap& z, uint32_t cylinder, uint32_t track_in_cyl) const {
    const bool reversed = (mapping_ == Mapping::serpentine && (cylinder - z.first) % 2 == 1) ||
                          (mapping_ == Mapping::serpentine_disk && cylinder % 2 == 1);
    return reversed ? surfaces_ - 1 - track_in_cyl : track_in_cyl;
}

Stretch Layout::locate(uint64_t lbn) const {
    const ZoneMap& z = zone_of_lbn(lbn);
    Stretch st;
    if (!cylinder_first_.empty() && locate_whole(z, lbn, st)) return st;
    return locate_in(z, lbn);
}

bool Layout::locate_whole(const ZoneMap& z, uint64_t lbn, Stretch& st) const {
    // The cylinder from the blocks a cylinder holds, then steps to the one whose blocks
    // hold lbn: slips put a block a few cylinders at most from where that would.
    uint64_t c = z.first + z.by_cylinder_blocks.quotient(lbn - z.first_lbn + z.empty);
    if (c > z.last) c = z.last;
    for (int step = 0; step < 16; ++step) {
        const auto i = static_cast<size_t>(c);
        const uint64_t first = cylinder_first_[i];
        if (lbn < first) {
            if (c == z.first) return false;
            --c;
            continue;
        }
        if (lbn - first < uint64_t{whole_tracks_[i]} * z.spt) {
            const uint64_t track = z.by_spt.quotient(lbn - first); // in the cylinder's order
            const auto cylinder = static_cast<uint32_t>(c);
            st.place = {cylinder, surface(z, cylinder, static_cast<uint32_t>(track)),
                        static_cast<uint32_t>(lbn - first - track * z.spt)};
            st.blocks = z.spt - st.place.sector;
            return true;
        }
        // On this cylinder past its whole tracks, or on one after it.
        if (c == z.last || lbn < cylinder_first_[i + 1]) return false;
        ++c;
    }
    return false;
}

void Layout::index_cylinders() {
    if (!cylinder_first_.empty() || !runs_on_ || zone_by_cylinder_.size() > (1u << 20)) return;
    const size_t n = zone_by_cylinder_.size();
    std::vector<uint64_t> first(n, no_block);
    std::vector<uint32_t> whole(n, 0);
    std::vector<uint8_t> twice(n, 0);
    for (const ZoneMap& z : zones_) {
        // A cylinder's whole tracks: from its track 0 in the mapping's order, those that
        // come one after another, each a stretch of the track's sectors from its sector 0.
        bool following = false;
        uint32_t cylinder = 0, next = 0;
        for (uint64_t lbn = z.first_lbn; lbn < z.first_lbn + z.lbns;) {
            const Stretch st = locate_in(z, lbn);
            const Place& p = st.place;
            const bool full = p.sector == 0 && st.blocks == z.spt && p.cylinder >= z.first &&
                              p.cylinder <= z.last;
            if (full && following && p.cylinder == cylinder && next < surfaces_ &&
                surface(z, cylinder, next) == p.head &&
                lbn == first[cylinder] + uint64_t{next} * z.spt) {
                whole[cylinder] = ++next;
            } else if (full && surface(z, p.cylinder, 0) == p.head &&
                       first[p.cylinder] == no_block) {
                following = true;
                cylinder = p.cylinder;
                next = 1;
                whole[cylinder] = 1;
            } else {
                following = false;
                if (full && surface(z, p.cylinder, 0) == p.head) twice[p.cylinder] = 1;
            }
            first[p.cylinder] = std::min(first[p.cylinder], lbn);
            lbn += st.blocks;
        }
    }
    // A cylinder whose track 0 is found twice (which a drive's layout never gives) is left
    // to the rules.
    for (size_t c = 0; c < n; ++c)
        if (twice[c]) whole[c] = 0;
    cylinder_first_ = std::move(first);
    whole_tracks_ = std::move(whole);
}

Stretch Layout::locate_in(const ZoneMap& z, uint64_t lbn) const {
    const uint64_t spt = z.spt;
    const uint64_t spc = spt * surfaces_;
    const uint64_t x = lbn - z.first_lbn + z.empty; // counted over the zone's sectors
    const uint64_t left_in_zone = z.first_lbn + z.lbns - lbn;
    uint64_t pos = 0;   // the physical sector from the zone's start
    uint64_t run = spt; // logical blocks on consecutive sectors from pos, at most
    const auto next_slip_after = [&](uint64_t p) { return z.slips.next_after(p); };
    // Spares at the end of every unit of `unit` sectors (a track, a range of cylinders), the
    // slips within it pushing the unit's blocks on.
    const auto spared_units = [&](uint64_t unit) {
        const uint64_t logical = unit - z.spares; // the unit's blocks
        const uint64_t q = z.by_logical.quotient(x);
        const uint64_t first = q * unit;
        const uint64_t r = x - q * logical;
        pos = first + r + z.slips.before(first, first, r);
        run = std::min(logical - r, next_slip_after(pos) - pos);
    };
    switch (sparing_) {
    case Sparing::none:
        pos = x;
        break;
    case Sparing::tracks_per_zone: {
        // Slips and defects name whole tracks.
        const uint64_t whole_tracks = z.by_spt.quotient(x);
        uint64_t track = whole_tracks + z.slips.before(0, 0, whole_tracks);
        // The defects are sorted: the first for this track, by search.
        const auto it = std::lower_bound(z.defects.begin(), z.defects.end(),
                                         std::pair<uint64_t, uint64_t>{track, 0});
        if (it != z.defects.end() && it->first == track) track = it->second;
        pos = track * spt + (x - whole_tracks * spt);
        break;
    }
    case Sparing::sectors_per_track:
        spared_units(spt);
        break;
    case Sparing::sectors_per_range:
        spared_units(spc * range_);
        break;
    case Sparing::sectors_per_zone:
    case Sparing::sectors_per_zone_more: {
        uint64_t r = x;
        r += z.slips.before(0, 0, r);
        pos = r;
        run = next_slip_after(pos) - pos;
        break;
    }
    default: { // spares in every cylinder, or at the disk's end
        const bool front = sparing_ == Sparing::sectors_per_cylinder_front ||
                           sparing_ == Sparing::sectors_per_cylinder_front_more;
        const uint64_t spares = sparing_ == Sparing::sectors_at_disk_end ? 0 : z.spares;
        const uint64_t lpc = spc - spares;
        const uint64_t lead = front ? spares : 0; // the spares before a cylinder's blocks
        if (slips_to_end(sparing_)) {
            // The blocks run on over the cylinders' usable sectors, each slip among them
            // pushing every block after it on by one, towards the disk's end.
            const uint64_t p = x + z.usable_slips.before(0, 0, x);
            const uint64_t cyl = z.by_logical.quotient(p);
            pos = cyl * spc + lead + (p - cyl * lpc);
            run = lpc - (p - cyl * lpc);
            const uint64_t next = z.usable_slips.next_after(p);
            if (next != std::numeric_limits<uint64_t>::max()) run = std::min(run, next - p);
        } else {
            // A cylinder's slips take its spares.
            const uint64_t cyl = z.by_logical.quotient(x);
            const uint64_t first = cyl * spc + lead;
            const uint64_t r = x - cyl * lpc;
            pos = first + r + z.slips.before(first, first, r);
            run = std::min(lpc - r, next_slip_after(pos) - pos);
        }
        break;
    }
    }
    if (!z.defects.empty() && sparing_ != Sparing::tracks_per_zone) {
        // A remapped sector is a stretch of its own; the stretch before it stops short.
        const auto it = std::lower_bound(z.defects.begin(), z.defects.end(),
                                         std::pair<uint64_t, uint64_t>{pos, 0});
        if (it != z.defects.end() && it->first == pos && it->second != pos) {
            pos = it->second;
            run = 1;
        } else if (it != z.defects.end() && it->first > pos) {
            run = std::min(run, it->first - pos);
        }
    }
    Stretch st;
    const uint64_t track = z.by_spt.quotient(pos);
    const uint64_t cyl = by_surfaces_.quotient(track);
    st.place.cylinder = static_cast<uint32_t>(z.first + cyl);
    st.place.head = surface(z, st.place.cylinder, static_cast<uint32_t>(track - cyl * surfaces_));
    st.place.sector = static_cast<uint32_t>(pos - track * spt);
    run = std::min({run, spt - st.place.sector, left_in_zone});
    st.blocks = static_cast<uint32_t>(std::max<uint64_t>(run, 1));
    return st;
}

double Layout::angle(const Place& p) const {
    const ZoneMap& z = zone_of(p.cylinder);
    const uint64_t cyl = p.cylinder - z.first;
    const uint64_t head = surface(z, p.cylinder, p.head); // the track's place in its cylinder
    // (A place off the zone's tracks, before its first cylinder or past its surfaces, which
    // holds no block, is left to the doubles.)
    const bool in_zone = p.cylinder >= z.first && p.head < surfaces_;
    const uint64_t track_switches = head + (uint64_t{surfaces_} - 1) * cyl;
    uint64_t slipped = 0;
    if (slips_shift_angles(sparing_)) {
        uint64_t tracks = cyl * surfaces_;
        if (sparing_ == Sparing::sectors_per_track) tracks += head;
        const uint64_t cutoff = tracks * z.spt;
        slipped = z.slips.lower_bound(cutoff);
    }
    if (z.whole && in_zone) {
        // Every term and sum below is a whole number under 2^50 sectors, which the doubles
        // of the rule after this hold exactly, their floor of a / s being the whole
        // quotient: the remainder in integers is the same double.
        const auto s = static_cast<int64_t>(z.spt);
        const int64_t a =
            z.whole_offset + static_cast<int64_t>(track_switches) * z.whole_track_skew +
            static_cast<int64_t>(cyl) * z.whole_cyl_skew + static_cast<int64_t>(slipped) + p.sector;
        if (a >= 0) {
            const auto u = static_cast<uint64_t>(a);
            return static_cast<double>(u - z.by_spt.quotient(u) * z.spt);
        }
        const int64_t r = a % s;
        return static_cast<double>(r < 0 ? r + s : r);
    }
    const double switches = static_cast<double>(track_switches);
    double a = z.offset + switches * z.track_skew + static_cast<double>(cyl) * z.cyl_skew;
    if (slips_shift_angles(sparing_)) a += static_cast<double>(slipped);
    a += p.sector;
    const double s = z.spt;
    a -= std::floor(a / s) * s; // cheaper than fmod, and exact enough for these sizes
    if (a < 0) a += s;
    return a < s ? a : 0;
}

uint64_t mapped_blocks(const Drive& drive) {
    uint64_t n = 0;
    for (const Zone& z : drive.zones) {
        const int64_t k = zone_lbns(z, drive.surfaces, drive.sparing, drive.sparing_range);
        if (k > 0) n += static_cast<uint64_t>(k);
    }
    return n;
}

double seek_ms(const Drive& drive, uint64_t cylinders) {
    if (cylinders == 0) return 0;
    const DriveSeek& k = drive.seek;
    const double d = static_cast<double>(cylinders);
    switch (k.kind) {
    case DriveSeek::Kind::extracted: {
        const auto& t = k.table;
        if (t.empty()) return k.single_cylinder_ms.value_or(0);
        // Before the table's first point: from the single-cylinder time at 1 (or from none
        // at 0) up to it.
        if (cylinders < t.front().first) {
            const double d0 = k.single_cylinder_ms ? 1 : 0;
            const double t0 = k.single_cylinder_ms.value_or(0);
            if (cylinders == 1 && k.single_cylinder_ms) return t0;
            return t0 + (d - d0) * (t.front().second - t0) / (t.front().first - d0);
        }
        const auto it = std::lower_bound(
            t.begin(), t.end(), cylinders,
            [](const std::pair<uint32_t, double>& p, uint64_t c) { return p.first < c; });
        if (it != t.end() && it->first == cylinders) return it->second;
        if (t.size() == 1) return t.front().second;
        // Between two points, or past the last: the line through the two around it (the
        // last two).
        const auto hi = it == t.end() ? std::prev(t.end()) : it;
        const auto lo = std::prev(hi);
        return lo->second + (d - lo->first) * (hi->second - lo->second) / (hi->first - lo->first);
    }
    case DriveSeek::Kind::hpl:
    case DriveSeek::Kind::hplplus10: {
        const auto& v = k.hpl;
        if (k.kind == DriveSeek::Kind::hplplus10 && cylinders <= 10)
            return k.first_ten[static_cast<size_t>(cylinders - 1)];
        if (cylinders == 1 && v[5] != -1) return v[5];
        if (d < v[0]) return v[1] + v[2] * std::sqrt(d);
        return v[3] + v[4] * d;
    }
    case DriveSeek::Kind::linear: {
        // Through the single-cylinder time at 1, the average at a third of the cylinders and
        // the full strobe at the last.
        const double one = k.single_cylinder_ms.value_or(0);
        const double n = drive.cylinders;
        const double third = std::max(n / 3, 2.0), full = std::max(n - 1, third + 1);
        if (d <= third) return one + (d - 1) / (third - 1) * (k.average_ms - one);
        return k.average_ms + (d - third) / (full - third) * (k.full_strobe_ms - k.average_ms);
    }
    case DriveSeek::Kind::curve: {
        const double one = k.single_cylinder_ms.value_or(0);
        const double n = drive.cylinders;
        const double a =
            (-10 * one + 15 * k.average_ms - 5 * k.full_strobe_ms) / (3 * std::sqrt(n));
        const double b = (7 * one - 15 * k.average_ms + 8 * k.full_strobe_ms) / (3 * n);
        return a * std::sqrt(d - 1) + b * (d - 1) + one;
    }
    case DriveSeek::Kind::constant:
        return k.constant_ms;
    case DriveSeek::Kind::formula:
        return k.formula.time_ms(cylinders);
    }
    return 0;
}

Mechanics::Mechanics(const Drive& drive)
    : drive_(drive), layout_(drive), revolution_(60000 / drive.rpm) {
    for (const Zone& z : drive.zones)
        sector_ms_.push_back(revolution_ / z.blocks_per_track);
    if (drive.cylinders <= (1u << 19)) {
        seeks_.resize(drive.cylinders);
        for (uint32_t d = 0; d < drive.cylinders; ++d)
            seeks_[d] = model::seek_ms(drive, d);
    }
}

double Mechanics::seek_ms(uint64_t cylinders) const {
    return cylinders < seeks_.size() ? seeks_[static_cast<size_t>(cylinders)]
                                     : model::seek_ms(drive_, cylinders);
}

double Mechanics::reposition_ms(uint32_t from_cyl, uint32_t from_head, uint32_t to_cyl,
                                uint32_t to_head, bool write) const {
    const uint32_t d = from_cyl > to_cyl ? from_cyl - to_cyl : to_cyl - from_cyl;
    double t = seek_ms(d);
    if (from_head != to_head) t = std::max(t, drive_.head_switch_ms);
    if (t != 0 && write) t = std::max(0.0, t + drive_.write_settle_ms);
    return t;
}

double Mechanics::wait_ms(uint32_t spt, double angle, double t_ms) const {
    return wait_on(spt, revolution_ / spt, angle, t_ms);
}

double Mechanics::wait_on(uint32_t spt, double sector_ms, double angle, double t_ms) const {
    const double s = spt;
    // The turn's fraction under the head, in sectors (fmod of a large ratio is slow).
    // (Of a time of 0 ms or more below 2^52 turns, the floor is the whole part.)
    const double turns = t_ms / revolution_;
    const double whole = turns >= 0 && turns < 0x1p52
                             ? static_cast<double>(static_cast<int64_t>(turns))
                             : std::floor(turns);
    double p = (turns - whole) * s;
    if (p < 0) p += s;
    if (!(p < s)) p = 0;
    // r is never −0 (a difference of equal numbers is +0), so adding 0 leaves it as it is:
    // a choice of the addend in place of a branch taken half the time.
    double r = angle - p;
    r += r < 0 ? s : 0.0;
    if (r > s - 1e-6) r = 0;
    return r * sector_ms;
}

Mechanics::Piece Mechanics::step(uint64_t lbn, uint64_t left, bool first, double& t_ms,
                                 uint32_t& cyl, uint32_t& head, const Stretch* at) const {
    const Stretch st = at ? *at : layout_.locate(lbn);
    const auto n = static_cast<uint32_t>(std::min<uint64_t>(st.blocks, left));
    const Place& p = st.place;
    const size_t zone = layout_.zone_at(p.cylinder);
    const uint32_t spt = drive_.zones[zone].blocks_per_track;
    const double sector_ms = sector_ms_[zone];
    if (first || p.cylinder != cyl || p.head != head)
        t_ms += reposition_ms(cyl, head, p.cylinder, p.head, false);
    switch (drive_.access) {
    case AccessTime::track_switch_plus_rotation:
        t_ms += wait_on(spt, sector_ms, layout_.angle(p), t_ms);
        break;
    case AccessTime::average_rotation:
        if (first) t_ms += revolution_ / 2;
        break;
    case AccessTime::constant:
        break;
    }
    const Piece piece{lbn, n, t_ms, sector_ms, p.cylinder, p.head};
    t_ms += n * sector_ms;
    cyl = p.cylinder;
    head = p.head;
    return piece;
}

Mechanics::Access Mechanics::access(uint64_t lbn, uint32_t count, double t_ms, uint32_t cyl,
                                    uint32_t head, bool write, std::vector<double>* marks,
                                    bool immediate, std::vector<Piece>* pieces,
                                    const Stretch* first_stretch) const {
    Access a;
    if (marks) marks->clear();
    if (pieces) pieces->clear();
    double now = t_ms;
    uint32_t left = count;
    bool first = true;
    while (left > 0) {
        const Stretch st = first && first_stretch ? *first_stretch : layout_.locate(lbn);
        const uint32_t n = std::min(st.blocks, left);
        const Place& p = st.place;
        const size_t zone = layout_.zone_at(p.cylinder);
        const uint32_t spt = drive_.zones[zone].blocks_per_track;
        const double sector_ms = sector_ms_[zone];
        if (first || p.cylinder != cyl || p.head != head) {
            const double move = reposition_ms(cyl, head, p.cylinder, p.head, write);
            if (first) {
                a.seek_ms = move;
                a.seek_cylinders = cyl > p.cylinder ? cyl - p.cylinder : p.cylinder - cyl;
                a.first_cylinder = p.cylinder;
                a.first_head = p.head;
                a.first_sector = p.sector;
            } else if (p.cylinder != cyl) {
                ++a.cylinder_switches;
            } else {
                ++a.track_switches;
            }
            now += move;
        }
        double wait = 0;
        switch (drive_.access) {
        case AccessTime::track_switch_plus_rotation:
            wait = wait_on(spt, sector_ms, layout_.angle(p), now);
            break;
        case AccessTime::average_rotation:
            wait = first ? revolution_ / 2 : 0;
            break;
        case AccessTime::constant:
            wait = 0;
            break;
        }
        // Zero latency: the head lands within the part, u sectors past its first; from the
        // next sector's start j it reads to the part's end, passes the rest of the track and
        // reads the part's first j sectors.
        // (Worked out only for such an access.)
        const bool zero_latency =
            immediate && wait > 0 && drive_.access == AccessTime::track_switch_plus_rotation;
        const double u = zero_latency ? static_cast<double>(spt) - wait / sector_ms : 0;
        const auto j = zero_latency ? static_cast<uint32_t>(std::ceil(u - 1e-9)) : 0;
        if (zero_latency && j < n) {
            const double start = now + (j - u) * sector_ms;
            if (first) {
                a.latency_ms = (j - u) * sector_ms;
                a.first_ms = start;
            }
            if (marks)
                for (uint32_t k = 0; k < n; ++k)
                    marks->push_back(k >= j ? start + (k - j + 1) * sector_ms
                                            : start + (spt - j + k + 1) * sector_ms);
            now = start + spt * sector_ms;
        } else {
            now += wait;
            if (first) {
                a.latency_ms = wait;
                a.first_ms = now;
            }
            if (marks) {
                const size_t at = marks->size();
                marks->resize(at + n);
                for (uint32_t i = 1; i <= n; ++i)
                    (*marks)[at + i - 1] = now + i * sector_ms;
            }
            if (pieces) pieces->push_back({lbn, n, now, sector_ms, p.cylinder, p.head});
            now += n * sector_ms;
        }
        cyl = p.cylinder;
        head = p.head;
        lbn += n;
        left -= n;
        first = false;
        // The blocks of a stretch lie on consecutive sectors, each one's stretch running to
        // the same end.
        if (left == 0 && n < st.blocks && layout_.stretches_run_on())
            a.after = {{p.cylinder, p.head, p.sector + n}, st.blocks - n};
    }
    a.end_ms = now;
    a.end_cylinder = cyl;
    a.end_head = head;
    return a;
}

} // namespace model
