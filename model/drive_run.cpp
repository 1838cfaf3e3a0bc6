#include "model/drive_run.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "model/drive_mech.h"
#include "model/number.h"
#include "model/run_loop.h"

namespace model {

namespace {

bool finite_at_least(double v, double least) {
    return std::isfinite(v) && v >= least;
}

// A distance at which the drive's seek curve gives less than 0 ms, if any: a table falling
// past its last point (continued through its last two), or HPL or Lee's figures that dip
// below 0. Each curve is monotone between the distances tried, or has its one least value
// at the one tried.
std::optional<uint64_t> seek_below_zero(const Drive& d) {
    if (d.cylinders < 2) return std::nullopt;
    const DriveSeek& k = d.seek;
    const double last = d.cylinders - 1;
    std::vector<double> at = {1, 2, 10, 11, last};
    if (k.kind == DriveSeek::Kind::hpl || k.kind == DriveSeek::Kind::hplplus10)
        at.insert(at.end(), {std::floor(k.hpl[0]) - 1, std::floor(k.hpl[0]), std::ceil(k.hpl[0])});
    if (k.kind == DriveSeek::Kind::curve) {
        // a·sqrt(x) + b·x + one, x = d − 1: with a < 0 < b, least at x = (a / 2b)².
        const double one = k.single_cylinder_ms.value_or(0), n = d.cylinders;
        const double a =
            (-10 * one + 15 * k.average_ms - 5 * k.full_strobe_ms) / (3 * std::sqrt(n));
        const double b = (7 * one - 15 * k.average_ms + 8 * k.full_strobe_ms) / (3 * n);
        if (a < 0 && b > 0) {
            const double x = (a / (2 * b)) * (a / (2 * b));
            at.insert(at.end(), {std::floor(x) + 1, std::ceil(x) + 1});
        }
    }
    std::sort(at.begin(), at.end());
    for (const double c : at) {
        if (!(c >= 1 && c <= last)) continue;
        const auto distance = static_cast<uint64_t>(c);
        if (!(seek_ms(d, distance) >= 0)) return distance;
    }
    return std::nullopt;
}

} // namespace

std::string check(const Drive& d) {
    if (d.cylinders < 1) return "the drive has no cylinders";
    if (d.surfaces < 1) return "the drive has no surfaces";
    // Bounds far past any drive made, so that the run's tables of cylinders and zones stay
    // within memory whatever a drive file says.
    if (d.cylinders > max_drive_cylinders)
        return "a drive has at most " + std::to_string(max_drive_cylinders) + " cylinders";
    if (d.surfaces > 65536) return "a drive has at most 65536 surfaces";
    if (d.zones.size() > 65536) return "a drive has at most 65536 zones";
    if (!finite_at_least(d.rpm, 0) || d.rpm == 0 || d.rpm > 6e10)
        return "rpm must be a number above 0 and at most 60000000000";
    if (d.zones.empty()) return "the drive has no zones";
    uint32_t expect = 0;
    for (size_t i = 0; i < d.zones.size(); ++i) {
        const Zone& z = d.zones[i];
        const std::string name = "zone " + std::to_string(i + 1);
        // Zones come in cylinder order; a cylinder between two of them maps no block.
        if (z.first_cylinder < expect)
            return name + " starts at cylinder " + std::to_string(z.first_cylinder) +
                   ", within the zone before it";
        if (z.last_cylinder < z.first_cylinder || z.last_cylinder >= d.cylinders)
            return name + ": its last cylinder is not within the drive's";
        if (z.blocks_per_track < 1) return name + " has no blocks a track";
        if (d.sparing == Sparing::tracks_per_zone &&
            z.spares > (uint64_t{z.last_cylinder} - z.first_cylinder + 1) * d.surfaces)
            return name + ": its spare tracks outnumber its tracks";
        if (!std::isfinite(z.first_block_offset) || !std::isfinite(z.track_skew) ||
            !std::isfinite(z.cylinder_skew))
            return name + ": its offset and skews must be numbers";
        const uint64_t spt = z.blocks_per_track;
        const uint64_t cyls = uint64_t{z.last_cylinder} - z.first_cylinder + 1;
        if (spt * d.surfaces > std::numeric_limits<uint32_t>::max())
            return name + " holds too many blocks a cylinder";
        switch (d.sparing) {
        case Sparing::sectors_per_track:
            if (z.spares >= spt) return name + ": its spares fill every track";
            break;
        case Sparing::sectors_per_cylinder:
        case Sparing::sectors_per_cylinder_end:
        case Sparing::sectors_per_cylinder_front:
        case Sparing::sectors_per_cylinder_front_more:
            if (z.spares >= spt * d.surfaces) return name + ": its spares fill every cylinder";
            break;
        case Sparing::sectors_per_range:
            if (z.spares >= spt * d.surfaces * std::max(d.sparing_range, 1u))
                return name + ": its spares fill every range";
            break;
        default:
            break;
        }
        const uint64_t sectors = cyls * d.surfaces * spt;
        if (z.empty_front > sectors) return name + ": its empty space at the front passes its end";
        const uint64_t limit = d.sparing == Sparing::tracks_per_zone ? cyls * d.surfaces : sectors;
        for (uint64_t s : z.slips)
            if (s >= limit) return name + ": a slip lies beyond the zone";
        for (const auto& [bad, good] : z.defects)
            if (bad >= limit || good >= limit) return name + ": a defect lies beyond the zone";
        // Where the slips take the spares of their track, cylinder, range or zone, there must
        // be room for them (else two blocks would share a sector).
        uint64_t group = 0;
        switch (d.sparing) {
        case Sparing::sectors_per_track:
            group = spt;
            break;
        case Sparing::sectors_per_cylinder:
        case Sparing::sectors_per_cylinder_front:
            group = spt * d.surfaces;
            break;
        case Sparing::sectors_per_range:
            group = spt * d.surfaces * std::max(d.sparing_range, 1u);
            break;
        case Sparing::sectors_per_zone:
            group = sectors;
            break;
        case Sparing::tracks_per_zone:
            if (z.slips.size() + z.defects.size() > z.spares)
                return name + ": its slips and defects outnumber its spare tracks";
            break;
        default:
            break;
        }
        if (group > 0) {
            std::map<uint64_t, uint64_t> in_group;
            for (uint64_t s : z.slips)
                if (++in_group[s / group] > z.spares)
                    return name + ": its slips outnumber the spares of their " +
                           (d.sparing == Sparing::sectors_per_track ? "track" : "group");
        }
        expect = z.last_cylinder + 1;
    }
    const uint64_t mapped = mapped_blocks(d);
    if (mapped == 0) return "the drive maps no blocks";
    // What the drive exports cannot pass what its zones hold: the requests drawn on it
    // would lie beyond its last block.
    if (d.block_count > mapped)
        return "its block count, " + std::to_string(d.block_count) + ", is more than the " +
               std::to_string(mapped) + " blocks its zones map";
    const DriveSeek& k = d.seek;
    if (k.kind == DriveSeek::Kind::extracted) {
        if (k.table.empty()) return "the seek table has no points";
        for (size_t i = 0; i < k.table.size(); ++i) {
            if (!finite_at_least(k.table[i].second, 0))
                return "the seek table's times must be numbers of 0 ms or more";
            if (k.table[i].first == 0 || (i > 0 && k.table[i].first <= k.table[i - 1].first))
                return "the seek table's distances must rise from 1";
        }
    }
    for (double v : k.hpl)
        if (!std::isfinite(v)) return "the HPL seek values must be numbers";
    for (double v : k.first_ten)
        if (!finite_at_least(v, 0)) return "the first ten seek times must be 0 ms or more";
    for (double v :
         {k.average_ms, k.full_strobe_ms, k.constant_ms, k.single_cylinder_ms.value_or(0),
          d.head_switch_ms, d.constant_access_ms, d.bulk_sector_ms, d.bus_read_block_ms.value_or(0),
          d.bus_write_block_ms.value_or(0)})
        if (!finite_at_least(v, 0)) return "the drive's times must be numbers of 0 ms or more";
    if (!std::isfinite(d.write_settle_ms)) return "the write settle must be a number";
    if (const std::optional<uint64_t> at = seek_below_zero(d))
        return "the seek curve gives " + shortest(seek_ms(d, *at)) + " ms at " +
               std::to_string(*at) + (*at == 1 ? " cylinder" : " cylinders") +
               ": a seek takes 0 ms or more";
    const Overheads& o = d.overheads;
    for (const auto& a : o.command)
        for (const auto& b : a)
            for (double v : b)
                if (!finite_at_least(v, 0)) return "the overheads must be numbers of 0 ms or more";
    for (double v :
         {o.per_request_ms, o.time_scale, o.read_completion_ms, o.write_completion_ms,
          o.data_preparation_ms, o.first_reselect_ms, o.other_reselect_ms,
          o.read_disconnect_after_read_ms, o.read_disconnect_after_write_ms, o.write_disconnect_ms,
          o.extradisc_command_ms, o.extradisc_disconnect_ms, o.extradisc_inter_disconnect_ms,
          o.extradisc_second_disconnect_ms, o.extradisc_seek_delta_ms, o.minimum_seek_delay_ms})
        if (!finite_at_least(v, 0)) return "the overheads must be numbers of 0 ms or more";
    const Cache& c = d.cache;
    // DiskSim's range: a fraction of the segment or the request.
    if (!finite_at_least(c.low_water, 0) || !finite_at_least(c.high_water, 0) || c.low_water > 1 ||
        c.high_water > 1)
        return "the water marks must be fractions from 0 to 1";
    if (c.enable && (c.segments < 1 || c.segment_blocks < 1))
        return "a drive caching in its buffer needs a segment of a block or more";
    if (c.segments > 65536) return "a drive has at most 65536 buffer segments";
    // The modes DiskSim numbers, within its numbers (a drive file could hold any whole
    // number, which the run took as some other mode).
    const std::pair<const char*, std::pair<int64_t, int64_t>> modes[] = {
        {"enable", {c.enable, 2}},
        {"continuous_read", {c.continuous_read, 4}},
        {"fast_write", {c.fast_write, 2}},
        {"preseeking", {c.preseeking, 2}},
        {"read_ahead_over_requested", {c.read_ahead_over_requested, 1}},
    };
    for (const auto& [key, v] : modes)
        if (v.first > v.second || v.first < (v.second == 1 ? -1 : 0))
            return std::string("the cache's ") + key + " is " + std::to_string(v.first) +
                   ", not one of DiskSim's " + (v.second == 1 ? "-1" : "0") + ".." +
                   std::to_string(v.second);
    // The longest a request's positioning and a turn can take, with every overhead: a drive
    // whose figures no double holds is refused here rather than giving infinite times.
    double longest = seek_ms(d, d.cylinders - 1) + d.head_switch_ms +
                     std::max(d.write_settle_ms, 0.0) + 60000 / d.rpm + d.constant_access_ms +
                     o.per_request_ms + o.read_completion_ms + o.write_completion_ms +
                     o.data_preparation_ms + o.minimum_seek_delay_ms;
    for (const auto& a : o.command)
        for (const auto& b : a)
            for (double v : b)
                longest += v;
    longest *= std::max(o.time_scale, 1.0);
    if (!std::isfinite(longest)) return "the drive's times add up past the largest double";
    return {};
}

namespace {

// The drive's controller and buffer, serving one request at a time, with what it does in
// the background (read-ahead, write-back) between them.
class DriveServer {
  public:
    explicit DriveServer(const Drive& drive) : d_(drive), mech_(drive) {
        const Overheads& o = d_.overheads;
        scale_ = o.time_scale;
        read_block_ms_ = std::max(d_.bus_read_block_ms.value_or(0), d_.bulk_sector_ms);
        write_block_ms_ = std::max(d_.bus_write_block_ms.value_or(0), d_.bulk_sector_ms);
        caching_ = d_.cache.enable != 0 && d_.cache.segments > 0 && d_.cache.segment_blocks > 0;
        hold_read_ = d_.hold_bus_read;
        segments_.resize(caching_ ? d_.cache.segments : 0);
        make_view();
        make_view_sectors();
    }

