// simdisque-batch's options: the one description its --help and its manual page come from.
#include "cli/programs.h"

#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/politiques.h"
#include "text/case.h"

namespace lab {

namespace {

// Returns a string of its own, so a caller may pass a view into a policy row, or a slice of one,
// and keep the result. Names are compared and printed through this, so differences of case alone
// do not count.
std::string lowercase(std::string_view s) {
    return text::lower_case(s);
}

// Roff may set a plain hyphen as a typographic one, which no longer matches when a reader searches
// for it or pastes it into a shell; the escaped form stays a real minus. "c-scan" becomes
// "c\-scan". Hyphens are the one thing escaped here, so the input must hold no backslash and must
// not begin with a dot.
std::string roff_minus(std::string_view s) {
    std::string r;
    // Both arms are built as std::string because a literal and a char have no common string type.
    // The literal is two characters once compiled, a backslash and the hyphen.
    for (const char c : s)
        r += c == '-' ? std::string("\\-") : std::string(1, c);
    return r;
}

// The other words a command line may name a policy by, from its row of the identities:
// its aliases, then the modelled disk's name for it where that is another word.
std::vector<std::string> aliases_of(const politique& p) {
    // Requires p.noms to point to a row. The order of the result matters: make_aliases_manual()
    // hangs the policy's output name on the last word, and the modelled name, when added, comes
    // after all the aliases.
    std::vector<std::string> words;
    std::string_view rest = p.noms->aliases;
    // Splits on single spaces. An empty alias text gives no words, and a trailing space adds none
    // because the rest is then empty; two spaces in a row would give an empty word, so the table
    // must separate with exactly one.
    while (!rest.empty()) {
        const size_t space = rest.find(' ');
        // Without a space left, find() returned npos and substr() takes everything that remains,
        // so the last alias needs no case of its own.
        words.push_back(lowercase(rest.substr(0, space)));
        // Has to come before the prefix is removed: npos + 1 wraps round to 0, nothing would be
        // cut off, and the loop would push the same last word for ever.
        if (space == std::string_view::npos) break;
        rest.remove_prefix(space + 1);
    }
    // The name may be null, and that test must stay first because a null pointer cannot be turned
    // into a string view. Lowering both sides keeps out a name that differs from the policy's own
    // in capitals alone. The comparison is with nom and not with the aliases, so the table should
    // not list the modelled name among the aliases too.
    if (p.noms->modelled && lowercase(p.noms->modelled) != lowercase(p.nom))
        words.push_back(lowercase(p.noms->modelled));
    return words;
}

// The --policies help: "all" and the aliases spelled out from the engine's table.
std::string make_policies_help() {
    // One pass over the table fills both lists, so they follow the table's order, and a policy
    // added to the engine shows up in the help without an edit here.
    std::string all, aliases;
    for (const auto& p : D_POLITIQUES()) {
        // An empty accumulator marks the first item, so no comma leads the list. There is no blank
        // after the comma: rows FIFO, PCTR, SCAN give "fifo,pctr,scan", which has the form of the
        // LIST argument itself. The aliases below are for reading only and take a comma and a
        // blank.
        all += (all.empty() ? "" : ",") + lowercase(p.nom);
        // A policy without aliases adds nothing, not even a separator, since the separator is
        // written together with each word.
        for (const std::string& a : aliases_of(p))
            aliases += (aliases.empty() ? "" : ", ") + a;
    }
    // The {default} mark is left in the text as it is, as in the other rows' help; its value is
    // the default field of the --policies row in batch_options.
    return "comma-separated, run side by side in that order (default {default}; \"all\" = " + all +
           "; aliases " + aliases + ")";
}

// The manual's sentence of aliases, in bold, each policy's last followed by its output name
// where the aliases are not that name without its hyphen: fcfs (FIFO), cscan.
std::string make_aliases_manual() {
    // The words are gathered first and joined afterwards because the punctuation after a word
    // depends on how many follow it in the whole table, which is not known while still inside one
    // policy.
    std::vector<std::pair<std::string, std::string>> words; // bold, then regular after it
    for (const auto& p : D_POLITIQUES()) {
        const std::vector<std::string> aliases = aliases_of(p);
        std::string plain = lowercase(p.nom);
        // Gives the spelling a reader would guess from the output name: "c-scan" becomes "cscan".
        // An alias equal to this needs no output name after it.
        std::erase(plain, '-');
        for (size_t i = 0; i < aliases.size(); ++i) {
            const bool last = i + 1 == aliases.size();
            // Only a policy's last alias can carry the name, so a policy with two aliases is named
            // once, after the second. The condition covers both tests, since && binds tighter than
            // the conditional. If the last alias is the plain spelling, nothing is added even when
            // an earlier one differs.
            words.push_back({aliases[i], last && aliases[i] != plain
                                             ? std::string(" (") + roff_minus(p.nom) + ")"
                                             : std::string()});
        }
    }
    // The .BR macro sets its arguments in bold and roman by turns, which is why each word goes out
    // as exactly two arguments. An odd number anywhere would swap the fonts of all that follows.
    std::string line = ".BR";
    for (size_t i = 0; i < words.size(); ++i) {
        // The end is tested before the last but one, so a single word gets a full stop and no
        // "and". For three words a, b and c the separators are a comma, " and " and a full stop.
        const std::string after = i + 1 == words.size()   ? "."
                                  : i + 2 == words.size() ? " and "
                                                          : ", ";
        // The roman part is quoted because it holds blanks, which would otherwise split it into
        // several arguments and upset the alternation; the quotes also keep the blank after a
        // comma in the output. The bold word goes unquoted, so it must be free of blanks: aliases
        // are, having been split at them, and a modelled name has to be a single word.
        line += " " + words[i].first + " \"" + words[i].second + after + "\"";
    }
    return line;
}

// The --policies manual paragraph: the list, the count and the output names from the table.
std::string make_policies_manual() {
    // The position in the array is the number it spells, from 0 to 12, so entries must not be
    // reordered or left out.
    static constexpr std::array<const char*, 13> numbers = {
        "none",  "one",   "two",  "three", "four",   "five",  "six",
        "seven", "eight", "nine", "ten",   "eleven", "twelve"};
    const auto table = D_POLITIQUES();
    // Two lists are built side by side: this one is a .BR macro line of the lower-case names as
    // the command line takes them, the other running prose with the names as the output prints
    // them.
    std::string list = ".BR";
    std::string names;
    for (size_t i = 0; i < table.size(); ++i) {
        const std::string name = roff_minus(lowercase(table[i].nom));
        // Names land on the bold turns of .BR and punctuation on the roman ones. For fifo, pctr
        // and scan the line reads: .BR fifo ", " pctr ", " scan , where the closing comma is a
        // roman argument that leads on to the words "or the usual English names". The quoted
        // commas keep their blank; the last one needs none because a line end follows.
        list += i == 0                 ? " " + name
                : i + 1 < table.size() ? " \", \" " + name
                                       : " \", \" " + name + " ,";
        // Three names come out as "FIFO, PCTR and SCAN". The first item is tested first, so a
        // table of one row gives just its name, with no "and".
        names += (i == 0 ? "" : i + 1 < table.size() ? ", " : " and ") + std::string(table[i].nom);
    }
    // The size test keeps the index inside the array: 7 rows give "seven", while 13 rows fall past
    // the last word and are written "13".
    const std::string count =
        table.size() < numbers.size() ? numbers[table.size()] : std::to_string(table.size());
    // Macro lines must start in the first column, hence the newline before the list and the one
    // that opens each following raw string, which ends the macro line before it. The lists and the
    // count follow the table, but the default list and the entries on LOOK, C-SCAN, C-LOOK and
    // PCTP are fixed text: a new policy needs its own .TP entry here, and a new default must also
    // go into the --policies row. The .RS and .RE pair indents those entries under the option and
    // has to stay balanced.
    return R"t(The policies to run side by side, comma-separated, in that order (default
.BR fifo,pctr,scan ;
.B all
for the )t" +
           count + "):\n" + list + R"t(
or the usual English names
)t" + make_aliases_manual() +
           R"t(
The output names them )t" +
           names + R"t(.
