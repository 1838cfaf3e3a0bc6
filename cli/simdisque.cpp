// simdisque's options: the one description its --help and its manual page come from.
#include "cli/programs.h"

namespace lab {

namespace {

// Fields go by position: name, argument placeholder, --help text, default, group heading, manual
// text. A row whose name has no dashes is a positional argument. The default of --lang stands both
// in its own field and inside the two texts, so change all three together. The manual texts are
// roff: a line beginning with a dot is a macro call, so a reflow must never push a dot to the
// start of a line. They end without a newline. The time limit comes from 16-bit ticks: 3276 ms is
// 32760 ticks and fits under 32767, while 3277 ms would be 32770.
constexpr OptionDescription simdisque_options[] = {
    {"FILE", "",
     R"t(a request file to start with ("-": standard input). Its requests are
entered as if typed on the request entry screen, which lists them and takes
more; the run does not replace them with the nine default requests. The
batch runner's format: one request a line, "TIME_MS TRACK SECTOR" as whole
numbers separated by blanks; '#' starts a comment; blank lines are skipped.
Times lie within -3276..3276 ms (kept in ticks of 0.1 ms), tracks and
sectors within -32768..32767; a request timed at 3200 ms or later never
arrives. Requests with equal times are ordered as the entry screen orders
them.)t",
     "", "Input",
     R"t(Start with the requests of a request file already entered, as if typed on the request entry
screen, so that the entry screen lists them and the run does not replace them with the
defaults;
.B \-
reads it from standard input. The file has the format of
.BR simdisque\-batch (1):
one request a line,
.RI \(dq TIME_MS " " TRACK " " SECTOR \(dq
as whole numbers separated by blanks,
.B #
starting a comment. Times lie within \-3276..3276 ms, tracks and sectors within
\-32768..32767; requests with equal times are ordered as the entry screen orders them. A bad
file is refused before any window opens, with a message naming the line and exit status 2.)t"},
    {"--lang", "LANG",
     R"t(the language of every screen, message and picture: fr (the default)
or en; it wins over SIMDISQUE_LANG)t",
     "fr", "Screens",
     R"t(The language of every screen, message, menu, log and picture:
.B fr
(the default, the program as it always was) or
.BR en .
It wins over
.BR SIMDISQUE_LANG ;
an unknown language is refused with exit status 2.)t"},
    {"--help", "", R"t(this help)t", "", "General",
     R"t(Say what the program is and takes, and exit.)t"},
    {"--version", "", R"t(the program's version)t", "", "General",
     R"t(Print the version and exit.)t"},
};

} // namespace

// Designated initialisers must keep the order of the struct's members. Every manual piece starts
// with a macro in its first column and ends with a newline, so the next piece also starts on a
// fresh line; keep both ends when editing. The newline right after the opening of help_after is
// part of the text and gives a blank line above "Environment". Keys, defaults and exit statuses
// are written out separately in the help and in the manual, so a change to one has to be made in
// the other. Section 6 is also cited by the batch runner's manual.
const ProgramDescription simdisque_program = {
    .name = "simdisque",
    .section = 6,
    .date = "2026-12-22",
    .manual_title = "Games and Demos",
    .layout = HelpLayout::hanging,
    .help_before = R"t(Usage: simdisque [--lang LANG] [FILE]
       simdisque --help | --version

Simulateur de strategies de gestion de disques: three disk-arm scheduling strategies,
FIFO (First In First Out), PCTR (Plus Court Temps Recherche, shortest seek first) and
SCAN (the sweep), serve the same timed requests side by side on three identical
virtual disks, live on screen, and the results menu compares their times. French
screens by default, English ones with --lang en (PCTR is then SSTF, Shortest Seek
Time First, and the disk form takes y for yes). Keyboard only: in the menus 8 or Up
moves up, 2 or Down moves down and space chooses; during a run 8, 2 (or Up, Down)
and space pick the disk shown in detail and q stops. A normal-speed run also takes p
to pause and resume; while paused n (or Right) makes one pass, b (or Left) goes back
one pass and s jumps to the next service on any disk; + and - double and halve the
speed, from 1/4x to 16x; h (or ?) lists these keys on the screen until the next key. On
the results menu G draws the three heads' paths, where
Left and Right move a cursor from service to service; any other key goes back.

)t",
    .help_after = R"t(
Environment: SIMDISQUE_LANG=LANG chooses the language as --lang does,
SIMDISQUE_VIDEO=headless runs without a window on a virtual clock,
SIMDISQUE_KEYS=FILE types a key script, SIMDISQUE_DUMP=DIR writes screen dumps.

Exit status: 0 when the program ends, 1 when no window can be opened, 2 on a bad
argument or request file (message on standard error, before any window opens), 3 when
a headless key script runs out.
)t",
    .options = simdisque_options,
    .manual_before = R"t(.SH NAME