    const Disk& view() const { return view_; }

    void place_requests(const Requests& requests) {
        // Each request's first stretch, which its service starts from and the policies'
        // view is worked out from.
        requests_ = &requests;
        mech_.prepare(requests.size());
        firsts_.resize(requests.size());
        for (size_t i = 0; i < requests.size(); ++i)
            firsts_[i] = mech_.layout().locate(requests[i].block);
    }

    Pending pending(uint32_t rank, uint32_t index, double arrival_ms) const {
        // The first block's cylinder and angle, for the policies' view.
        const Request& r = (*requests_)[index];
        const Place& p = firsts_[index].place;
        return {rank, p.cylinder, view_sector(p), r.op, arrival_ms, r.block};
    }

    double trip_ms(uint32_t /*from*/, uint32_t via, uint32_t to, double now_ms) {
        // The arm leaves the read-ahead where it has got to, after any write-back, and goes
        // from where the drive left it.
        settle_background(now_ms);
        stop_stream(now_ms);
        const double t0 = std::max(now_ms, media_free_);
        const double t = mech_.seek_ms(detail::arm_distance(cyl_, via)) +
                         mech_.seek_ms(detail::arm_distance(via, to));
        cyl_ = to;
        media_free_ = t0 + t;
        return media_free_ - now_ms;
    }