.RS
.TP
.B LOOK
sweeps as SCAN does, but turns back as soon as no request pends beyond the head.
.TP
.B C\-SCAN
sweeps in the start direction to the end track, travels back to the other end serving
nothing, and sweeps again.
.TP
.B C\-LOOK
sweeps while requests pend beyond the head, then travels back to the farthest request the
other way.
.TP
.B PCTP
plus court temps de positionnement (shortest positioning time first): the request with the
least seek and rotation time next.
.RE)t";
}

// Both strings are built before main() starts, so D_POLITIQUES() must be able to answer that
// early. They are defined above batch_options because objects in one source file are initialised
// from top to bottom, and the table would otherwise read strings not yet constructed.
const std::string policies_help = make_policies_help();
// Kept as a named constant and not built inside the row, so the text lives as long as the program
// does, whatever the row keeps of it.
const std::string policies_manual = make_policies_manual();

// Fields go by position as name, argument, help, default, group, manual text; --help alone adds a
// seventh, its short form. The table is const and not constexpr because the --policies row takes
// strings built at start-up, so another source file's static initialisers cannot count on it being
// filled. Rows of one group are not all adjacent: "Input" resumes after the "General" rows. Help
// texts split over several literals are joined with nothing between them, so each piece needs its
// own trailing blank. On times: a sector time of 1 ms is 10 ticks, plus one, so 1.1 ms a sector.
const OptionDescription batch_options[] = {
    {"FILE", "", "request file; standard input when absent or \"{default}\"", "-", "Input",
     R"t(The request file to run;
.B \-
or none reads standard input (see
.BR "REQUEST FILES" ).)t"},
    {"--help", "", "Print this help message and exit", "", "General",
     R"t(Print the options, the request file format and the output formats, and exit.)t", "-h"},
    {"--version", "", "Print the version and exit", "", "General",
     R"t(Print the version and exit.)t"},
    {"--defaults", "",
     "the nine default requests, added as the program adds them (unsorted, all at time 0)", "",
     "Input",
     R"t(Run the nine default requests, added as the program adds them (unsorted, all at time 0).
Excludes
.IR FILE .)t"},
    {"--policies", "LIST", policies_help, "fifo,pctr,scan", "Run", policies_manual},
    {"--clock", "faithful|wide",
     "faithful (default): 16-bit fields, at most 32000 passes, whole-ms times; wide: 64-bit ticks, "
     "tracks and sectors up to 2^31-1, times with one decimal (0.1 ms = one tick), no pass limit",
     "faithful", "Run",
     R"t(.B faithful
(the default) is the program's own clock: 16-bit fields, at most 32000 passes, whole
milliseconds.
.B wide
counts ticks in 64 bits, takes tracks and sectors up to 2^31\-1 and times with one decimal
(0.1 ms is one tick), with no pass limit.)t"},
    {"--max-ms", "MS",
     "wide clock: stop after this much simulated time (default {default}, one hour; a queue runs "
     "to "
     "its end); the table says so",
     "3600000", "Run",
     R"t(With the wide clock, stop after this much simulated time (default {default}, one hour; a
queue or an exercise runs to its end); the table says so.)t"},
    {"--order", "entry|file",
     "entry (default): equal times ordered as the entry screen leaves them; file: in the file's "
     "order",
     "entry", "Run",
     R"t(.B entry
(the default): requests with equal times ordered as the request entry screen leaves them;
.BR file :
in the file's order.)t"},
    {"--tracks", "N", "number of tracks (default {default}); not 0", "200", "Disk",
     R"t(Number of tracks (default {default}); not 0.)t"},
    {"--sectors", "N", "sectors per track (default {default}); not 0", "16", "Disk",
     R"t(Sectors per track (default {default}); not 0.)t"},
    {"--start", "T,S", "head start track and sector, T,S (default {default}); the track not 0",
     "125,4", "Disk",
     R"t(The head's start track and sector (default {default}); the track not 0. A start off the disk
gets a warning.)t"},
    {"--rotation", "1|-1",
     "direction of rotation: 1 sectors pass 0 to N-1, -1 the reverse (default {default})", "1",
     "Disk",
     R"t(Direction of rotation: 1, sectors pass 0 to N\-1; \-1, the reverse (default {default}).)t"},
    {"--scan-direction", "1|-1",
     "the sweeping policies' start direction: 1 toward the last track, -1 toward track 1 (default "
     "{default})",
     "1", "Disk",
     R"t(The sweeping policies' start direction: 1 toward the last track, \-1 toward track 1
(default {default}).)t"},
    {"--track-time", "MS",
     "milliseconds per track move, stored x10 in ticks (default {default}); a move takes the "
     "period plus one tick (4: a track every 4.1 ms); whole on the faithful clock, one decimal on "
     "the wide one",
     "4", "Disk",
     R"t(Milliseconds per track move, stored in ticks (default {default}): whole on the faithful clock, with
one decimal on the wide one. A move takes the period plus one tick: 4 moves the head a track
every 4.1 ms.)t"},
    {"--sector-time", "MS",
     "milliseconds per sector move, stored x10 in ticks (default {default}); a move takes the "
     "period plus one tick; whole on the faithful clock, one decimal on the wide one",
     "1", "Disk",
     R"t(Milliseconds per sector move, stored in ticks (default {default}): whole on the faithful clock, with
one decimal on the wide one. A move takes the period plus one tick.)t"},
    {"--queue", "C,C,...", "a textbook queue of cylinders, e.g. 98,183,37,122,14,124,65,67", "",
     "Textbook queue",
     R"t(A textbook queue: cylinders 0..N\-1, all requests at time 0 in the order given, every figure
counted in cylinders of head movement: a request's response is the movement made when it is
served. It runs on the wide clock in the file's order, cylinder c on track c+1, one sector.)t"},
    {"--queue-file", "FILE",
     "the textbook queue read from FILE (\"-\": standard input), its cylinders separated by "
     "commas, blanks or line ends",
     "", "Textbook queue",
     R"t(The textbook queue read from
.I FILE
.RB ( \- :
standard input) instead of the command line, for queues longer than the command line holds:
cylinders separated by commas, blanks or line ends, checked as
.B \-\-queue
checks them.)t"},
    {"--head", "H", "the queue's head cylinder", "", "Textbook queue",
     R"t(The head's cylinder for
.BR \-\-queue .)t"},
    {"--cylinders", "N", "the queue's or the exercise's cylinders, 0..N-1 (default {default})",
     "200", "Textbook queue",
     R"t(The number of cylinders, 0..N\-1, for
.B \-\-queue
and
.B \-\-exercise
(default {default}).)t"},
    {"--direction", "up|down", "up (default) or down: the queue's first sweep", "up",
     "Textbook queue",
     R"t(The sweep's start direction for
.B \-\-queue
(default
.BR up ,
toward higher cylinders).)t"},
    {"--previous", "P",
     "the previous request's cylinder, which sets the direction (below the head: up)", "",
     "Textbook queue",
     R"t(Sets the direction from the previous request instead: a
.I P
below the head means up.)t"},
    {"--cylinder-time", "MS",
     "with --queue, --queue-file or --exercise: milliseconds a cylinder of head movement "
     "(\"6\", \"0.5\"); every figure also given in ms, the cylinders moved times MS",
     "", "Textbook queue",
     R"t(With
.BR \-\-queue ,
.B \-\-queue\-file
or
.BR \-\-exercise :
the milliseconds a cylinder of head movement takes, a decimal number with at most three
decimals after a point ("6", "0.5"), more than 0 and at most 1000000. Every figure of the
queue (the table, the steps, the JSON, the CSV and the chart's time axis) also gives its
time, the cylinders moved times
.IR MS ,
every move counted (SCAN's run to the end and C\-SCAN's return too), beside the
cylinders. The JSON and the CSV gain keys ending in
.B _ms
only with this option.)t"},
    {"--exercise", "SEED", "print the textbook exercise drawn from this seed (0..2^63-1)", "",
     "Exercise",
     R"t(Print a random textbook exercise as a student is handed it: the cylinders, the head,
its direction, the queue and which variant each policy's name means. The same seed
(0..2^63\-1) always gives the same exercise.)t"},
    {"--size", "K", "the exercise's queue length (default {default})", "8", "Exercise",
     R"t(The exercise's queue length (default {default}).)t"},
    {"--answers", "",
     "with --exercise: the command that poses it and every chosen policy's head movement and "
     "order",
     "", "Exercise",
     R"t(With
.BR \-\-exercise ,
also print the
.B \-\-queue
command line that poses it and every chosen policy's head movement and service order.)t"},
    {"--steps", "",
     "with --queue, or --exercise --answers: each policy's schedule step by step (from, to, "
     "distance, cumulative movement, the request's index in the queue from 0; a trip that serves "
     "nothing is a step of its own) and its average seek length",
     "", "Textbook queue",
     R"t(With
.BR \-\-queue ,
or
.B \-\-exercise
with
.BR \-\-answers :
each policy's schedule step by step (the cylinder the head comes from and the one it goes
to, the distance, the cumulative movement and the request served, by its index in the queue
from 0; a trip that serves nothing, such as SCAN's run on to the end cylinder or C\-SCAN's
return, is a step of its own), then the average seek length, the movement over the
requests, to two decimals.)t"},
    {"--lang", "fr|en",
     "the language of the table, the steps and the chart: fr (default) or en, where PCTR is "
     "SSTF and PCTP is SATF and times take a decimal point; wins over SIMDISQUE_LANG; JSON and "
     "CSV never change",
     "fr", "Output",
     R"t(The language of what a reader reads, the table, the steps and the chart:
.B fr
(the default, as the runner always wrote) or
.BR en ,
where PCTR is named SSTF, PCTP SATF and times take a decimal point. It wins over
.BR SIMDISQUE_LANG .
The JSON and CSV keys and their policy names are the same in either.)t"},
    {"--handout", "FILE.html",
     "with --exercise: also write the exercise as a printable page, the question and an empty "
     "table per policy; with --answers, the key from a second page, each policy's chart too",
     "", "Exercise",
     R"t(With
.BR \-\-exercise :
also write the exercise as a printable page (HTML with a print style sheet): the question
and an empty table of steps per policy for a student to fill in; with
.BR \-\-answers ,
the key from a second page on, with the command that poses it, each policy's movement,
order and steps and the chart of the heads' paths. In the run's language
.RB ( \-\-lang ).)t"},
    {"--format", "table|json|csv", "output: table, json or csv (default {default})", "table",
     "Output",
     R"t(The output (default
.BR table ).)t"},
    {"--trace", "FILE",
     "also write the heads' paths to this CSV file: policy,tick,track,sector, the start then one "
     "line per move (cylinders in queue mode)",
     "", "Output",
     R"t(Also write the heads' paths to this CSV file: a header
.BR \%policy,tick,track,sector ,
then for each policy one line for the start and one per move (in queue mode, cylinders as
the book numbers them).)t"},
    {"--chart", "FILE.svg",
     "also draw the heads' paths in this SVG file: a panel per policy, tracks across, time "
     "downward, each service marked",
     "", "Output",
     R"t(Also draw the heads' paths in this self-contained SVG file: one panel per policy on the same
axes, tracks across and time downward, each service marked.)t"},
};

} // namespace