simdisque \- simulateur de strat\['e]gies de gestion de disques: disk-arm scheduling strategies side by side
.SH SYNOPSIS
.B simdisque
.RB [ \-\-lang
.IR LANG ]
.RI [ FILE ]
.br
.B simdisque
.BR \-\-help " | " \-\-version
.SH DESCRIPTION
.B simdisque
lets students and teachers of operating systems watch three disk-arm scheduling strategies
serve the same timed requests side by side, on three identical virtual disks, and compare
their times:
.TP
.B FIFO
First In First Out: requests are served in arrival order.
.TP
.B PCTR
Plus Court Temps Recherche (shortest seek time first): the pending request nearest to the
head in tracks is served next.
.TP
.B SCAN
Algorithme de balayage: the head sweeps from one end track to the other and back, serving
the requests of each track it stops on.
.PP
The three disks advance in lockstep on one simulated clock whose tick is a tenth of a
millisecond. The interface is in French, or in English with
.BR "\-\-lang en" ,
with 320\(mu200 256-colour pictures and 80\(mu25 text screens, driven by the keyboard only,
in a window of the desktop. In English PCTR is SSTF (Shortest Seek Time First), the menus and
pictures are in English, times are written 2343.6, and the disk form takes
.B y
for yes where the French one takes
.BR o .
.PP
A key on the title picture opens the start menu:
.TP
.I Entrer les requ\[^e]tes
lists the requests and adds some:
.B I
inserts one (track, sector, arrival time in milliseconds),
.B R
goes back.
.TP
.I Param\[`e]tres du disque
the number of tracks and sectors, the head's start, the direction of rotation, SCAN's start
direction, the times per track and per sector.
.TP
.I Vitesse de simulation
a fast run with nothing shown, or a normal run that shows the three disks live.
.TP
.I Lancer la simulation
starts the run. Whatever was not set takes the defaults: nine requests at time 0, a disk of
200 tracks of 16 sectors with the head at track 125, sector 4, and the normal speed.
.PP
The results menu then shows each strategy's total time, and each strategy's completion log
(track, sector and service time of every request);
.B G
draws the three heads' paths, and its last entry leaves the program.
)t",
    .manual_options_note = R"t(.PP
Any other argument is refused with exit status 2.
)t",
    .manual_after = R"t(.SH KEYS
.TP
.BR 8 ", " 2 ", " space
In the menus
.B 8
(or Up) moves the highlight up,
.B 2
(or Down) moves it down, and space chooses.
.TP
.BR 8 ", " 2 ", " space ", " q
During a normal run,
.B 8
and
.B 2
(or Up and Down) pick the disk shown in detail, space hides the details, and
.B q
stops the run.
.TP
.BR p ", " n ", " b ", " s ", " + ", " \- ", " h
During a normal run,
.B p
pauses and resumes; while paused
.B n
(or Right) makes one pass,
.B b
(or Left) goes back one pass and
.B s
jumps to the next service on any disk;
.B +
and
.B \-
double and halve the speed, from 1/4\(mu to 16\(mu;
.B h
(or
.BR ? )
lists these keys at the foot of the screen until the next key, which then acts as usual.
.TP
.B G
On the results menu, draws the three heads' paths, where Left and Right move a cursor from
service to service; any other key goes back.
.TP
.B Alt+Enter
toggles full screen. Closing the window ends the program at once.
.SH ENVIRONMENT
.TP
.BI SIMDISQUE_LANG= LANG
The language, as
.B \-\-lang
gives it, when that option is not given.
.PP
The platform under the program reads the others, before it starts:
.TP
.B SIMDISQUE_VIDEO
.B window
(the default) or
.BR headless :
no window and a virtual clock, on which waits end at once, for tests and scripted runs.
.TP
.BI SIMDISQUE_KEYS= FILE
Headless: the key script to type. Tokens are separated by blanks or line ends; each is typed
character by character, except a name in angle brackets, which is one key:
.BR <space> ", " <enter> ", " <esc> ", " <bs> ", " <tab> ,
the arrows
.BR <up> ", " <down> ", " <left> ", " <right> ,
.BR <pgup> ", " <pgdn> ", " <home> ", " <end> ", " <ins> ", " <del> ,
.BR <f1> " to " <f10> ,
.B <lt>
for
.BR < ,
and
.BI <wait: MS >\fR,\fP
which holds the next key back until the virtual clock has moved on
.I MS
milliseconds.
.TP
.BI SIMDISQUE_DUMP= DIR
Headless: write the screen as
.IR DIR / NNNN .png
(640\(mu480) and
.IR DIR / NNNN .txt
(the text on screen), numbered from 0001, before the first key of each script token and at
exit.
.SH FILES
.TP
.I /usr/share/simdisque/*.pcx
The six pictures: titre.pcx, debreq.pcx, debdisk.pcx, debvit.pcx, debstart.pcx and fin.pcx,
and their English editions beside them, titre\-en.pcx to fin\-en.pcx.
A picture is taken from the current directory when it is there, else from the program's data
folder,
.I ../share/simdisque
beside its executable. A missing picture leaves its screen black.
.SH EXIT STATUS
.TP
.B 0
The program ended, or its window was closed.
.TP
.B 1
The window could not be opened (no display: run with
.BR SIMDISQUE_VIDEO=headless ).
.TP
.B 2
A bad argument, request file,
.B SIMDISQUE_VIDEO
value or key script.
.TP
.B 3
Headless: the program waited for a key after the key script had run out.
.SH EXAMPLES
The default session, headless, with its screens dumped:
.PP
.nf
.RS
printf 'x 2 2 2 <space> x <wait:600000> <space> x 8 <space>' > keys.txt
SIMDISQUE_VIDEO=headless SIMDISQUE_KEYS=keys.txt SIMDISQUE_DUMP=dumps simdisque
.RE
.fi
.SH SEE ALSO
.BR simdisque\-batch (1),
.BR simdisque\-lab (1)
)t",
};

} // namespace lab