    uint32_t serve(Served& s, const Request& r, uint32_t /*arm_cylinder*/, double now) {
        if (d_.access == AccessTime::constant) return serve_constant(s, r, now);
        return r.op == Op::read ? serve_read(s, r, now) : serve_write(s, r, now);
    }

  private:
    // Blocks [start, end) of one buffer segment; `dirty` until the media has them.
    struct Segment {
        uint64_t start = 0, end = 0;
        bool valid = false;
        bool written = false; // holds a write's data
        uint64_t used = 0;    // the last request that used it, for replacing the oldest
    };
    // The media's read-ahead into a segment after a read: blocks [from, to), laid out track
    // by track as far as anyone has asked (most read-aheads are stopped within a track, and
    // are not worked out past it).
    struct Stream {
        bool active = false;
        size_t segment = 0;
        uint64_t from = 0, to = 0;
        uint64_t least = 0; // it cannot be stopped before this block
        std::vector<Mechanics::Piece> pieces;
        // Where the laying out has got to: the next block, and the time and arm after the
        // last piece.
        uint64_t next = 0;
        double t_ms = 0;
        uint32_t cyl = 0, head = 0;

        // Where the first block lies, when known (its blocks 0 otherwise).
        Stretch first;

        void start(uint64_t from_, uint64_t to_, double t, uint32_t c, uint32_t h,
                   const Stretch& at) {
            active = true;
            first = at;
            from = next = from_;
            to = to_;
            t_ms = t;
            cyl = c;
            head = h;
            pieces.clear();
        }
        // Lays out the pieces until one ends after t (or all are).
        void extend(const Mechanics& m, double t) {
            while (next < to && (pieces.empty() || t_ms <= t)) {
                const bool at_first = pieces.empty() && first.blocks > 0;
                pieces.push_back(m.step(next, to - next, pieces.empty(), t_ms, cyl, head,
                                        at_first ? &first : nullptr));
                next += pieces.back().count;
            }
        }
        void extend_past(const Mechanics& m, uint64_t b) {
            while (next <= b && next < to)
                extend(m, t_ms);
        }
        double last(const Mechanics& m) {
            extend(m, std::numeric_limits<double>::infinity());
            return t_ms;
        }
        // When block b (from <= b < to) has passed under the head.
        double mark(const Mechanics& m, uint64_t b) {
            extend_past(m, b);
            const Mechanics::Piece& p = *piece_of(b);
            return p.start_ms + static_cast<double>(b - p.lbn + 1) * p.sector_ms;
        }
        // The piece laid out that holds block b (from <= b), or null.
        const Mechanics::Piece* piece_of(uint64_t b) const {
            if (b >= next) return nullptr;
            auto it =
                std::upper_bound(pieces.begin(), pieces.end(), b,
                                 [](uint64_t x, const Mechanics::Piece& p) { return x < p.lbn; });
            return &*std::prev(it);
        }
        // The blocks read by t.
        uint64_t done_by(const Mechanics& m, double t) {
            extend(m, t);
            uint64_t n = 0;
            for (const Mechanics::Piece& p : pieces) {
                if (t >= p.start_ms + p.count * p.sector_ms) {
                    n += p.count;
                    continue;
                }
                if (t > p.start_ms)
                    n += std::min<uint64_t>(
                        p.count, static_cast<uint64_t>(std::floor((t - p.start_ms) / p.sector_ms)));
                break;
            }
            return n;
        }
    };