// The worked figures are fixed text, so a change to a policy must be carried into them by hand, in
// the help and in the manual. From head 53 moving up, SCAN goes 146 to cylinder 199 and 185 back
// to 14, making 331; LOOK goes 130 to 183 and 169 back, 299; C-SCAN goes 146, 199 back to 0 and 37
// more, 382; C-LOOK goes 130, 169 back to 14 and 23 on to 37, 322. In the manual's examples, \e at
// a line's end prints the backslash that continues a shell command.
const ProgramDescription batch_program = {
    .name = "simdisque-batch",
    .section = 1,
    .date = "2026-12-22",
    .manual_title = "User Commands",
    .layout = HelpLayout::columns,
    .help_before = "Runs disk-arm policies of simdisque side by side on the same timed requests, "
                   "without the screens, and prints their results.\n"
                   "Usage: simdisque-batch [OPTIONS] [FILE]\n\n",
    .help_after = R"t(
Numbers: a number in an option is written in decimal with an optional sign and exponent
("12", "-3", "+7", "2e2", "45e-1"); a whole-number option refuses a fraction, and a time
of the wide clock takes at most one decimal ("12.5"). A number in a request file is
written in decimal digits with an optional sign, and a wide clock's time may add one
decimal after a point. Anything else ("0x10", " 0", "1,5") is refused.

Request file: one request a line, "TIME_MS TRACK SECTOR", the fields separated by
blanks; '#' starts a comment; blank lines are skipped. Faithful clock: whole
milliseconds, stored in ticks of 0.1 ms (x10), so within -3276..3276; tracks and
sectors within -32768..32767; a request timed at 3200 ms or later never arrives (a run
makes at most 32000 passes). Wide clock: milliseconds with at most one decimal (0.1 ms
is one tick), tracks and sectors within -2^31..2^31-1; the run stops at --max-ms.
With --order entry the requests enter the arrival list as the request entry screen
adds them: each appended and the whole list sorted by time again, which reverses
groups of equal times as the program does; with --order file equal times keep the
file's order.

Textbook queues: --queue 98,183,37,122,14,124,65,67 --head 53 --cylinders 200 poses
the queue as textbooks give it: cylinders 0..199, every request at time 0 in the order
given, every figure counted in cylinders of head movement: a request's response, the
log's times and the chart's time axis are the movement made when it is served. It runs
on the wide clock in the file's order, cylinder c on track c+1, one sector. --direction
up (the default) sweeps toward higher cylinders first; --previous P sets the direction
from the previous request (P below the head: up). Worked through for head 53, moving up:
  FIFO    640  53 98 183 37 122 14 124 65 67
  PCTR    236  53 65 67 37 14 98 122 124 183        (SSTF: the nearest next)
  SCAN    331  53 65 67 98 122 124 183 (199) 37 14  (to the end cylinder, back)
  LOOK    299  53 65 67 98 122 124 183 37 14        (turns at the last request)
  C-SCAN  382  53 65 ... 183 (199) (0) 14 37        (the return trip is counted)
  C-LOOK  322  53 65 ... 183 14 37                  (back to the farthest request)
  PCTP    236  as PCTR: with one sector, seek time is all there is
Moving down: FIFO 640, PCTR 236, SCAN 236, LOOK 208, C-SCAN 386, C-LOOK 326, PCTP 236.

The books' names differ: many call SCAN what this tool calls LOOK (turning at the last
request) and C-SCAN its C-LOOK. Here SCAN and C-SCAN run on to the end cylinder (199)
before they turn or return; LOOK and C-LOOK turn at the last request. So the book's
"SCAN, 299" above is LOOK here, its "C-SCAN, 322" C-LOOK, and SCAN's 331 and C-SCAN's
382 are the variants that go to the end.

