// The console, keyboard and runtime services the program took from DOS and its C
// library, under their usual names in a namespace of their own.
#pragma once

#include <cstdint>
#include <cstdio>

namespace dos {

// Keyboard. kbhit never waits: it is the tick loop's per-pass poll. getch waits (sleeping,
// or advancing the virtual clock) for a key and returns it without echo; an extended key
// gives 0 and then its PC scan code: arrows 72/80/75/77, Page Up 73, Page Down 81,
// Home 71, End 79, Insert 82, Delete 83, F1-F10 59-68. Enter is 13, Backspace 8, Esc 27.
int kbhit();
int getch();

// Text console. Positions count from 1. In mode 13h a console cell is 8x8 pixels, so
// gotoxy(x, y) puts the next echo at pixel ((x - 1) * 8, (y - 1) * 8).
void clrscr();
void gotoxy(int x, int y);

// Console output in the text mode: "%d" and "%s" conversions, "\n" starts a new line,
// a tab goes to the next column that is a multiple of 8, the screen scrolls at the
// bottom row. Source strings are UTF-8; the screen stores code page 437.
int printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Number input in the manner of scanf("%d"), echoed at the cursor with Backspace
// editing. Blanks and line ends are skipped; a number is read up to its first
// non-digit, and what follows on the line answers the next reads. A token that does
// not begin with a number, or a number outside lo..hi, is discarded with the rest of
// its line and the read waits for a new answer. Always returns a number in lo..hi.
int16_t scanf_d(int lo = INT16_MIN, int hi = INT16_MAX);

// The C library's generator: 0..32767, never seeded, the same sequence every run.
int rand();

// Opens an image file for reading as raw bytes: from the current directory, as the
// program expects, else from the program's data folder. Only plain file names are
// looked up (no directory part). Null when it cannot be opened.
std::FILE* fopen_image(const char* nom);

} // namespace dos