    double oh(double v) const { return v * scale_; }

    // The view's sector under the angle a sector starts at, a of the zone's s sectors.
    uint32_t view_sector_of(double a, uint32_t s) const {
        return static_cast<uint32_t>(std::floor(a / s * view_.sectors)) % view_.sectors;
    }
    uint32_t view_sector(const Place& p) const {
        const double a = mech_.layout().angle(p);
        const size_t zone = mech_.layout().zone_at(p.cylinder);
        const auto k = static_cast<uint32_t>(a);
        if (k == a && zone + 1 < view_starts_.size() &&
            view_starts_[zone] + k < view_starts_[zone + 1])
            return view_sectors_[view_starts_[zone] + k];
        return view_sector_of(a, mech_.layout().sectors_on(p.cylinder));
    }
    void make_view_sectors() {
        // The view's sector for each whole angle of each zone, as view_sector_of gives it,
        // for the drive's few sectors a track (a zone of more than 2^12 is left out, and all
        // past 2^20 sectors in all).
        view_starts_.push_back(0);
        for (const Zone& z : d_.zones) {
            const uint32_t s = z.blocks_per_track;
            if (s <= (1u << 12) && view_sectors_.size() + s <= (1u << 20))
                for (uint32_t k = 0; k < s; ++k)
                    view_sectors_.push_back(view_sector_of(k, s));
            view_starts_.push_back(view_sectors_.size());
        }
    }

    void make_view() {
        // The policies weigh positioning on a plain disk shaped like the drive: its
        // cylinders and surfaces, the outer zone's sectors a track and its rotation, and a
        // two-part seek fitted to the drive's.
        view_.cylinders = d_.cylinders;
        view_.heads = d_.surfaces;
        uint32_t most = 1;
        for (const Zone& z : d_.zones)
            most = std::max(most, z.blocks_per_track);
        view_.sectors = most;
        view_.rpm = d_.rpm;
        view_.overhead_ms = 0;
        view_.seek = fitted_seek();
    }