--steps gives each policy's schedule step by step (from, to, distance, cumulative
movement, the request's index in the queue from 0; a trip that serves nothing is a step
of its own) and its average seek length, the movement over the requests:
  simdisque-batch --queue 55,58,39,18,90,160,150,38,184 --head 100 --steps
gives FIFO 498 / 9 = 55.33 and PCTR (SSTF) 248 / 9 = 27.56.

Exercises: --exercise SEED prints a random textbook exercise (cylinders, head,
direction, queue, and which variant each policy is); --answers adds the --queue command
that poses it and every chosen policy's head movement and service order; --handout
FILE.html writes it as a printable page, the key on a second page with --answers. The
same seed gives the same exercise.

Output: "table" gives the number of passes, then per policy the total time (the tick
of its last service), the requests served and unserved, head track and sector moves up
to the last service, mean and maximum response time, a warning line when requests were
never served and why, and each completion log; for a queue, the head movement and the
service order in cylinders, and with --steps the schedules. "json" gives the same in
ticks (in head moves for a queue, with "steps" and "average_seek" under --steps): {"temps": N,
"strategies": [{"name", "tempsdernier", "served", "unserved", "track_moves",
"sector_moves", "mean_response", "max_response", "head_movement", "order", "log":
[[tick, track, sector], ...]}, ...]}. "csv" gives one line per service:
strategy,tick,track,sector; with --steps, one per step: policy,from,to,distance,
cumulative,request. A queue numbers its positions in cylinders in every output.