    Seek fitted_seek() const {
        // Least squares of a + b·√d below theta and c + e·d from theta, theta chosen among a
        // few candidates; negative coefficients are clamped.
        const uint32_t n = d_.cylinders > 1 ? d_.cylinders - 1 : 1;
        std::vector<double> dist, time;
        const uint32_t step = std::max(1u, n / 400);
        for (uint32_t x = 1; x <= n; x += (x < 64 ? 1 : step)) {
            dist.push_back(x);
            time.push_back(mech_.seek_ms(x));
        }
        Seek best{Seek::Shape::linear, mech_.seek_ms(1), 0, 0, 0, 0};
        double best_err = std::numeric_limits<double>::infinity();
        for (double frac : {0.05, 0.1, 0.2, 0.3, 0.5, 1.01}) {
            const double theta = std::max(2.0, std::floor(frac * n));
            double s[2][5] = {};
            for (size_t i = 0; i < dist.size(); ++i) {
                const int part = dist[i] < theta ? 0 : 1;
                const double x = part == 0 ? std::sqrt(dist[i]) : dist[i];
                s[part][0] += 1, s[part][1] += x, s[part][2] += x * x, s[part][3] += time[i],
                    s[part][4] += x * time[i];
            }
            double coef[2][2] = {};
            for (int part = 0; part < 2; ++part) {
                const double det = s[part][0] * s[part][2] - s[part][1] * s[part][1];
                if (s[part][0] == 0) continue;
                double b = det != 0 ? (s[part][0] * s[part][4] - s[part][1] * s[part][3]) / det : 0;
                b = std::max(b, 0.0);
                const double a = std::max((s[part][3] - b * s[part][1]) / s[part][0], 0.0);
                coef[part][0] = a;
                coef[part][1] = b;
            }
            Seek k{Seek::Shape::curve, coef[0][0], coef[0][1], coef[1][0], coef[1][1], theta};
            double err = 0;
            for (size_t i = 0; i < dist.size(); ++i) {
                const double e = k.time_ms(static_cast<uint64_t>(dist[i])) - time[i];
                err += e * e;
            }
            if (err < best_err) best_err = err, best = k;
        }
        return best;
    }

    // Brings the background work to `now`: a read-ahead that has ended leaves its blocks in
    // its segment and the arm where it stopped.
    void settle_background(double now) {
        if (!stream_.active) return;
        stream_.extend(mech_, now);
        if (stream_.next == stream_.to && stream_.t_ms <= now) {
            finish_stream(stream_.to);
            media_free_ = std::max(media_free_, stream_.t_ms);
        }
    }

    // Stops the read-ahead at `now`: the blocks under the head by then stay in the segment.
    void stop_stream(double now) {
        if (!stream_.active) return;
        // Not before `Minimum read-ahead` blocks past the request have been read.
        if (stream_.least > stream_.from)
            now = std::max(now, stream_.mark(mech_, stream_.least - 1));
        const uint64_t got = stream_.done_by(mech_, now);
        finish_stream(stream_.from + got);
        // The arm stays on the track of the block being read (of the last, once all are):
        // a laid-out piece's, or where the block lies.
        const uint64_t b = std::min(stream_.from + got, stream_.to - 1);
        if (const Mechanics::Piece* p = stream_.piece_of(b)) {
            cyl_ = p->cylinder;
            head_ = p->head;
        } else {
            const Stretch st = mech_.layout().locate(b);
            cyl_ = st.place.cylinder;
            head_ = st.place.head;
        }
        media_free_ = std::max(media_free_, now);
    }

    void finish_stream(uint64_t end) {
        Segment& g = segments_[stream_.segment];
        g.end = std::max(g.end, end);
        trim(g);
        cyl_ = stream_.cyl; // where the laying out left it: the caller corrects it if it stopped
        head_ = stream_.head;
        stream_.active = false;
    }

    void trim(Segment& g) const {
        const uint64_t size = d_.cache.segment_blocks;
        if (g.end - g.start > size) g.start = g.end - size;
    }

    // The first segment holding block b, or -1: the few segments all looked at, with no
    // branch to mispredict on which holds it.
    int find(uint64_t b) const {
        int found = -1;
        for (size_t i = segments_.size(); i-- > 0;) {
            const Segment& g = segments_[i];
            const bool holds = g.valid & (g.start <= b) & (b < g.end);
            found = holds ? static_cast<int>(i) : found;
        }
        return found;
    }

    size_t victim(bool for_write) {
        (void)for_write;
        size_t best = 0;
        for (size_t i = 0; i < segments_.size(); ++i) {
            if (!segments_[i].valid) return i;
            if (segments_[i].used < segments_[best].used) best = i;
        }
        return best;
    }

    // Starts the read-ahead after a read whose last block was `end - 1`, the media having
    // passed it at `t`.
    void start_stream(size_t seg, uint64_t req_start, uint64_t end, double t) {
        const Cache& c = d_.cache;
        uint64_t limit = end;
        switch (c.continuous_read) {
        case 0:
            limit = end;
            break;
        case 1:
        case 2: {
            // To the end of the track (1) or the cylinder (2) holding the request's last block.
            const Stretch st = mech_.layout().locate(end - 1);
            limit = end - 1 + st.blocks;
            if (c.continuous_read == 2) {
                while (limit < mech_.layout().blocks()) {
                    const Stretch nx = mech_.layout().locate(limit);
                    if (nx.place.cylinder != st.place.cylinder) break;
                    limit += nx.blocks;
                }
            }
            break;
        }
        case 4: {
            // To the end of the track after the request's, when the segment already held the
            // track before it; else to the end of the request's next block's track.
            if (end >= mech_.layout().blocks()) break;
            const Stretch st = mech_.layout().locate(end);
            const uint64_t track_end = end + st.blocks;
            const uint64_t spt = mech_.layout().sectors_on(st.place.cylinder);
            const uint64_t track_start = track_end >= spt ? track_end - spt : 0;
            limit = segments_[seg].start < track_start ? track_end + spt : track_end;
            break;
        }
        default:
            if (c.read_ahead_max > 0)
                limit = end + c.read_ahead_max;
            else if (c.read_ahead_over_requested == 0)
                limit = std::max<uint64_t>(end, req_start + c.segment_blocks);
            else
                limit = end + c.segment_blocks;
            break;
        }
        if (c.read_ahead_max > 0) limit = std::min<uint64_t>(limit, end + c.read_ahead_max);
        // The segment keeps the request's blocks unless read-ahead may replace them: a
        // read-ahead after a lone read that would overrun the segment is not started, one
        // that continues a sequential stream goes round the segment.
        if (c.read_ahead_over_requested == 0 && segments_[seg].start >= req_start &&
            limit - req_start > c.segment_blocks)
            limit = end;
        limit = std::min<uint64_t>(limit, mech_.layout().blocks());
        if (limit <= end) return;
        stream_.segment = seg;
        stream_.start(end, limit, t, cyl_, head_, after_);
        stream_.least = std::min<uint64_t>(limit, end + c.read_ahead_min);
    }

    // Transfers `count` blocks over the bus from `start`, block k ready at ready[k] (none:
    // all ready), each taking `block_ms`; returns the end of the last.
    double bus(double start, uint32_t count, double block_ms, const std::vector<double>* ready,
               size_t offset, uint32_t water) const {
        double t = start;
        if (!ready) {
            // Every block in the buffer: one after another (t, from a time of 0 ms or more,
            // is never before a block that is ready at 0).
            for (uint32_t k = 0; k < count; ++k)
                t += block_ms;
            return t;
        }
        bool connected = true;
        for (uint32_t k = 0; k < count; ++k) {
            const double r = ready ? (*ready)[offset + k] : 0;
            if (r > t) {
                if (!connected || !hold_read_) {
                    // Out of data: reconnect once `water` blocks more are in the buffer.
                    const size_t w = std::min<size_t>(offset + k + water - 1, offset + count - 1);
                    t = std::max(r, (*ready)[w]) + oh(d_.overheads.other_reselect_ms);
                } else {
                    t = r;
                }
            }
            t += block_ms;
        }
        return t;
    }

    uint32_t serve_constant(Served& s, const Request& r, double now) {
        s.cylinder = cyl_;
        s.end_ms = now + d_.constant_access_ms;
        s.transfer_ms = d_.constant_access_ms;
        last_write_ = r.op == Op::write;
        return cyl_;
    }