Exit status: 0 on success, 1 when an output could not be written whole (its cause named
on standard error), 2 on a bad option, a bad queue or a bad request file (the fault
named on standard error, nothing on standard output).
)t",
    .options = batch_options,
    .manual_before = R"t(.SH NAME
simdisque-batch \- run simdisque's disk-arm scheduling strategies on a request file, without the screens
.SH SYNOPSIS
.B simdisque\-batch
.RI [ OPTIONS ]
.RI [ FILE " | " \fB\-\-defaults\fP ]
.br
.B simdisque\-batch
.B \-\-queue
.I C1,C2,...
.B \-\-head
.I H
.B \-\-cylinders
.I N
.RI [ OPTIONS ]
.br
.B simdisque\-batch
.B \-\-exercise
.I SEED
.RB [ \-\-answers ]
.RB [ \-\-cylinders
.IR N ]
.RB [ \-\-size
.IR K ]
.RI [ OPTIONS ]
.SH DESCRIPTION
.B simdisque\-batch
runs disk-arm scheduling strategies side by side on the same timed requests with the engine
and tick loop of
.BR simdisque (6),
with no keyboard and no screen, and prints what the program's results menu and completion
logs would show, with a few more figures: requests served and unserved, head track and
sector moves, mean and maximum response time.
.PP
The requests come from
.I FILE
(standard input when it is absent or
.BR \- ),
from
.B \-\-defaults
(the program's nine default requests, all at time 0), or from a textbook queue
.RB ( \-\-queue ).
.SH NUMBERS
A number in an option is written in decimal with an optional sign and exponent ("12",
"\-3", "+7", "2e2", "45e\-1"); a whole-number option refuses a fraction, and a time of the
wide clock takes at most one decimal ("12.5"). A number in a request file is written in
decimal digits with an optional sign, and a wide clock's time may add one decimal after a
point. Anything else ("0x10", " 0", "1,5") is refused.
.SH REQUEST FILES
One request a line,
.IR "TIME_MS TRACK SECTOR" ,
the fields separated by spaces or tabs.
.B #
starts a comment that runs to the end of the line; blank lines are skipped.
.PP
With the faithful clock, times are whole milliseconds stored in ticks of 0.1 ms, so they
must lie within \-3276..3276, and tracks and sectors within \-32768..32767; a request timed
at 3200 ms or later never arrives, since a run makes at most 32000 passes. With the wide
clock, times are milliseconds with at most one decimal (0.1 ms is one tick), tracks and
sectors lie within \-2^31..2^31\-1, and the run stops at
.BR \-\-max\-ms .
.PP
With
.B \-\-order entry
the requests enter the arrival list as the program's request entry screen puts them there:
each appended and the whole list sorted by time again, which reverses groups of equal times
as the program does; with
.B \-\-order file
equal times keep the file's order.
.PP
A bad line stops the runner before anything runs: the message names the file, the line and
the fault.
)t",
    .manual_options_note = R"t(.PP