    uint32_t serve_read(Served& s, const Request& r, double now) {
        ++clock_;
        after_ = {};
        const Cache& c = d_.cache;
        const Overheads& o = d_.overheads;
        const uint64_t end = r.block + r.sectors;
        settle_background(now);
        // Hit: the first block is in a segment (or coming in the read-ahead stream).
        int seg = caching_ ? find(r.block) : -1;
        bool from_stream = false;
        if (caching_ && stream_.active && r.block >= segments_[stream_.segment].start &&
            r.block < stream_.to && (seg < 0 || seg == static_cast<int>(stream_.segment))) {
            seg = static_cast<int>(stream_.segment);
            from_stream = true;
        }
        if (seg >= 0 && segments_[static_cast<size_t>(seg)].written && !c.read_hits_on_write_data)
            seg = -1;
        const bool hit = seg >= 0;
        const double base = oh(o.per_request_ms);
        std::vector<double>& ready = ready_; // a miss's media access fills it
        double media_end = now;
        bool full = false;
        if (hit) {
            ready.assign(r.sectors, 0);
            Segment& g = segments_[static_cast<size_t>(seg)];
            g.used = clock_;
            // Blocks in the segment are ready; those the stream has yet to read come at its
            // marks; those past the stream's end from the media after it.
            uint64_t have_to = g.end;
            if (from_stream) have_to = stream_.to;
            const uint64_t covered = std::min(end, have_to);
            for (uint64_t b = r.block; b < covered; ++b) {
                if (from_stream && b >= stream_.from)
                    ready[static_cast<size_t>(b - r.block)] = stream_.mark(mech_, b);
            }
            full = covered == end;
            if (!full) {
                // The rest from the media: straight on from the stream's end if it is still
                // reading, else a new access.
                double t0;
                uint32_t c0 = cyl_, h0 = head_;
                if (from_stream) {
                    t0 = stream_.last(mech_);
                    c0 = stream_.cyl;
                    h0 = stream_.head;
                    stream_.active = false;
                    g.end = stream_.to;
                } else {
                    stop_stream(now + base + oh(o.at(false, false, last_write_)));
                    t0 = std::max(now + base + oh(o.at(false, false, last_write_)), media_free_);
                    c0 = cyl_;
                    h0 = head_;
                }
                const auto a = mech_.access(covered, static_cast<uint32_t>(end - covered),
                                            std::max(t0, media_free_), c0, h0, false, &marks_);
                for (uint64_t b = covered; b < end; ++b)
                    ready[static_cast<size_t>(b - r.block)] =
                        marks_[static_cast<size_t>(b - covered)];
                after_ = a.after;
                cyl_ = a.end_cylinder;
                head_ = a.end_head;
                media_end = a.end_ms;
                g.end = std::max(g.end, end);
                trim(g);
                s.seek_cylinders = a.seek_cylinders;
                s.seek_ms = a.seek_ms;
                s.latency_ms = a.latency_ms;
            } else if (from_stream) {
                media_end = std::max(now, ready.back());
            }
            const Place& first = firsts_[s.request].place;
            s.cylinder = first.cylinder;
            s.sector = first.sector;
        }
        double bus_start;
        uint32_t water = 1;
        if (d_.cache.watermark_by_request_size)
            water = std::max<uint32_t>(
                1, static_cast<uint32_t>(std::min<double>(c.segment_blocks, r.sectors) *
                                         c.high_water));
        else
            water = std::max<uint32_t>(
                1, static_cast<uint32_t>(std::ceil(c.segment_blocks * c.high_water)));
        if (!hit) {
            // Miss: the command's overhead, then the media.
            const double mech_start = now + base + oh(o.at(false, false, last_write_));
            stop_stream(mech_start);
            const double t0 = std::max(mech_start, media_free_);
            // Each block is ready for the bus as the head has passed it.
            const auto a = mech_.access(r.block, r.sectors, t0, cyl_, head_, false, &ready,
                                        c.immediate_read, nullptr, &firsts_[s.request]);
            after_ = a.after;
            took(s, a);
            media_end = a.end_ms;
            // The disk disconnects after its overhead and reconnects once enough is read.
            const double disc = mech_start + oh(last_write_ ? o.read_disconnect_after_write_ms
                                                            : o.read_disconnect_after_read_ms);
            const size_t w = std::min<size_t>(water, r.sectors) - 1;
            bus_start =
                std::max(disc, ready[w] + oh(o.first_reselect_ms)) + oh(o.data_preparation_ms);
            if (caching_) {
                const size_t v = victim(false);
                segments_[v] = {r.block, end, true, false, clock_};
                seg = static_cast<int>(v);
            }
        } else {
            bus_start = now + base + oh(o.at(false, true, last_write_)) + oh(o.data_preparation_ms);
            s.cache_hit = full && ready.back() <= now;
        }
        const double bus_end = bus(bus_start, r.sectors, read_block_ms_, &ready, 0, water);
        s.end_ms = bus_end + oh(o.read_completion_ms);
        s.transfer_ms = bus_end - bus_start;
        if (s.end_ms < now) s.end_ms = now;
        media_free_ = std::max(media_free_, std::min(media_end, s.end_ms));
        // Read-ahead, on a miss or a partial hit, or on a full hit when the drive is idle.
        if (caching_ && seg >= 0 && !stream_.active && (!full || d_.cache.read_ahead_on_idle_hit)) {
            Segment& g = segments_[static_cast<size_t>(seg)];
            if (c.read_ahead_over_requested < 0) g.start = end; // the request's data let go
            if (g.end == end) start_stream(static_cast<size_t>(seg), r.block, end, media_end);
        }
        last_write_ = false;
        return cyl_;
    }

    // A service's media access from the arm: where it began, its seek and latency; the arm
    // left where it ended.
    void took(Served& s, const Mechanics::Access& a) {
        s.cylinder = a.first_cylinder;
        s.sector = a.first_sector;
        s.seek_cylinders = a.seek_cylinders;
        s.seek_ms = a.seek_ms;
        s.latency_ms = a.latency_ms;
        cyl_ = a.end_cylinder;
        head_ = a.end_head;
    }

    uint32_t serve_write(Served& s, const Request& r, double now) {
        ++clock_;
        const Overheads& o = d_.overheads;
        const uint64_t end = r.block + r.sectors;
        settle_background(now);
        const bool fast = caching_ && d_.cache.fast_write > 0;
        const bool sequential = r.block == last_end_;
        // A write ends the read-ahead and drops cached copies of the blocks it writes.
        const double base = oh(o.per_request_ms);
        double command = base + oh(o.at(true, fast, last_write_));
        double mech_start = now + command;
        double bus_start = now + command + oh(o.data_preparation_ms);
        if (o.extra_write_disconnect) {
            mech_start = now + base + oh(o.extradisc_command_ms + o.extradisc_seek_delta_ms);
            bus_start =
                now + base +
                oh(o.extradisc_command_ms + o.extradisc_disconnect_ms +
                   o.extradisc_inter_disconnect_ms + o.first_reselect_ms + o.data_preparation_ms);
        }
        stop_stream(mech_start);
        for (Segment& g : segments_)
            if (g.valid && g.start < end && r.block < g.end) g.valid = false;
        const double bus_end = bus(bus_start, r.sectors, write_block_ms_, nullptr, 0, 1);
        // The media write: after the overheads and the previous write-back; its first block
        // no sooner than the minimum seek delay after the overheads for a write that does not
        // follow the last one, nor so soon that the bus would not bring every block before
        // the head reaches it: else the first block's next pass.
        const double t0 = std::max(mech_start, media_free_);
        auto a = mech_.access(r.block, r.sectors, t0, cyl_, head_, true, &marks_, false, nullptr,
                              &firsts_[s.request]);
        const double sector_ms = (marks_.front() - a.first_ms);
        double not_before = sequential ? 0 : mech_start + oh(o.minimum_seek_delay_ms);
        // A drive that never lets the bus go takes the whole write in before the media has
        // any of it (measured on the DEC RZ26, the one of the eight that never disconnects).
        if (d_.never_disconnect) not_before = std::max(not_before, bus_end);
        for (uint32_t k = 0; k < r.sectors; ++k) {
            const double arrive = bus_start + (k + 1) * write_block_ms_;
            not_before = std::max(not_before, a.first_ms + arrive - (marks_[k] - sector_ms));
        }
        if (not_before > a.first_ms + 1e-12) {
            const double rev = mech_.revolution_ms();
            const double turns = std::ceil((not_before - a.first_ms) / rev - 1e-9);
            a.end_ms += turns * rev;
            a.latency_ms += turns * rev;
        }
        took(s, a);
        media_free_ = a.end_ms;
        if (fast) {
            s.end_ms = bus_end + oh(o.write_completion_ms);
        } else {
            double done = std::max(a.end_ms, bus_end);
            if (o.extra_write_disconnect) done += oh(o.extradisc_second_disconnect_ms);
            s.end_ms = done + oh(o.write_completion_ms);
        }
        s.transfer_ms = bus_end - bus_start;
        if (caching_) {
            const size_t v = victim(true);
            segments_[v] = {r.block, end, true, true, clock_};
        }
        last_write_ = true;
        last_end_ = end;
        return cyl_;
    }

    const Drive& d_;
    Mechanics mech_;
    Disk view_;
    double scale_ = 1;
    double read_block_ms_ = 0, write_block_ms_ = 0;
    bool caching_ = false;
    bool hold_read_ = false;
    const Requests* requests_ = nullptr;
    std::vector<Stretch> firsts_; // by index: where each request's first block lies
    // view_sector_of for each whole angle of zone i from view_starts_[i] (to the next
    // zone's start: none for a zone left out).
    std::vector<uint32_t> view_sectors_;
    std::vector<size_t> view_starts_;
    std::vector<Segment> segments_;
    Stream stream_;
    std::vector<double> ready_, marks_;
    uint32_t cyl_ = 0, head_ = 0;
    Stretch after_; // where the block after the last read's last lies, when known
    double media_free_ = 0;
    bool last_write_ = false;
    uint64_t last_end_ = std::numeric_limits<uint64_t>::max();
    uint64_t clock_ = 0;
};

} // namespace

std::string check(const Drive& drive, const Requests& requests) {
    if (std::string why = check(drive); !why.empty()) return why;
    return detail::check_requests(requests, mapped_blocks(drive), "drive");
}

Totals run(const Drive& drive, const Policy& policy, const Requests& requests, const Sink& sink,
           const RunOptions& options) {
    if (std::string why = check(drive, requests); !why.empty()) throw std::invalid_argument(why);
    detail::check_policy(policy);
    DriveServer server(drive);
    server.place_requests(requests);
    return detail::run_loop(server, policy, requests, sink, options);
}

} // namespace model