.B \-\-trace
and
.B \-\-chart
show a run, so they are refused with
.BR \-\-exercise ,
which only poses one.
)t",
    .manual_after = R"t(.SH OUTPUT
.TP
.B table
The number of passes, then per policy the total time (the tick of its last service, as the
results menu shows it), the requests served and unserved, the head's track and sector moves
up to its last service, and the mean and maximum response time; a line per policy says why
requests were left unserved; then each completion log. With
.B \-\-queue
it shows per policy the total head movement and the service order as cylinders, and with
.B \-\-steps
each policy's schedule step by step and its average seek length.
.TP
.B json
One document, times in ticks (in cylinders of head movement for a queue, which numbers
every position in cylinders; with
.BR \-\-steps ,
each strategy adds
.B steps
and
.BR average_seek ):
.nf
{"temps": N, "strategies": [{"name", "tempsdernier", "served", "unserved",
  "track_moves", "sector_moves", "mean_response", "max_response",
  "head_movement", "order", "log": [[tick, track, sector], ...]}, ...]}
.fi
.TP
.B csv
A header
.BR \%strategy,tick,track,sector ,
then one line per service; with
.BR \-\-steps ,
a header
.BR \%policy,from,to,distance,cumulative,request ,
then one line per step.
.SH EXIT STATUS
.TP
.B 0
Success.
.TP
.B 1
An output that could not be written whole: the standard output (a full disk, a closed
output) or a trace or chart that failed as it was written; the message on standard error
names the file and the cause.
.TP
.B 2
A bad option, queue or request file, a trace or chart file that cannot be created, two
outputs on one file, or an output over the request file or over the file the standard
output goes to: the message on standard error names the fault, and nothing is printed on
standard output.
.SH EXAMPLES
The program's defaults: FIFO 2343,6 ms, PCTR 700,7 ms, SCAN 865,6 ms, in 23437 passes.
.PP
.nf
.RS
simdisque\-batch \-\-defaults
.RE
.fi
.PP
The textbook queue of 200 cylinders with the head at 53, moving up: FIFO moves the head 640
cylinders, PCTR (shortest seek time first) 236, SCAN 331, LOOK 299, C-SCAN 382 (the return
trip counted), C-LOOK 322.
.PP
.nf
.RS
simdisque\-batch \-\-queue 98,183,37,122,14,124,65,67 \-\-head 53 \-\-cylinders 200 \e
    \-\-policies all
.RE
.fi
.PP
The same queue under the seven policies, drawn:
.PP
.nf
.RS
simdisque\-batch \-\-queue 98,183,37,122,14,124,65,67 \-\-head 53 \-\-cylinders 200 \e
    \-\-policies all \-\-chart chart.svg
.RE
.fi
.PP
An exercise for a class, then its answers:
.PP
.nf
.RS
simdisque\-batch \-\-exercise 7
simdisque\-batch \-\-exercise 7 \-\-answers \-\-policies all
.RE
.fi
.PP
A request file, as JSON:
.PP
.nf
.RS
simdisque\-batch requests.txt \-\-format json
.RE
.fi
.SH SEE ALSO
.BR simdisque (6),
.BR simdisque\-lab (1)
)t",
};

} // namespace lab
